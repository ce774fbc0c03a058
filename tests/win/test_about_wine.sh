#!/usr/bin/env bash
# The about box of murvel.exe under Wine: a click on each line of the picture opens what that
# line names (the read-me and the manual beside murvel.exe, the manual of the working folder),
# wherever the dialog units of the face Wine gives the box come to. Files are opened through
# the system's associations, here with a recorder that notes what it was given.
# Usage: test_about_wine.sh WINE_RUN PREFIX MURVEL_EXE OPEN_RECORDER_EXE
set -uo pipefail
wine_run=$1
prefix=$2
exe=$3
recorder=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_session.sh"

mkdir -p "$work/bin" "$work/tasks"
cp "$exe" "$work/bin/murvel.exe"
cp "$recorder" "$work/bin/OpenRecorder.exe"
echo readme >"$work/bin/ReadMe.txt"
echo beside >"$work/bin/manual.html"
echo folder >"$work/tasks/manual.html"
printf 'first\r\n' >"$work/tasks/data.txt"
record="$work/opened.txt"
: >"$record"

WINEPREFIX=$prefix wineserver -k 2>/dev/null
# The prefix's associations for the two kinds of file (a prefix of this test's own): the
# recorder, given the file.
command="\"$(winpath "$work/bin/OpenRecorder.exe")\" \"$(winpath "$record")\" \"%1\""
for ext in .txt .html; do
    "$wine_run" "$prefix" reg add "HKCR\\$ext" /ve /d murvel.test /f >/dev/null 2>&1
done
"$wine_run" "$prefix" reg add 'HKCR\murvel.test\shell\open\command' /ve /d "$command" /f \
    >/dev/null 2>&1
# The server the registry tool started has no display: the program must start a new one.
WINEPREFIX=$prefix wineserver -k 2>/dev/null
forget() { :; }

x11_start --wm || exit 1
x11_start_trayer 40
(cd "$work/tasks" && exec "$wine_run" "$prefix" "$work/bin/murvel.exe") &
app=$!

windows() { xdotool search --onlyvisible --class murvel.exe 2>/dev/null | sort; }
strip() {
    local w
    for w in $(windows); do
        [ "$(x11_geometry "$w" | cut -d' ' -f3-)" = "420 72" ] && { echo "$w"; return 0; }
    done
    return 1
}
win=
for i in $(seq 1200); do win=$(strip) && break; sleep 0.05; done
check "the strip appears" test -n "$win"
[ -n "$win" ] || { forget; check_summary; exit 1; }

about_box() { xdotool search --onlyvisible --name 'ﾀﾞｲｱﾛｸﾞ' 2>/dev/null | head -n1; }
# open_about: a right click on the strip opens the menu; its fourth item of five, ヘルプ.
open_about() {
    local before menu mx my mw mh w
    before=$(windows)
    xdotool mousemove --window "$win" 4 20 click 3
    for i in $(seq 200); do
        for w in $(windows); do grep -qx "$w" <<<"$before" || menu=$w; done
        [ -n "${menu:-}" ] && break
        sleep 0.05
    done
    [ -n "${menu:-}" ] || return 1
    read -r mx my mw mh <<<"$(x11_geometry "$menu")"
    xdotool mousemove $((mx + mw / 2)) $((my + 3 + (mh - 6) * 7 / 10)) click 1
    x11_wait_for sh -c "xdotool search --onlyvisible --name 'ﾀﾞｲｱﾛｸﾞ' >/dev/null"
}
lines() { wc -l <"$record"; }
focused() { test "$(xdotool getwindowfocus 2>/dev/null)" = "$1"; }

# Each line of the picture, at the middle of its words, in picture pixels: what it opens.
cases=(
    "80 161 $(winpath "$work/bin/ReadMe.txt") the maker's name"
    "107 178 $(winpath "$work/bin/manual.html") the address"
    "38 197 $(winpath "$work/tasks/manual.html") マニュアル"
)
for c in "${cases[@]}"; do
    read -r x y path what <<<"$c"
    check "the about box opens ($what)" open_about
    about=$(about_box)
    [ -n "$about" ] || continue
    check "the box is the picture's size ($what)" test "$(x11_geometry "$about" | cut -d' ' -f3-)" = "320 240"
    [ -n "${MURVEL_SHOTS:-}" ] && x11_shot "about-$x-$y"
    before=$(lines)
    xdotool mousemove --window "$about" "$x" "$y" click 1
    grew() { test "$(lines)" -gt "$before"; }
    check "a click on $what opens something" x11_wait_for grew
    opened=$(tail -n1 "$record" | tr -d '\r')
    check "a click on $what opens $path (opened: $opened)" test "${opened,,}" = "${path,,}"
    # A real key press once the box has the focus: one sent to a window reaches Wine late and
    # may close the next box.
    x11_wait_for focused "$about"
    xdotool key Escape
    check "Escape closes the about box ($what)" \
        x11_wait_for sh -c "! xdotool search --onlyvisible --name 'ﾀﾞｲｱﾛｸﾞ' >/dev/null"
done
# Between the lines and outside them nothing opens.
check "the about box opens again" open_about
about=$(about_box)
before=$(lines)
for spot in "200 100" "300 161" "150 197"; do
    xdotool mousemove --window "$about" ${spot% *} ${spot#* } click 1
done
# The box goes on taking clicks; one on a line afterwards shows the others were handled.
xdotool mousemove --window "$about" 80 161 click 1
grew() { test "$(lines)" -gt "$before"; }
x11_wait_for grew
check "clicks beside the lines open nothing" test "$(lines)" -eq $((before + 1))
forget
check_summary
