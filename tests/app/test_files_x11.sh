#!/usr/bin/env bash
# The real program and its files as users' tools treat them: the working folder renamed while it
# runs, a task list that cannot be written (the sign on the strip, the question at exit), and a
# second instance in the same folder.
# Usage: test_files_x11.sh PATH_TO_MURVEL
set -uo pipefail
murvel=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

base=$(mktemp -d)
trap 'kill $app $other 2>/dev/null; x11_cleanup; chmod -R u+w "$base"; rm -rf "$base"' EXIT
app= other=
work="$base/folder"
mkdir "$work"
printf 'one\r\ntwo\r\nthree\r\n' >"$work/data.txt"
printf '[SYSTEM]\r\nTransparent=255\r\nColor_R=255\r\nColor_G=244\r\nColor_B=214\r\nLeft=40\r\nTop=40\r\nSquare=0\r\n' \
    >"$work/pamo.ini"

lines() { tr -d '\r' <"$1" | paste -sd, -; }
# pixel WINDOW X Y: the colour drawn there, as "R,G,B".
pixel() { import -window "$1" -crop "1x1+$2+$3" txt:- | sed -n 's/.*srgb(\([0-9,]*\)).*/\1/p'; }
height_is() { set -- $(x11_geometry "$1") "$2"; [ "$4" = "$5" ]; }
add_task() { # add_task WINDOW TEXT: through the entry panel, which is left open
    xdotool mousemove --window "$1" 412 60 click 1
    x11_wait_for height_is "$1" 115
    xdotool type --delay 10 "$2"
    xdotool key Return
}

x11_start --wm || exit 1
(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }

# The folder is renamed under the running program: it keeps working there, under the new name.
mv "$work" "$base/renamed"
work="$base/renamed"
add_task "$win" "after the rename"
check "Add writes into the renamed folder" \
    x11_wait_holds = "one,two,three,after the rename" lines "$work/data.txt"
check "nothing is made under the old name" test ! -e "$base/folder"

# A second instance in the same folder sees the first one's task and adds its own.
(cd "$work" && exec "$murvel") &
other=$!
win2=$(x11_window_of $other) || { echo "FAIL: no second window" >&2; exit 1; }
check "the second instance shows four tasks" x11_wait_holds = "one,two,three,after the rename" lines "$work/data.txt"
xdotool mousemove --window "$win2" 100 69 key Escape
x11_wait_for sh -c "! kill -0 $other 2>/dev/null"

# A list that cannot be written: the task stays on the strip, which shows the sign.
chmod a-w "$work/data.txt"
xdotool windowactivate --sync "$win"
xdotool type --delay 10 "not saved yet" # into the new-task box, still open and focused
xdotool key Return
red() { test "$(pixel "$win" 1 1)" = "220,0,0"; }
check "the red frame is drawn: $(pixel "$win" 1 1)" x11_wait_for red
check "data.txt is unchanged" test "$(lines "$work/data.txt")" = "one,two,three,after the rename"

# Escape asks first; the box's own Escape keeps the program running.
xdotool key Escape
box() { xdotool search --onlyvisible --pid $app 2>/dev/null | grep -vx "$((win))" | head -n1; }
has_box() { test -n "$(box)"; }
no_box() { test -z "$(box)"; }
check "a question appears at exit" x11_wait_for has_box
xdotool key Escape
check "the box closes" x11_wait_for no_box
check "the program still runs" kill -0 $app

# Room again: the way out saves the list first and asks nothing.
chmod u+w "$work/data.txt"
xdotool windowactivate --sync "$win" key Escape
check "Escape then ends the program" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
check "and the task reached data.txt" \
    test "$(lines "$work/data.txt")" = "one,two,three,after the rename,not saved yet"
check "the previous list is kept as data.txt.bak" \
    test "$(lines "$work/data.txt.bak")" = "one,two,three,after the rename"

check_summary
