#!/usr/bin/env bash
# The real program with a StatusNotifierItem tray: a private session bus and a fake watcher and
# host instead of an XEmbed tray. The icon registers with the watcher; the host's Activate (a
# left click) hides and shows the window, since such hosts never send a double-click; the
# host's ContextMenu opens the menu, and its exit item ends the program after writing the
# settings. Usage: test_tray_sni.sh PATH_TO_MURVEL PATH_TO_FAKE_TRAY_HOST
set -uo pipefail
murvel=$1
fake_host=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
unmapped() { ! mapped "$1"; }

work=$(mktemp -d)
app= host= bus=
stop() {
    kill $app $host $bus 2>/dev/null
    wait $app $host $bus 2>/dev/null
    x11_cleanup
    rm -rf "$work"
}
trap stop EXIT
printf 'first\r\nsecond\r\n' >"$work/data.txt"
printf '[SYSTEM]\r\nLeft=300\r\nTop=200\r\n' >"$work/pamo.ini"

# No XEmbed tray: the icon can only show up through the watcher.
x11_start --wm || exit 1

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
bus=$!
x11_wait_for test -s "$work/bus" || { echo "FAIL: no session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

"$fake_host" >"$work/host.log" 2>&1 &
host=$!
x11_wait_for grep -qx ready "$work/host.log" || { echo "FAIL: no watcher" >&2; exit 1; }

# call SERVICE PATH INTERFACE.METHOD ARGS...: a method call that waits for the reply.
call() {
    local dest=$1 path=$2 method=$3
    shift 3
    dbus-send --session --print-reply --reply-timeout=10000 --dest="$dest" "$path" "$method" "$@"
}
registered_items() {
    call org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems 2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p'
}
item_registered() { [ -n "$(registered_items)" ]; }

(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }
check "window placed" x11_wait_for test "$(x11_geometry "$win")" = "300 200 420 72"

check "the icon registers with the watcher" x11_wait_for item_registered
item=$(registered_items | head -n1)
[ -n "$item" ] || { check_summary; exit 1; }
service=${item%%/*}
path=/${item#*/}
owner=$(call org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$service" | awk '/uint32/ {print $2}')
check "the registered item ($item) is the program's" test "$owner" = "$app"

xdotool mousemove 1200 760
call "$service" "$path" org.kde.StatusNotifierItem.Activate int32:1200 int32:760 >/dev/null
check "a click (Activate) hides the window" x11_wait_for unmapped "$win"
call "$service" "$path" org.kde.StatusNotifierItem.Activate int32:1200 int32:760 >/dev/null
check "a second click shows it again" x11_wait_for mapped "$win"
check "in the same place and size" x11_wait_for test "$(x11_geometry "$win")" = "300 200 420 72"

# ContextMenu opens the menu at the cursor: a new visible window of the process.
before=$(xdotool search --onlyvisible --pid $app | sort)
call "$service" "$path" org.kde.StatusNotifierItem.ContextMenu int32:1200 int32:760 >/dev/null
menu_open() { [ "$(xdotool search --onlyvisible --pid $app | sort)" != "$before" ]; }
check "ContextMenu opens the menu" x11_wait_for menu_open
check "opening the menu writes nothing" \
    test "$(cat "$work/pamo.ini")" = $'[SYSTEM]\r\nLeft=300\r\nTop=200\r'
# The last item is the exit; Up from no selection lands on it.
xdotool key Up Return
check "the exit item ends the program" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
kill -0 $app 2>/dev/null && kill $app
wait $app
check "and it ends cleanly (status $?)" test $? -eq 0
app=
ini=$(tr -d '\r' <"$work/pamo.ini")
check "exit wrote the settings with the corner: $ini" grep -qx 'Left=300' <<<"$ini"
check "all seven keys written" test "$(grep -c '=' <<<"$ini")" = 7
check "the item left the watcher" x11_wait_for grep -qx "unregistered $item" "$work/host.log"

check_summary
