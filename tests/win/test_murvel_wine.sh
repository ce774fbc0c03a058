#!/usr/bin/env bash
# murvel.exe under Wine in a real X server with a window manager and an XEmbed tray: the window
# at the stored corner and size, Add, Del and Skip on the files, fold and panels, a refused
# Apply and the message font's Japanese, the tray icon pressed with the pointer (a double-click,
# its menu's about box and exit) and added again when the taskbar is made anew, a full queue;
# then a choice from the list, outside edits of the list, the entry box filled past its 512
# bytes, and Escape, which ends the program without writing the settings.
# Screenshots go to $MURVEL_SHOTS when set.
# Usage: test_murvel_wine.sh WINE_RUN PREFIX MURVEL_EXE TRAY_POKE_EXE FONT_PROBE_EXE
set -uo pipefail
wine_run=$1
prefix=$2
exe=$3
poke=$4
font_probe=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_session.sh"

sjis_task=$'\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x5e\x83\x58\x83\x4e' # 日本語のタスク
printf 'first\r\n%s\r\nthird\r\n' "$sjis_task" >"$work/data.txt"
printf '[SYSTEM]\r\nTransparent=255\r\nColor_R=200\r\nColor_G=230\r\nColor_B=255\r\nLeft=300\r\nTop=200\r\nSquare=0\r\n' \
    >"$work/pamo.ini"

# A Wine server still running for the prefix (the one that made it, or the last suite's) keeps
# the desktop it started without this display, and the window never reaches this X server.
WINEPREFIX=$prefix wineserver -k 2>/dev/null
x11_start --wm || exit 1
# Wine follows the size of the tray's top-level only while that is a top-level window: under a
# window manager's frame it keeps the size from when the icon docked and takes pointer presses
# only there. A tray of fixed width keeps that size right.
x11_start_trayer 40
(cd "$work" && exec "$wine_run" "$prefix" "$exe") &
app=$!

# The visible top-level windows of murvel.exe, one per line.
windows() { xdotool search --onlyvisible --class murvel.exe 2>/dev/null | sort; }
geometry_is() { test "$(x11_geometry "$1")" = "$2"; }
wait_geometry() { x11_wait_for geometry_is "$1" "$2"; }
ini_has() { tr -d '\r' <"$work/pamo.ini" | grep -qx "$1"; }
file_is() { test "$(cat "$work/$1")" = "$2"; }
shot() { [ -n "${MURVEL_SHOTS:-}" ] && import -window root "$MURVEL_SHOTS/$1.png"; }
# A window that was not there before: a menu, a message box, the about box.
new_window() {
    local w
    for w in $(windows); do grep -qx "$w" <<<"$1" || { echo "$w"; return 0; }; done
    return 1
}
wait_new_window() {
    local i w
    for i in $(seq 200); do w=$(new_window "$1") && { echo "$w"; return 0; }; sleep 0.05; done
    return 1
}
# The centre of the first or last group of dark rows (an arrow glyph) in a strip of the
# window: dark_spot WINDOW X Y W H first|last; prints window coordinates.
dark_spot() {
    local win=$1 x=$2 y=$3 w=$4 h=$5 which=$6 gx gy
    read -r gx gy _ _ <<<"$(x11_geometry "$win")"
    import -window root -crop "${w}x${h}+$((gx + x))+$((gy + y))" -depth 8 txt:- 2>/dev/null |
        awk -v x0="$x" -v y0="$y" -v which="$which" 'NR > 1 {
            split($1, at, /[,:]/)
            hex = toupper(substr($3, 2, 6))
            dark = 1
            for (i = 0; i < 3; i++) if (index("0123456789ABCDEF", substr(hex, 2 * i + 1, 1)) > 6) dark = 0
            if (dark) { n[at[2]]++; sx[at[2]] += at[1] }
        } END {
            g = 0; last = -10
            for (r = 0; r < 1000; r++) if (r in n) {
                if (r > last + 1) g++
                if (which == "last" || g == 1) { if (r > last + 1) { gx = 0; gy = 0; gn = 0 }
                    gx += sx[r]; gy += r * n[r]; gn += n[r] }
                last = r
            }
            if (gn) printf "%d %d\n", x0 + gx / gn, y0 + gy / gn
        }'
}
click_dark() {
    local spot
    spot=$(dark_spot "$@")
    [ -n "$spot" ] || return 1
    xdotool mousemove --window "$1" ${spot% *} ${spot#* } click 1
}
ended() { ! kill -0 "$app" 2>/dev/null; }
# key_to WINDOW KEY...: real key presses once the window has the focus. Keys sent to a window
# with XSendEvent reach Wine late, and one left over may land in the next box.
focused() { test "$(xdotool getwindowfocus 2>/dev/null)" = "$1"; }
key_to() {
    x11_wait_for focused "$1" || return 1
    shift
    xdotool key "$@"
}

# The tray: Wine's explorer docks the icon in the XEmbed tray.
tray_icon() {
    local w
    for w in $(xdotool search --onlyvisible --class explorer.exe 2>/dev/null); do
        xwininfo -children -id "$w" >/dev/null 2>&1 && x11_embedded "$w" && { echo "$w"; return 0; }
    done
    return 1
}
# strip [X Y]: the strip at the stored corner (300 200 unless given) and size; waits up to
# 60 s, as a start of Wine under load is slow. Then waits for its icon in the tray: while Wine's
# explorer docks an icon it activates windows of its own, and a key sent meanwhile goes to them.
strip() {
    local i w at=${1:-300 200}
    for i in $(seq 1200); do
        for w in $(windows); do
            if geometry_is "$w" "$at 420 72"; then
                x11_wait_for tray_icon >/dev/null
                echo "$w"
                return 0
            fi
        done
        sleep 0.05
    done
    return 1
}
win=$(strip)
check "the window appears at the stored corner, 420 x 72" test -n "$win"
[ -n "$win" ] || { check_summary; exit 1; }
shot start

# Keys reach only what is in view: Tab in the compact strip does not lead into the entry box
# below it, so what is typed there goes nowhere. Alt+E opens the entry panel with the focus in
# its box, and Enter adds.
xdotool mousemove --window "$win" 4 68 click 1
key_to "$win" Tab
xdotool type --delay 30 "unseen"
xdotool key alt+e
check "Alt+E opens the entry panel (420 x 115)" wait_geometry "$win" "300 200 420 115"
xdotool type --delay 30 "buy milk"
xdotool key Return
added=$(printf 'first\r\n%s\r\nthird\r\nbuy milk\r' "$sjis_task")
check "Add appends the task, nothing typed out of view, and keeps the Shift-JIS line" \
    x11_wait_for file_is data.txt "$added"

# Tab from the entry box reaches Del; Space presses it: the current task is finished.
xdotool key Tab space
remaining=$(printf '%s\r\nthird\r\nbuy milk\r' "$sjis_task")
check "Del removes the current task" x11_wait_for file_is data.txt "$remaining"
check "Del logs it" x11_wait_for grep -q '\*\*\* first' "$work/log.txt"

# Skip moves on without writing (the session's suite checks that it writes nothing); the Del
# after it finishes the task after the skipped one, and only that one is logged. Alt+S and
# Alt+D are the keys of the two buttons.
xdotool key alt+s
xdotool key alt+d
check "Del after Skip finishes the next task" x11_wait_for file_is data.txt \
    "$(printf '%s\r\nbuy milk\r' "$sjis_task")"
check "the log holds the two finished tasks" test "$(grep -c '\*\*\*' "$work/log.txt")" = 2
check "the task after the skipped one is logged" grep -q "\*\*\* third" "$work/log.txt"

# A double-click on the surface folds the window to the square and back (from the entry panel,
# unfolding gives the compact strip).
xdotool mousemove --window "$win" 4 68 click --repeat 2 --delay 80 1
check "a double-click folds to 30 x 30" wait_geometry "$win" "300 200 30 30"
check "the fold is written" x11_wait_for ini_has "Square=1"
xdotool mousemove --window "$win" 4 20 click --repeat 2 --delay 80 1
check "a second double-click unfolds to 420 x 72" wait_geometry "$win" "300 200 420 72"
check "the unfold is written" x11_wait_for ini_has "Square=0"

# The arrows: entry panel, settings panel, back to compact.
click_dark "$win" 395 40 25 32 first
check "the lower arrow opens the entry panel (420 x 115)" wait_geometry "$win" "300 200 420 115"
click_dark "$win" 395 73 25 42 last
check "the next arrow opens the settings panel (420 x 150)" wait_geometry "$win" "300 200 420 150"
shot settings

# A refused Apply: letters in the red box; Tab from the entry box: Del, Skip, list, the arrow
# that closes the panel, red.
before=$(windows)
xdotool key Tab Tab Tab Tab Tab ctrl+a
xdotool type "abc"
xdotool key Return
box=$(wait_new_window "$before")
check "a refused Apply shows a message box" test -n "$box"
check "captioned with the program's name" test "$(xdotool getwindowname "$box" 2>/dev/null)" = murvel
# The message font: the prefix puts IPA P Gothic behind it; a face without the characters
# would show empty boxes.
font=$("$wine_run" "$prefix" "$font_probe" | tr -d '\r')
check "message boxes have every character of the Japanese messages ($font)" test "${font##* }" = 0
check "in the face the prefix gives them" grep -qE '^(IPAPGothic|IPA Pゴシック) ' <<<"$font"
shot refused
check "the message box has the focus" key_to "$box" Return
check "the message box closes" x11_wait_for sh -c "! xdotool search --onlyvisible --class murvel.exe | grep -qx $box"
check "the refused Apply writes nothing" ini_has "Color_R=200"

click_dark "$win" 395 116 25 34 last
check "the last arrow closes the settings (420 x 72)" wait_geometry "$win" "300 200 420 72"
# The arrows are buttons: Tab from the list reaches the one in view, and Space presses it.
# Escape only once the list is open: on the strip it would end the program.
before=$(windows)
key_to "$win" alt+n
list=$(wait_new_window "$before")
check "Alt+N opens the list" test -n "$list"
[ -n "$list" ] && xdotool key Escape
check "Escape closes just the list" x11_wait_for sh -c "! xdotool search --onlyvisible --class murvel.exe | grep -qx ${list:-none}"
xdotool key Tab space
check "Space on the arrow opens the entry panel" wait_geometry "$win" "300 200 420 115"
key_to "$win" alt+e
check "and Alt+E closes it" wait_geometry "$win" "300 200 420 72"

no_tray_icon() { ! tray_icon >/dev/null; }
# press_icon XDOTOOL_CLICK_ARGS...: the pointer onto the icon's middle, then the click.
press_icon() {
    local icon x y w h
    icon=$(tray_icon) || return 1
    read -r x y w h <<<"$(x11_geometry "$icon")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$@"
}
x11_wait_for tray_icon >/dev/null
icon=$(tray_icon)
check "the tray icon docks in the tray" test -n "$icon"
check "the icon lies in the tray's corner" test "$( (x11_geometry "$icon" || echo 0 0) | cut -d' ' -f2)" -ge 700

hidden() { ! windows | grep -qx "$win"; }
press_icon --repeat 2 --delay 80 1
check "a double-click on the icon hides the window" x11_wait_for hidden
press_icon --repeat 2 --delay 80 1
check "a second one shows it again, in place" wait_geometry "$win" "300 200 420 72"

# A taskbar that crashed lost the icon; the new one asks every program to add its icon again.
# The presses below go to the icon added again.
check "the icon can be taken from the tray" "$wine_run" "$prefix" "$poke" delete
check "and is gone from it" x11_wait_for no_tray_icon
"$wine_run" "$prefix" "$poke" taskbarcreated
check "TaskbarCreated brings the icon back" x11_wait_for tray_icon
check "in the tray's corner" test "$( (x11_geometry "$(tray_icon)" || echo 0 0) | cut -d' ' -f2)" -ge 700

# menu_item N: a right press on the icon opens the menu at the pointer; click its Nth item.
menu_item() {
    local before menu mx my mw mh
    before=$(windows)
    press_icon 3 || return 1
    menu=$(wait_new_window "$before") || return 1
    read -r mx my mw mh <<<"$(x11_geometry "$menu")"
    xdotool mousemove $((mx + mw / 2)) $((my + 3 + (mh - 6) * (2 * $1 - 1) / 10)) click 1
}

about_box() { xdotool search --onlyvisible --name 'ﾀﾞｲｱﾛｸﾞ' 2>/dev/null | head -n1; }
check "the menu opens" menu_item 4
# The window found is the one checked: asked again, the box may be between two mappings.
about=
has_about() {
    about=$(about_box)
    test -n "$about"
}
x11_wait_for has_about
check "ヘルプ opens the about box" test -n "$about"
check "the about box frames its picture" test "$( (x11_geometry "$about" || echo 0 0 0 0) | cut -d' ' -f3)" -ge 320
shot about
# The version is written over the picture at run time: ink on its rows, none on the free rows
# below them. The picture is found by its upper rule (row 147, from column 0, light brown),
# whatever frame the window has.
picture_origin() {
    local gx gy w h
    read -r gx gy w h <<<"$(x11_geometry "$about")"
    import -window root -crop "${w}x${h}+$gx+$gy" -depth 8 txt:- 2>/dev/null | awk -v gx="$gx" -v gy="$gy" '
        NR > 1 && toupper($3) ~ /#D8BFA0/ { split($1, at, /[,:]/); n[at[2]]++
            if (!(at[2] in left) || at[1] < left[at[2]]) left[at[2]] = at[1] }
        END { for (r = 0; r < 1000; r++) if (n[r] > 100) { print gx + left[r], gy + r - 147; exit } exit 1 }'
}
band_has_ink() {
    local px py
    read -r px py <<<"$(picture_origin)" || return 2
    import -window root -crop "140x${2}+$((px + 16))+$((py + $1))" -colorspace gray -depth 8 \
        txt:- 2>/dev/null | awk 'NR > 1 && $0 !~ /#FFFFFF|gray\(255\)/ { ink = 1 } END { exit !ink }'
}
check "the about box writes the version over its picture" band_has_ink 115 11
band_is_white() { picture_origin >/dev/null && ! band_has_ink "$@"; }
check "the about box leaves the rows below the version white" band_is_white 130 12
check "the about box has the focus" key_to "$about" Escape
check "Escape closes the about box" x11_wait_for sh -c "! xdotool search --onlyvisible --class murvel.exe | grep -qx $about"

# Two right presses in quick succession: the second comes as a double-click, and opens the menu
# all the same. Sent as the icon's message, as the pointer cannot time them.
before=$(windows)
xdotool mousemove 600 400
"$wine_run" "$prefix" "$poke" rbuttondblclk
menu=$(wait_new_window "$before")
check "the second of two quick right presses opens the menu" test -n "$menu"
# A click elsewhere in the program closes it.
xdotool mousemove --window "$win" 4 68 click 1
check "a click on the strip closes the menu" x11_wait_for sh -c "! xdotool search --onlyvisible --class murvel.exe | grep -qx ${menu:-none}"
# A right click on the strip itself opens the same menu, tray or not.
before=$(windows)
xdotool mousemove --window "$win" 4 68 click 3
menu=$(wait_new_window "$before")
check "a right click on the strip opens the menu" test -n "$menu"
read -r menu_x menu_y _ menu_height <<<"$( (x11_geometry "${menu:-0}" 2>/dev/null || echo 0 0 0 0))"
check "at the click ($menu_x,$menu_y)" test "$menu_x" = 304 -a "$menu_y" = 268
xdotool mousemove --window "$win" 4 20 click 1
check "and a click on the strip closes it" x11_wait_for sh -c "! xdotool search --onlyvisible --class murvel.exe | grep -qx ${menu:-none}"
# From inside the new-task box, Shift+F10 and the Menu key open the same menu (as tall: five
# items), never the box's own edit menu.
xdotool key alt+e
wait_geometry "$win" "300 200 420 115"
for keys in shift+F10 Menu; do
    before=$(windows)
    # The pointer far from the strip: the keys open the menu at the box, not there.
    xdotool mousemove 900 700
    xdotool key $keys
    menu=$(wait_new_window "$before")
    check "$keys in the box opens the menu" test -n "$menu"
    read -r x y _ height <<<"$( (x11_geometry "${menu:-0}" || echo 0 0 0 0))"
    check "$keys opens it under the box ($x,$y), not at the pointer" \
        test "$x" -ge 300 -a "$x" -lt 720 -a "$y" -ge 250 -a "$y" -lt 320
    check "$keys opens Murvel's own ($height pixels tall, $menu_height expected)" \
        test "$height" = "$menu_height"
    xdotool key Escape
    check "Escape closes it" x11_wait_for sh -c "! xdotool search --onlyvisible --class murvel.exe | grep -qx ${menu:-none}"
done
key_to "$win" alt+e
check "Alt+E closes the entry panel again" wait_geometry "$win" "300 200 420 72"

# A list that cannot be saved: the failure sign (the count in red, a red frame), and the exit
# asks first. Del is the button at the top right of the compact window: refused before its log
# line, it finishes nothing; a task added then waits in memory.
red_at() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -qi '#DC0000'; }
chmod a-w "$work/data.txt"
xdotool mousemove --window "$win" 372 35 click 1
check "the failure sign frames the window in red" x11_wait_for red_at 301 201
check "the refused Del logs nothing" sh -c "! grep -q '\*\*\* buy milk' '$work/log.txt'"
xdotool mousemove --window "$win" 4 68 click 1
xdotool key alt+e
check "Alt+E opens the entry panel again" wait_geometry "$win" "300 200 420 115"
xdotool type --delay 30 "unsaved"
xdotool key Return
before=$(windows)
check "the menu opens again" menu_item 5
question=$(wait_new_window "$before")
check "終了 first asks, as a list is not saved" test -n "$question"
shot question
# The default is 戻る; the button before it is 終了する.
check "the question has the focus" key_to "$question" shift+Tab space
check "終了する ends the program" x11_wait_for ended
status=-1
ended && { wait "$app"; status=$?; app=; }
check "with status 0 (was $status)" test "$status" -eq 0
ini=$(tr -d '\r' <"$work/pamo.ini")
check "exit wrote the settings: $ini" grep -qx 'Left=300' <<<"$ini"
check "all seven keys written" test "$(grep -c '=' <<<"$ini")" = 7

# A full queue: Add refuses with the notice and the list stays as it was. The strip now stands
# near the bottom of the 800-pixel screen: the entry panel lifts it onto the screen while it is
# open, and closing the panel puts it back.
chmod u+w "$work/data.txt"
for i in $(seq 128); do printf 'task %d\r\n' "$i"; done >"$work/data.txt"
full=$(cat "$work/data.txt")
sed -i 's/^Top=.*/Top=700\r/' "$work/pamo.ini"
(cd "$work" && exec "$wine_run" "$prefix" "$exe") &
app=$!
win=$(strip "300 700")
check "murvel.exe starts again on a full list, near the bottom" test -n "$win"
lifted() {
    local x y w h
    read -r x y w h <<<"$(x11_geometry "$win")"
    test "$x $w $h" = "300 420 115" && [ "$y" -lt 700 ] && [ $((y + h)) -le 800 ]
}
xdotool mousemove --window "$win" 4 60 click 1
xdotool key alt+e
check "the entry panel lifts the strip onto the screen" x11_wait_for lifted
before=$(windows)
xdotool type --delay 30 "one more"
xdotool key Return
box=$(wait_new_window "$before")
check "Add on a full queue shows a message box" test -n "$box"
shot full
check "the full queue's box has the focus" key_to "$box" Return
check "and closes" x11_wait_for sh -c "! xdotool search --onlyvisible --class murvel.exe | grep -qx ${box:-none}"
check "the full list is left as it was" test "$(cat "$work/data.txt")" = "$full"
# The keys go to the strip again once it is clicked: the notice had them.
xdotool mousemove --window "$win" 4 60 click 1
xdotool key alt+e
check "closing the panel puts the strip back" wait_geometry "$win" "300 700 420 72"
check "the menu's 終了 ends it" menu_item 5
check "at once, as nothing is unsaved" x11_wait_for ended

# A third start on several tasks, with settings that lack one key, so that a write shows.
printf 'alpha\r\nbeta\r\ngamma\r\n' >"$work/data.txt"
printf '[SYSTEM]\r\nTransparent=255\r\nColor_R=200\r\nColor_G=230\r\nColor_B=255\r\nLeft=300\r\nTop=200\r\n' \
    >"$work/pamo.ini"
(cd "$work" && exec "$wine_run" "$prefix" "$exe") &
app=$!
win=$(strip)
check "murvel.exe starts a third time" test -n "$win"
# The picture of the current task's text: it changes when the window shows another task (the
# list below it shows its choice before that).
picture() {
    local x y
    read -r x y _ _ <<<"$(x11_geometry "$win")"
    import -window root -crop "340x46+$x+$y" -depth 8 rgb:- 2>/dev/null | md5sum
}
picture_changed() { test "$(picture)" != "$1"; }
log_count() { grep -c '\*\*\*' "$work/log.txt" 2>/dev/null || echo 0; }

# The list: Alt+N opens it, Down and Enter choose the task after the one it shows first. The
# choice is written to the settings, not to the list.
shown=$(picture)
xdotool mousemove --window "$win" 4 68 click 1
check "Alt+N opens the list" key_to "$win" alt+n
xdotool key Down Return
check "the choice shows another task" x11_wait_for picture_changed "$shown"
check "the choice writes the settings" x11_wait_for sh -c "test \$(grep -c = '$work/pamo.ini') = 7"
check "and leaves the list as it was" file_is data.txt "$(printf 'alpha\r\nbeta\r\ngamma\r')"
logged=$(log_count)
xdotool key alt+d
check "Del then finishes the chosen task" x11_wait_for file_is data.txt "$(printf 'alpha\r\nbeta\r')"
check "and logs it" x11_wait_for grep -q '\*\*\* gamma' "$work/log.txt"

# Outside edits while the window runs: an editor's save by a new file moved over the list, and
# a rewrite in place, each putting another task in place of the current one. The window shows
# each; Del then finishes the task the edit put first, which it could not had the window kept
# the old list.
shown=$(picture)
printf 'delta\r\nbeta\r\n' >"$work/data.txt.new"
mv "$work/data.txt.new" "$work/data.txt"
check "a list moved over data.txt is shown" x11_wait_for picture_changed "$shown"
xdotool key alt+d
check "Del finishes the task it put first" x11_wait_for grep -q '\*\*\* delta' "$work/log.txt"
check "and keeps the rest" x11_wait_for file_is data.txt "$(printf 'beta\r')"
shown=$(picture)
printf 'epsilon\r\nzeta\r\n' >"$work/data.txt"
check "a list rewritten in place is shown" x11_wait_for picture_changed "$shown"
xdotool key alt+d
check "Del finishes the task the rewrite put first" x11_wait_for grep -q '\*\*\* epsilon' "$work/log.txt"
check "and keeps the rest" x11_wait_for file_is data.txt "$(printf 'zeta\r')"
check "every finished task is logged once" test "$(log_count)" = $((logged + 3))

# The entry box holds 512 bytes of code page 932. "tails" is typed, the cursor goes to the
# start, and 300 double-byte characters are pasted before it in one go (from the X clipboard:
# one paste, as Wine drops some of many quick ones under load, and a long text typed loses keys):
# the box keeps the text after the cursor and as many whole characters before it as fit (253, as
# the tail leaves an odd room of 507 bytes). One more character typed does not fit; the cursor
# stays after the kept characters, where Backspace takes the last of them.
hira=$'\x82\xa0' # あ
xdotool key alt+e
check "Alt+E opens the entry panel for the long text" wait_geometry "$win" "300 200 420 115"
printf 'あ%.0s' $(seq 300) | xclip -selection clipboard
xdotool type --delay 30 "tails"
xdotool key Home ctrl+v
xdotool type --delay 30 "あ"
shot overfilled
xdotool key BackSpace Return
long=$(for i in $(seq 252); do printf '%s' "$hira"; done)tails
stored=$(printf 'zeta\r\n%s\r' "$long")
check "Add stores what the overfilled box kept" x11_wait_for file_is data.txt "$stored"
file_is data.txt "$stored" || { echo "data.txt ends in:"; od -c "$work/data.txt" | tail -n 6; } >&2

# Escape ends the program and writes no settings, not even the window's new place.
xdotool mousemove --window "$win" 4 68 click 1
xdotool key alt+e
check "closing the panel gives the strip again" wait_geometry "$win" "300 200 420 72"
settings=$(cat "$work/pamo.ini")
xdotool windowmove "$win" 500 300
check "the window is moved" wait_geometry "$win" "500 300 420 72"
check "Escape reaches the window" key_to "$win" Escape
check "Escape ends murvel.exe" x11_wait_for ended
status=-1
ended && { wait "$app"; status=$?; app=; }
check "with status 0 (was $status)" test "$status" -eq 0
check "and writes no settings" test "$(cat "$work/pamo.ini")" = "$settings"

check_summary
