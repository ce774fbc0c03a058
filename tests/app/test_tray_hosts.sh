#!/usr/bin/env bash
# The real program with the trays people run, each in a fresh X server:
# 1. a StatusNotifierItem host that draws the exported menu itself (gtk-sni-tray-standalone,
#    with its own watcher): the icon appears, a right click opens the five-item menu, and its
#    exit item ends the program with the settings written;
# 2. xfce4-panel's notification area, another host that draws the exported menu: as 1.;
# 3. icewm's XEmbed tray: the icon docks, a right press opens the menu, exit as above;
# 4. an XEmbed tray (trayer) that starts after the program, goes, and comes back;
# 5. a watcher that holds every call: the program starts and works all the same, and its icon
#    goes to the XEmbed tray there is; when the watcher answers at last, the icon moves to it.
# Set MURVEL_SHOTS to a folder to keep pictures of the menus.
# Usage: test_tray_hosts.sh PATH_TO_MURVEL PATH_TO_FAKE_TRAY_HOST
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
export HOME=$work/home # the window manager's and the host's settings stay in here
mkdir -p "$HOME"

visible_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort; }
gone() { ! kill -0 "$1" 2>/dev/null; }
ini_value() { tr -d '\r' <"$work/pamo.ini" | sed -n "s/^$1=//p" | head -n1; }

# start_program: a fresh pamo.ini and the program; sets app and win.
start_program() {
    printf '[SYSTEM]\r\nLeft=300\r\nTop=200\r\n' >"$work/pamo.ini"
    (cd "$work" && exec "$murvel") &
    app=$!
    win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }
}
# ended_with_settings WHAT: the program ended cleanly and wrote its corner.
ended_with_settings() {
    check "$1 ends the program" x11_wait_for gone $app
    kill $app 2>/dev/null
    wait $app
    check "$1: it ends cleanly (status $?)" test $? -eq 0
    app=
    check "$1: the settings are written, corner included" \
        test "$(ini_value Left),$(ini_value Top),$(grep -c = "$work/pamo.ini")" = "300,200,7"
}
# shown_tops: the mapped top-level windows, of every client; a host's menu may come from a
# helper process of its own.
shown_tops() {
    local w
    for w in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        xwininfo -id "$w" 2>/dev/null | grep -q IsViewable && echo "$w"
    done | sort
}
mapped() { xwininfo -id "$win" 2>/dev/null | grep -q IsViewable; }
unmapped() { ! mapped; }
# toggles WHAT X Y CLICKS...: the clicks at (X, Y) on the icon hide the window, and the same a
# few pixels off show it again (a second click on the very spot could count as a double-click).
toggles() {
    local what=$1 x=$2 y=$3
    shift 3
    xdotool mousemove "$x" "$y" "$@"
    check "$what hides the window" x11_wait_for unmapped
    xdotool mousemove $((x - 6)) $((y - 6)) "$@"
    check "$what shows it again" x11_wait_for mapped
}
# host_menu_exit WHAT SHOT X Y: a right click at (X, Y) on a host's icon opens the host's
# drawing of the exported menu; a click on its last item, the exit, ends the program.
host_menu_exit() {
    local before menu
    before=$(shown_tops)
    xdotool mousemove "$3" "$4" click 3
    new_top() { [ -n "$(comm -13 <(echo "$before") <(shown_tops))" ]; }
    check "$1: a right click on the icon opens the host's menu" x11_wait_for new_top
    # The menu is the tallest of the new windows.
    menu=$(for w in $(comm -13 <(echo "$before") <(shown_tops)); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        echo "$HEIGHT $w"
    done | sort -n | tail -n1 | cut -d' ' -f2)
    x11_shot "$2"
    if [ -n "$menu" ]; then
        eval "$(xdotool getwindowgeometry --shell "$menu")"
        check "$1: the menu has room for five items (${WIDTH}x$HEIGHT)" test "$HEIGHT" -ge 100
        check "$1: opening the menu wrote nothing" test -z "$(ini_value Color_R)"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 9 / 10)) click 1
    fi
    ended_with_settings "$1: the host's exit item"
}
# exit_through ICON WHAT SHOT: a right press on the tray icon opens the menu, whose last item,
# the exit, is chosen with the keyboard.
exit_through() {
    local before
    before=$(visible_of $app)
    xdotool mousemove --window "$1" 8 8 mousedown 3 mouseup 3
    menu_open() { [ "$(visible_of $app)" != "$before" ]; }
    check "$2: a right press on the icon opens the menu" x11_wait_for menu_open
    [ -n "$3" ] && x11_shot "$3"
    xdotool key Up Return
    ended_with_settings "$2: the exit item"
}
# session_bus: a private session bus for this X server.
session_bus() {
    rm -f "$work/bus"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
    x11_pids+=($!)
    x11_wait_for test -s "$work/bus" || { echo "FAIL: no session bus" >&2; exit 1; }
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
}
registered_items() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest=org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems 2>/dev/null |
        sed -n 's/^ *string "\(.*\)"$/\1/p'
}
item_registered() { [ -n "$(registered_items)" ]; }

# 1. gtk-sni-tray-standalone: a bar along the bottom, its icons at the right end.
x11_start --wm || exit 1
session_bus
gtk-sni-tray-standalone --bottom --end --size 30 --watcher >"$work/sni.log" 2>&1 &
host=$!
x11_pids+=($host)
bar_shown() { [ -n "$(visible_of $host)" ]; }
check "the host's bar is up" x11_wait_for bar_shown
start_program
check "the icon registers with the host's watcher" x11_wait_for item_registered
bar=$(visible_of $host | head -n1)
eval "$(xdotool getwindowgeometry --shell "$bar")"
toggles "gtk-sni-tray: a click on the icon" $((X + WIDTH - 12)) $((Y + HEIGHT / 2 + 3)) click 1
host_menu_exit gtk-sni-tray sni-host-menu $((X + WIDTH - 15)) $((Y + HEIGHT / 2))
x11_cleanup
unset DBUS_SESSION_BUS_ADDRESS

# 2. xfce4-panel: one panel along the bottom with the notification area alone, at its left.
x11_start --wm || exit 1
session_bus
conf=$HOME/.config/xfce4/xfconf/xfce-perchannel-xml
mkdir -p "$conf"
cat >"$conf/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=640;y=785"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
XDG_CONFIG_HOME=$HOME/.config xfce4-panel >/dev/null 2>&1 &
panel=$!
x11_pids+=($panel)
panel_hosts() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest=org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered 2>/dev/null |
        grep -q 'boolean true'
}
check "the panel hosts StatusNotifierItems" x11_wait_for panel_hosts
start_program
check "the icon registers with the panel" x11_wait_for item_registered
bar=$(visible_of $panel | head -n1)
eval "$(xdotool getwindowgeometry --shell "$bar")"
toggles "xfce4-panel: a click on the icon" $((X + 15)) $((Y + HEIGHT / 2 + 3)) click 1
host_menu_exit xfce4-panel xfce-menu $((X + 12)) $((Y + HEIGHT / 2))
x11_cleanup
unset DBUS_SESSION_BUS_ADDRESS

# 3. icewm with its taskbar's tray.
x11_start || exit 1
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-bus"
# Now and then icewm cannot open a display that has just started: it is started again then.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for attempt in 1 2 3; do
    icewm >/dev/null 2>&1 &
    wm=$!
    x11_pids+=($wm)
    for i in $(seq 200); do
        wm_up || ! kill -0 $wm 2>/dev/null && break
        sleep 0.05
    done
    wm_up && break
done
check "icewm runs" wm_up
start_program
icon=$(x11_tray_icon_of $app)
check "the icon docks into icewm's tray" test -n "$icon"
if [ -n "$icon" ]; then
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    toggles "icewm: a double-click on the icon" $((X + 14)) $((Y + 14)) click --repeat 2 --delay 60 1
    exit_through "$icon" icewm icewm-menu
fi
x11_cleanup

# 4. trayer, started after the program, then gone, then back.
x11_start --wm || exit 1
start_program
check "no icon while there is no tray" test -z "$(comm -13 <(echo "$win") <(visible_of $app))"
x11_start_trayer
icon=$(x11_tray_icon_of $app)
check "the icon docks into a tray that starts later" test -n "$icon"
kill $trayer_pid
wait $trayer_pid 2>/dev/null
only_the_window() { [ "$(visible_of $app)" = "$win" ]; }
check "the icon goes with the tray, nothing left on the screen" x11_wait_for only_the_window
check "the program runs on" kill -0 $app
x11_start_trayer
icon=$(x11_tray_icon_of $app)
check "and docks again when a tray comes back" test -n "$icon"
[ -n "$icon" ] && exit_through "$icon" "trayer, back again" trayer-menu
x11_cleanup

# 5. A watcher that holds every call until told, and an XEmbed tray beside it.
x11_start --wm --tray || exit 1
session_bus
"$fake_host" --hold-until "$work/release" >"$work/hung.log" 2>&1 &
x11_pids+=($!)
x11_wait_for grep -qx ready "$work/hung.log" || { echo "FAIL: no watcher" >&2; exit 1; }
start_program
check "the program asked the watcher" x11_wait_for grep -q '^held' "$work/hung.log"
# The window answers the mouse while the watcher still holds the question: once the icon has
# gone to the XEmbed tray, the strip's right click opens the menu (a window that is neither the
# strip nor the icon); Escape goes only once it is there, since a key pressed before would reach
# the strip and end the run.
menu_of() { visible_of "$1" | grep -vx -e "$win" -e "$icon"; }
icon=$(x11_tray_icon_of $app)
check "the icon goes to the XEmbed tray while the watcher is silent" test -n "$icon"
xdotool mousemove --window "$win" 100 69 click 3
strip_menu_open() { [ -n "$(menu_of $app)" ]; }
check "the strip's menu opens while the watcher holds the call" x11_wait_for strip_menu_open
xdotool key Escape
strip_menu_closed() { [ -z "$(menu_of $app)" ]; }
check "Escape closes the strip's menu" x11_wait_for strip_menu_closed
check "and the program runs on" kill -0 $app
check "the watcher has answered nothing yet" test -z "$(grep -v '^held\|^ready' "$work/hung.log")"
touch "$work/release"
check "when it answers, the item registers" x11_wait_for grep -q '^registered' "$work/hung.log"
only_the_window() { [ "$(visible_of $app)" = "$win" ]; }
check "and the XEmbed icon gives way to it" x11_wait_for only_the_window
# The strip's menu, this time: its exit item.
before=$(visible_of $app)
xdotool mousemove --window "$win" 100 69 click 3
check "the strip's menu opens" x11_wait_for menu_open
xdotool key Up Return
ended_with_settings "the strip's exit item"

check_summary
