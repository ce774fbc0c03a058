#!/usr/bin/env bash
# The real program with a StatusNotifierItem tray: a private session bus and a fake watcher and
# host instead of an XEmbed tray, started after the program as at a login. The icon registers
# with the watcher when it appears, and again when it comes back; the host's Activate (a left
# click) hides and shows the window, since such hosts never send a double-click; ContextMenu
# opens the menu; the exported menu holds the five items, and its exit item, chosen by the
# host, ends the program after writing the settings.
# Usage: test_tray_sni.sh PATH_TO_MURVEL PATH_TO_FAKE_TRAY_HOST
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
start_host() {
    "$fake_host" >"$work/host.log" 2>&1 &
    host=$!
    x11_wait_for grep -qx ready "$work/host.log" || { echo "FAIL: no watcher" >&2; exit 1; }
}

(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }
check "window placed" x11_wait_holds = "300 200 420 72" x11_geometry "$win"

start_host
check "the icon registers with a watcher that comes later" x11_wait_for item_registered
item=$(registered_items | head -n1)
[ -n "$item" ] || { check_summary; exit 1; }
service=${item%%/*}
path=/${item#*/}
owner=$(call org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$service" | awk '/uint32/ {print $2}')
check "the registered item ($item) is the program's" test "$owner" = "$app"

# The tray restarts: the icon goes back to the new watcher.
kill $host
wait $host 2>/dev/null
start_host
check "the icon registers again with a restarted watcher" x11_wait_for item_registered

xdotool mousemove 1200 760
call "$service" "$path" org.kde.StatusNotifierItem.Activate int32:1200 int32:760 >/dev/null
check "a click (Activate) hides the window" x11_wait_for unmapped "$win"
call "$service" "$path" org.kde.StatusNotifierItem.Activate int32:1200 int32:760 >/dev/null
check "a second click shows it again" x11_wait_for mapped "$win"
check "in the same place and size" x11_wait_holds = "300 200 420 72" x11_geometry "$win"

# ContextMenu opens the menu at the cursor: a new visible window of the process.
before=$(xdotool search --onlyvisible --pid $app | sort)
call "$service" "$path" org.kde.StatusNotifierItem.ContextMenu int32:1200 int32:760 >/dev/null
menu_open() { [ "$(xdotool search --onlyvisible --pid $app | sort)" != "$before" ]; }
check "ContextMenu opens the menu" x11_wait_for menu_open
xdotool key Escape
check "Escape closes it" x11_wait_for sh -c "! [ \"\$(xdotool search --onlyvisible --pid $app | sort)\" != '$before' ]"
check "opening the menu writes nothing" \
    test "$(cat "$work/pamo.ini")" = $'[SYSTEM]\r\nLeft=300\r\nTop=200\r'

# The menu the item exports, as hosts that draw it themselves read it.
menu_path=$(call "$service" "$path" org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierItem string:Menu | sed -n 's/.*object path "\(.*\)"/\1/p')
check "the item names its menu: $menu_path" test -n "$menu_path"
layout=$(call "$service" "${menu_path:-/none}" com.canonical.dbusmenu.GetLayout int32:0 int32:-1 \
    array:string:label 2>&1)
labels=$(sed -n 's/^ *variant *string "\(.*\)"$/\1/p' <<<"$layout" | tr '\n' ' ')
check "the exported menu holds the five items in order: $labels" test "$labels" = "表示 一覧 ログ ヘルプ 終了 "
ids=$(grep -o 'int32 2[0-9][0-9]' <<<"$layout" | awk '{print $2}' | tr '\n' ' ')
check "each under its command id: $ids" test "$ids" = "201 203 204 205 206 "

# The item's tip: the current task whole and the count; the text part is escaped for hosts
# that read markup in it.
tip_text() {
    call "$service" "$path" org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem \
        string:ToolTip 2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p' | tail -n1
}
check "the tip shows the task and the count: $(tip_text)" \
    x11_wait_holds = "first<br/>タスク 2 件" tip_text
printf '<img src=/dev/zero> <b>x</b> &amp; a task far longer than the strip\r\n' >"$work/data.txt"
want='&lt;img src=/dev/zero&gt; &lt;b&gt;x&lt;/b&gt; &amp;amp; a task far longer than the strip<br/>タスク 1 件'
tip_is_escaped() { test "$(tip_text)" = "$want"; }
check "an outside change shows in the tip, escaped: $(tip_text)" x11_wait_for tip_is_escaped

# The host's click on the exit item ends the program, the settings written first.
call "$service" "${menu_path:-/none}" com.canonical.dbusmenu.Event int32:206 string:clicked \
    variant:int32:0 uint32:0 >/dev/null
check "the exported exit item ends the program" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
kill -0 $app 2>/dev/null && kill $app
wait $app
check "and it ends cleanly (status $?)" test $? -eq 0
app=
ini=$(tr -d '\r' <"$work/pamo.ini")
check "exit wrote the settings with the corner: $ini" grep -qx 'Left=300' <<<"$ini"
check "all seven keys written" test "$(grep -c '=' <<<"$ini")" = 7
check "the item left the watcher" x11_wait_for grep -qx "unregistered $item" "$work/host.log"

check_summary
