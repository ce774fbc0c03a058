#!/usr/bin/env bash
# The real window read over AT-SPI, as a screen reader reads it, in both languages: every
# control named, the arrows buttons, the controls of closed panels hidden. Then every command
# with the keyboard alone: the panels, Add, Del, and the tray's menu by Shift+F10 and the Menu
# key from inside a box. Starts its own X server and a session bus with the accessibility bus.
set -uo pipefail
murvel=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"
work=$(mktemp -d)
app=
trap 'kill $app 2>/dev/null; x11_cleanup; rm -rf "$work"' EXIT

x11_start --wm || exit 1
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
x11_pids+=($!)
x11_wait_for test -s "$work/bus" || { echo "no session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
# The accessibility bus is started by the session bus on the first call; Qt joins it.
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Status.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null 2>&1 || true

# The desktop's default handler: a stand-in that notes what it was given.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

reads_as() { /usr/bin/python3 "$here/atspi_check.py" "$app" "$1" "$2"; }

for lang in en ja; do
    mkdir -p "$work/$lang"
    printf 'first\r\nsecond\r\n' >"$work/$lang/data.txt"
    if [ $lang = en ]; then export LANG=en_US.UTF-8; else export LANG=ja_JP.UTF-8; fi
    (cd "$work/$lang" && exec "$murvel") &
    app=$!
    win=$(x11_window_of $app) || { echo "no window" >&2; exit 1; }
    check "$lang: compact as read" reads_as compact $lang
    xdotool key --window "$win" alt+e
    check "$lang: the entry panel by Alt+E, as read" reads_as entry $lang
    xdotool key --window "$win" alt+t
    check "$lang: the settings panel by Alt+T, as read" reads_as settings $lang
    xdotool key --window "$win" alt+t
    check "$lang: closed again by Alt+T, as read" reads_as compact $lang
    kill $app
    wait $app 2>/dev/null
done

# Every command from the keyboard alone, in English. Without the accessibility bus: the
# default handler is then the desktop's plain one.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-bus" LANG=en_US.UTF-8
mkdir -p "$work/keys"
data=$work/keys/data.txt
printf 'first\r\nsecond\r\n' >"$data"
(cd "$work/keys" && exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "no window" >&2; exit 1; }
before=$(xdotool search --onlyvisible --pid $app | sort)
menu_open() { [ "$(xdotool search --onlyvisible --pid $app | sort)" != "$before" ]; }
menu_closed() { ! menu_open; }
xdotool key --window "$win" alt+e # the focus goes to the new-task box
xdotool type --window "$win" --delay 20 "typed"
xdotool key --window "$win" Return
check "Enter adds from the box" x11_wait_for grep -q '^typed' "$data"
xdotool key --window "$win" alt+d
check "Alt+D finishes the current task" x11_wait_for sh -c "! grep -q '^first' '$data'"
xdotool key --window "$win" shift+F10
check "Shift+F10 in the box opens the menu" x11_wait_for menu_open
xdotool key Escape
check "Escape closes it" x11_wait_for menu_closed
xdotool key --window "$win" Menu
check "the Menu key opens it" x11_wait_for menu_open
xdotool key Down Down Return # the list
check "its second item opens the task list" x11_wait_for grep -qsx "file://$data" "$work/opened"
xdotool key --window "$win" shift+F10
x11_wait_for menu_open
xdotool key Up Return # the last item ends the run
check "its last item ends the run" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
check_summary
