#!/usr/bin/env bash
# The real program under openbox, where the strip goes when it changes size and where its menus
# open:
# 1. a square parked at each edge of the screen unfolds to a strip wholly on the screen, and
#    folds back to its place; the place written is the square's own;
# 2. the entry panel opened near the right edge is kept on the screen and closes back;
# 3. 表示 from a menu a host draws, the host taking the keys before it says it opens the menu
#    (as GNOME's shell does): an active strip hides; one covered for a while comes forward;
# 4. a menu asked for at a point (ContextMenu) opens there, not at the pointer, and one asked
#    for off the screen opens on it;
# 5. at a scale factor of 2 the corner in pamo.ini is in the device's pixels, read and written.
# Usage: test_strip_places.sh PATH_TO_MURVEL PATH_TO_FAKE_TRAY_HOST
set -uo pipefail
murvel=$1
fake_host=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

work=$(mktemp -d)
app=
stop() {
    [ -n "$app" ] && kill $app 2>/dev/null
    x11_cleanup
    rm -rf "$work"
}
trap stop EXIT
printf 'first\r\nsecond\r\n' >"$work/data.txt"

ini_value() { tr -d '\r' <"$work/pamo.ini" | sed -n "s/^$1=//p" | head -n1; }
mapped() { xwininfo -id "$win" 2>/dev/null | grep -q IsViewable; }
unmapped() { ! mapped; }
placed() { [ "$(x11_geometry "$win")" = "$1" ]; }
active_window() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')"; }
is_active() { [ "$(active_window)" = "$1" ]; }
# start_at LEFT TOP SQUARE: a fresh pamo.ini and the program; sets app and win.
start_at() {
    printf '[SYSTEM]\r\nTransparent=255\r\nLeft=%s\r\nTop=%s\r\nSquare=%s\r\n' "$1" "$2" "$3" \
        >"$work/pamo.ini"
    (cd "$work" && exec "$murvel") &
    app=$!
    win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }
}
end_program() {
    kill $app 2>/dev/null
    wait $app 2>/dev/null
    app=
}

x11_start --wm || exit 1

# 1. Each edge: the stored corner, and where the strip unfolds (openbox leaves the whole
# 1280x800 screen to windows).
while read -r edge left top x y; do
    start_at "$left" "$top" 1
    check "$edge: the square stands at $left,$top" x11_wait_for placed "$left $top 30 30"
    # Ten pixels into the square from its corner, wherever that is.
    xdotool mousemove $((left + 10)) $((top + 10)) click --repeat 2 --delay 60 1
    check "$edge: the square unfolds wholly on the screen, at $x,$y" \
        x11_wait_for placed "$x $y 420 72"
    xdotool mousemove $((x + 100)) $((y + 69)) click --repeat 2 --delay 60 1
    check "$edge: it folds back to its place" x11_wait_for placed "$left $top 30 30"
    folded_written() { [ "$(ini_value Square),$(ini_value Left),$(ini_value Top)" = "1,$left,$top" ]; }
    check "$edge: the square's own place is written" x11_wait_for folded_written
    end_program
done <<'CASES'
right 1238 100 860 100
bottom 100 780 100 728
left -10 100 0 100
top 100 -10 100 0
bottom-right 1260 790 860 728
CASES

# 2. The entry panel near the right edge, opened and closed with Alt+E.
start_at 1000 100 0
check "the strip stands across the right edge as stored" x11_wait_for placed "1000 100 420 72"
xdotool windowactivate --sync "$win" key alt+e 2>/dev/null
check "the entry panel opens wholly on the screen" x11_wait_for placed "860 100 420 115"
xdotool key alt+e
check "and closes back to the strip's place" x11_wait_for placed "1000 100 420 72"
end_program

# 3. and 4. need the item on a session bus with a host.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
x11_pids+=($!)
x11_wait_for test -s "$work/bus" || { echo "FAIL: no session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
"$fake_host" >"$work/host.log" 2>&1 &
x11_pids+=($!)
x11_wait_for grep -qx ready "$work/host.log" || { echo "FAIL: no watcher" >&2; exit 1; }
call() {
    local dest=$1 path=$2 method=$3
    shift 3
    dbus-send --session --print-reply --reply-timeout=10000 --dest="$dest" "$path" "$method" "$@"
}
# Another client's window, to take the keys from the strip.
xmessage -geometry +700+500 other >/dev/null 2>&1 &
x11_pids+=($!)
other_shown() { other=$(xdotool search --onlyvisible --class xmessage | head -n1); [ -n "$other" ]; }
x11_wait_for other_shown || { echo "FAIL: no other window" >&2; exit 1; }

start_at 300 200 0
x11_wait_for grep -q '^registered' "$work/host.log"
item=$(sed -n 's/^registered //p' "$work/host.log" | head -n1)
service=${item%%/*}
path=/${item#*/}
menu=$(call "$service" "$path" org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierItem string:Menu | sed -n 's/.*object path "\(.*\)"/\1/p')
check "the item is on the bus with its menu ($item $menu)" test -n "$menu"
menu=${menu:-/none}
# host_show: as a host that draws the menu: it says the menu opens, then sends 表示's click.
host_show() {
    call "$service" "$menu" com.canonical.dbusmenu.AboutToShow int32:0 >/dev/null
    call "$service" "$menu" com.canonical.dbusmenu.Event int32:0 string:opened \
        variant:int32:0 uint32:0 >/dev/null
    call "$service" "$menu" com.canonical.dbusmenu.Event int32:201 string:clicked \
        variant:int32:0 uint32:0 >/dev/null
}

xdotool windowactivate --sync "$win" 2>/dev/null
check "the strip is active" x11_wait_for is_active "$win"
xdotool windowactivate --sync "$other" 2>/dev/null # the host's press takes the keys
check "the host has the keys" x11_wait_for is_active "$other"
host_show
check "表示 from the host's menu hides the strip that was active" x11_wait_for unmapped
call "$service" "$path" org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
check "a click on the icon shows it again" x11_wait_for mapped
xdotool windowactivate --sync "$other" 2>/dev/null
check "another window has the keys" x11_wait_for is_active "$other"
# Longer than a host takes between its press and its opening: the strip counts as covered.
sleep 1.5
host_show
check "表示 from the host's menu brings a covered strip forward" x11_wait_for is_active "$win"
check "and keeps it shown" mapped

# 4. ContextMenu at a point, the pointer elsewhere.
# The menu: the program's one shown window besides the strip (its icon is the host's).
menu_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid $app 2>/dev/null); do
        [ "$w" != "$win" ] && { echo "$w"; return 0; }
    done
    return 1
}
menu_open() { menu_window >/dev/null; }
menu_closed() { ! menu_open; }
xdotool mousemove 100 100
call "$service" "$path" org.kde.StatusNotifierItem.ContextMenu int32:1000 int32:500 >/dev/null
check "ContextMenu(1000,500) opens the menu" x11_wait_for menu_open
if m=$(menu_window); then
    read -r mx my mw mh <<<"$(x11_geometry "$m")"
    check "at the point asked for, not at the pointer ($mx,$my)" \
        test $((mx >= 995 && mx <= 1005 && my >= 495 && my <= 505)) = 1
fi
xdotool key Escape
check "Escape closes it" x11_wait_for menu_closed
call "$service" "$path" org.kde.StatusNotifierItem.ContextMenu int32:5000 int32:5000 >/dev/null
check "ContextMenu off the screen opens the menu" x11_wait_for menu_open
if m=$(menu_window); then
    read -r mx my mw mh <<<"$(x11_geometry "$m")"
    check "in the screen's bottom-right corner ($mx,$my ${mw}x$mh)" \
        test $((mx + mw <= 1280 && my + mh <= 800 && mx + mw >= 1260 && my + mh >= 780)) = 1
fi
xdotool key Escape
check "Escape closes it" x11_wait_for menu_closed
end_program

# 5. A scale factor of 2: the same file opens the strip at the same device pixels.
printf '[SYSTEM]\r\nTransparent=255\r\nLeft=600\r\nTop=400\r\nSquare=0\r\n' >"$work/pamo.ini"
(cd "$work" && QT_SCALE_FACTOR=2 exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }
check "at scale 2 the strip opens at the stored device pixels, twice the size" \
    x11_wait_for placed "600 400 840 144"
x11_wait_for grep -q '^registered .*'"$app" "$work/host.log" ||
    x11_wait_holds -ge 2 grep -c '^registered' "$work/host.log"
item=$(sed -n 's/^registered //p' "$work/host.log" | tail -n1)
call "${item%%/*}" "$menu" com.canonical.dbusmenu.Event int32:206 string:clicked \
    variant:int32:0 uint32:0 >/dev/null
gone() { ! kill -0 $app 2>/dev/null; }
check "終了 ends the program" x11_wait_for gone
wait $app
app=
check "and writes the same device pixels ($(ini_value Left),$(ini_value Top))" \
    test "$(ini_value Left),$(ini_value Top)" = "600,400"

check_summary
