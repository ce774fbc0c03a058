#!/usr/bin/env bash
# The real program with a real XEmbed tray: the icon appears, a double-click on it hides and
# shows the window, a right press opens the menu, and its exit item ends the program after
# writing the settings. Usage: test_tray_x11.sh PATH_TO_MURVEL
set -uo pipefail
murvel=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
unmapped() { ! mapped "$1"; }

work=$(mktemp -d)
trap 'kill $app 2>/dev/null; x11_cleanup; rm -rf "$work"' EXIT
printf 'first\r\nsecond\r\n' >"$work/data.txt"
printf '[SYSTEM]\r\nLeft=300\r\nTop=200\r\n' >"$work/pamo.ini"

x11_start --wm --tray || exit 1
(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }
check "window placed" x11_wait_holds = "300 200 420 72" x11_geometry "$win"

icon=$(x11_tray_icon_of $app)
check "the tray icon appears" test -n "$icon"
[ -n "$icon" ] || { check_summary; exit 1; }

xdotool mousemove --window "$icon" 8 8 click --repeat 2 --delay 60 1
check "a double-click on the icon hides the window" x11_wait_for unmapped "$win"
xdotool mousemove --window "$icon" 8 8 click --repeat 2 --delay 60 1
check "a second double-click shows it again" x11_wait_for mapped "$win"
check "in the same place and size" x11_wait_holds = "300 200 420 72" x11_geometry "$win"

# A right press opens the menu: a new visible window of the process.
before=$(xdotool search --onlyvisible --pid $app | sort)
menu_open() { [ "$(xdotool search --onlyvisible --pid $app | sort)" != "$before" ]; }
xdotool mousemove --window "$icon" 8 8 mousedown 3
check "a right press opens the menu" x11_wait_for menu_open
xdotool mouseup 3
check "closing the menu writes nothing" test "$(cat "$work/pamo.ini")" = $'[SYSTEM]\r\nLeft=300\r\nTop=200\r'
# The last item is the exit; Up from no selection lands on it.
xdotool key Up Return
check "the exit item ends the program" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
kill $app 2>/dev/null # still running only when the check above failed
wait $app
check "and it ends cleanly (status $?)" test $? -eq 0
ini=$(tr -d '\r' <"$work/pamo.ini")
check "exit wrote the settings with the corner: $ini" grep -qx 'Left=300' <<<"$ini"
check "all seven keys written" test "$(grep -c '=' <<<"$ini")" = 7

check_summary
