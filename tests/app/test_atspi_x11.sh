#!/usr/bin/env bash
# The real window read over AT-SPI, as a screen reader reads it, in both languages: every
# control named, the arrows buttons, the controls of closed panels hidden; the panels opened
# from the keyboard alone. Starts its own X server and session bus with the accessibility bus.
set -uo pipefail
murvel=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"
work=$(mktemp -d)
app=
trap 'kill $app 2>/dev/null; x11_cleanup; rm -rf "$work"' EXIT

x11_start --wm
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
x11_pids+=($!)
x11_wait_for test -s "$work/bus" || { echo "no session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
# The accessibility bus is started by the session bus on the first call; Qt joins it.
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Status.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null 2>&1 || true

reads_as() { /usr/bin/python3 "$here/atspi_check.py" "$app" "$1" "$2"; }

for lang in en ja; do
    mkdir -p "$work/$lang"
    printf 'first\r\nsecond\r\n' >"$work/$lang/data.txt"
    if [ $lang = en ]; then export LANG=en_US.UTF-8; else export LANG=ja_JP.UTF-8; fi
    (cd "$work/$lang" && exec "$murvel") &
    app=$!
    win=$(x11_window_of $app) || { echo "no window" >&2; exit 1; }
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    check "$lang: compact as read" reads_as compact $lang
    xdotool key --window "$win" alt+e
    check "$lang: the entry panel by Alt+E, as read" reads_as entry $lang
    xdotool key --window "$win" alt+t
    check "$lang: the settings panel by Alt+T, as read" reads_as settings $lang
    xdotool key --window "$win" alt+t
    check "$lang: closed again by Alt+T, as read" reads_as compact $lang
    kill $app
    wait $app 2>/dev/null
    app=
done
check_summary
