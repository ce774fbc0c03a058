#!/usr/bin/env bash
# The real program in a real X server with a window manager: placement, window manager states,
# opacity, every workspace, folding by double-click, moving by drag, the Del command, the menu
# from a right click, panels kept on the screen, and Escape.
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

# The desktop's default handler: a stand-in that notes what it was given.
mkdir -p "$work/bin" "$work/nobin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

x11_start --wm || exit 1
(cd "$work" && PATH="$work/bin" exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }

check "window at the stored corner, 420 x 72" x11_wait_holds = "200 150 420 72" x11_geometry "$win"
states=$(xprop -id "$win" _NET_WM_STATE)
check "above other windows: $states" grep -q _NET_WM_STATE_ABOVE <<<"$states"
check "no taskbar entry: $states" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$states"
# The window manager tells its frame once it manages the window, which may come after the
# window has its place.
undecorated() { xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0'; }
check "undecorated: a frame of 0, 0, 0, 0" x11_wait_for undecorated
# Transparent=20 is raised to 50 for the window; the file keeps 20.
opacity=$(xprop -id "$win" _NET_WM_WINDOW_OPACITY | sed -n 's/.*= //p')
expected=$((50 * 0xffffffff / 255)) # 0xffffffff is a multiple of 255
near() { local d=$(($1 - $2)); [ ${d#-} -le $((0xffffffff / 255)) ]; }
check "opacity $opacity, expected about $expected" near "${opacity:-0}" "$expected"
check "stored opacity kept" test "$(ini_value Transparent)" = 20

# On every workspace: asked for, and still shown after a switch.
desktop=$(xprop -id "$win" _NET_WM_DESKTOP | sed -n 's/.*= //p')
check "on all desktops: $desktop" test "$desktop" = 4294967295
viewable() { xwininfo -id "$win" 2>/dev/null | grep -q IsViewable; }
xdotool set_desktop 1
check "switched to the second workspace" x11_wait_holds = 1 xdotool get_desktop
check "the window is there too" viewable
xdotool set_desktop 0

# A right click on the strip opens the tray's menu, with or without a tray.
before=$(xdotool search --onlyvisible --pid $app | sort)
xdotool mousemove --window "$win" 100 69 click 3
menu_open() { [ "$(xdotool search --onlyvisible --pid $app | sort)" != "$before" ]; }
check "a right click opens the menu" x11_wait_for menu_open
xdotool key Escape
check "Escape closes just the menu" x11_wait_for sh -c "! { $(declare -f menu_open); before='$before'; app=$app; menu_open; }"
check "and the program runs on" kill -0 $app
# Its second item opens data.txt with the default handler.
xdotool mousemove --window "$win" 100 69 click 3
x11_wait_for menu_open
xdotool key Down Down Return
check "一覧 hands data.txt to the default handler" \
    x11_wait_for grep -qx "file://$work/data.txt" "$work/opened"

# Del finishes the task shown first.
xdotool mousemove --window "$win" 370 32 click 1
check "Del logs the first task" x11_wait_for grep -q '\*\*\* 最初のタスク' "$work/log.txt"
check "Del rewrites the list" x11_wait_holds = $'second\r\nthird\r' cat "$work/data.txt"

# A double-click on a free spot of the surface folds the window and stores Square=1.
xdotool mousemove --window "$win" 100 69 click --repeat 2 --delay 60 1
check "folded to 30 x 30" x11_wait_holds = "200 150 30 30" x11_geometry "$win"
check "Square=1 written" x11_wait_holds = 1 ini_value Square

# A press and drag moves the window through the window manager; nothing is written.
before=$(cat "$work/pamo.ini")
xdotool mousemove --window "$win" 10 10 mousedown 1
for step in $(seq 10); do xdotool mousemove_relative -- 10 8; sleep 0.03; done
xdotool mouseup 1
# The pressed point stays under the pointer: the window moves by the whole drag.
check "moved by the drag to (300, 230): $(x11_geometry "$win")" \
    x11_wait_holds = "300 230 30 30" x11_geometry "$win"

check "a move writes nothing" test "$before" = "$(cat "$work/pamo.ini")"

# Unfolding writes the settings again, with the new corner.
read -r x y _ < <(x11_geometry "$win")
xdotool mousemove --window "$win" 10 10 click --repeat 2 --delay 60 1
check "unfolded to 420 x 72" x11_wait_holds = "$x $y 420 72" x11_geometry "$win"
check "Square=0 written" x11_wait_holds = 0 ini_value Square
check "new corner stored" test "$(ini_value Left),$(ini_value Top)" = "$x,$y"

# Escape ends the program and writes no settings.
before=$(cat "$work/pamo.ini")
xdotool mousemove --window "$win" 100 69 click 1 key Escape
check "Escape ends the program" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
kill $app 2>/dev/null # still running only when the check above failed
wait $app
check "and it ends cleanly (status $?)" test $? -eq 0
check "Escape writes no settings" test "$before" = "$(cat "$work/pamo.ini")"

# A panel that would reach past the screen's lower edge (800) lifts the window while it is open.
printf '[SYSTEM]\r\nLeft=200\r\nTop=700\r\n' >"$work/pamo.ini"
(cd "$work" && PATH="$work/nobin" exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }
check "placed low" x11_wait_holds = "200 700 420 72" x11_geometry "$win"
xdotool mousemove --window "$win" 411 59 click 1
check "the entry panel lifts the window onto the screen" \
    x11_wait_holds = "200 685 420 115" x11_geometry "$win"
check "the corner shown is written" x11_wait_holds = 685 ini_value Top
xdotool mousemove --window "$win" 411 89 click 1
check "closing it puts the window back" x11_wait_holds = "200 700 420 72" x11_geometry "$win"
check "and writes that corner" x11_wait_holds = 700 ini_value Top

# No default handler at all: 一覧 says so in a message box instead of doing nothing.
dialog_of() {
    local w
    for w in $(xdotool search --onlyvisible --pid $app 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && return 0
    done
    return 1
}
xdotool mousemove --window "$win" 100 69 click 3
x11_wait_for sh -c "xdotool search --onlyvisible --pid $app | grep -vqx $win"
xdotool key Down Down Return
check "without a handler, 一覧 shows a message" x11_wait_for dialog_of
x11_shot no-handler
xdotool key Return
check "which closes with Enter" x11_wait_for sh -c "! { $(declare -f dialog_of); app=$app; dialog_of; }"
xdotool key Escape
check "Escape after the message ends the program" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
kill $app 2>/dev/null
wait $app

check_summary
