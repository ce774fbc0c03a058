#!/usr/bin/env bash
# The real program in a real X server with a window manager: placement, window manager states,
# opacity, folding by double-click, moving by drag, the Del command, and Escape.
# Usage: test_window_x11.sh PATH_TO_MURVEL
set -uo pipefail
murvel=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

ini_value() { tr -d '\r' <"$work/pamo.ini" | sed -n "s/^$1=//p" | head -n1; }

work=$(mktemp -d)
trap 'kill $app 2>/dev/null; x11_cleanup; rm -rf "$work"' EXIT
printf '最初のタスク\r\nsecond\r\nthird\r\n' >"$work/data.txt"
printf '[SYSTEM]\r\nTransparent=20\r\nColor_R=255\r\nColor_G=240\r\nColor_B=200\r\nLeft=200\r\nTop=150\r\nSquare=0\r\n' \
    >"$work/pamo.ini"

x11_start --wm || exit 1
(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }

check "window at the stored corner, 420 x 72" x11_wait_for test "$(x11_geometry "$win")" = "200 150 420 72"
states=$(xprop -id "$win" _NET_WM_STATE)
check "above other windows: $states" grep -q _NET_WM_STATE_ABOVE <<<"$states"
check "no taskbar entry: $states" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$states"
extents=$(xprop -id "$win" _NET_FRAME_EXTENTS)
check "undecorated: $extents" grep -q '= 0, 0, 0, 0' <<<"$extents"
# Transparent=20 is raised to 50 for the window; the file keeps 20.
opacity=$(xprop -id "$win" _NET_WM_WINDOW_OPACITY | sed -n 's/.*= //p')
expected=$((50 * 0xffffffff / 255)) # 0xffffffff is a multiple of 255
near() { local d=$(($1 - $2)); [ ${d#-} -le $((0xffffffff / 255)) ]; }
check "opacity $opacity, expected about $expected" near "${opacity:-0}" "$expected"
check "stored opacity kept" test "$(ini_value Transparent)" = 20

# Del finishes the task shown first.
xdotool mousemove --window "$win" 370 32 click 1
check "Del logs the first task" x11_wait_for grep -q '\*\*\* 最初のタスク' "$work/log.txt"
check "Del rewrites the list" x11_wait_for test "$(cat "$work/data.txt")" = $'second\r\nthird\r'

# A double-click on a free spot of the surface folds the window and stores Square=1.
xdotool mousemove --window "$win" 100 69 click --repeat 2 --delay 60 1
check "folded to 30 x 30" x11_wait_for test "$(x11_geometry "$win")" = "200 150 30 30"
check "Square=1 written" x11_wait_for test "$(ini_value Square)" = 1

# A press and drag moves the window through the window manager; nothing is written.
before=$(cat "$work/pamo.ini")
xdotool mousemove --window "$win" 10 10 mousedown 1
for step in $(seq 10); do xdotool mousemove_relative -- 10 8; sleep 0.03; done
xdotool mouseup 1
moved() { set -- $(x11_geometry "$win"); [ "$1" -ge 290 ] && [ "$1" -le 310 ] && [ "$2" -ge 222 ] && [ "$2" -le 238 ]; }
check "moved by the drag to about (300, 230): $(x11_geometry "$win")" x11_wait_for moved
check "a move writes nothing" test "$before" = "$(cat "$work/pamo.ini")"

# Unfolding writes the settings again, with the new corner.
read -r x y _ < <(x11_geometry "$win")
xdotool mousemove --window "$win" 10 10 click --repeat 2 --delay 60 1
check "unfolded to 420 x 72" x11_wait_for test "$(x11_geometry "$win")" = "$x $y 420 72"
check "Square=0 written" x11_wait_for test "$(ini_value Square)" = 0
check "new corner stored" test "$(ini_value Left),$(ini_value Top)" = "$x,$y"

# Escape ends the program and writes no settings.
before=$(cat "$work/pamo.ini")
xdotool mousemove --window "$win" 100 69 click 1 key Escape
check "Escape ends the program" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
kill $app 2>/dev/null # still running only when the check above failed
wait $app
check "and it ends cleanly (status $?)" test $? -eq 0
check "Escape writes no settings" test "$before" = "$(cat "$work/pamo.ini")"

check_summary
