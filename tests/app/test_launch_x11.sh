#!/usr/bin/env bash
# Where the window opens: started from the desktop menu (the installed entry, launched as a menu
# launches it, from the home folder) it keeps its files in the per-user folder and writes nothing
# into the home folder itself; `murvel --dir D` opens it on D wherever it was started.
# Usage: test_launch_x11.sh PATH_TO_MURVEL PATH_TO_DESKTOP_ENTRY
set -uo pipefail
[ -n "${MURVEL_TRACE:-}" ] && set -x
murvel=$(realpath "$1")
entry=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

base=$(mktemp -d)
app=
trap 'kill $app 2>/dev/null; x11_cleanup; rm -rf "$base"' EXIT
export HOME="$base/home"
mkdir -p "$HOME" "$base/elsewhere" "$base/chosen"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
# The menu finds murvel on PATH, as an installed one is.
mkdir "$base/bin"
ln -s "$murvel" "$base/bin/murvel"
ln -s "$(dirname "$murvel")/murvel-window" "$base/bin/murvel-window"
export PATH="$base/bin:$PATH"

add_task() { # add_task WINDOW TEXT: through the entry panel
    xdotool mousemove --window "$1" 412 60 click 1
    x11_wait_for height_is "$1" 115
    xdotool type --delay 10 "$2"
    xdotool key Return
}
height_is() { set -- $(x11_geometry "$1") "$2"; [ "$4" = "$5" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
lines() { tr -d '\r' <"$1" 2>/dev/null | paste -sd, -; }
cwd_of() { readlink "/proc/$1/cwd"; }
# window_pid: the pid of the one murvel window on the screen.
window_pid() {
    local w
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q UTILITY || continue
        xprop -id "$w" _NET_WM_PID | sed -n 's/.* = //p'
        return 0
    done
    return 1
}

x11_start --wm || exit 1

# The menu's way: the entry's Exec, started by GLib from the home folder.
check "the entry is valid" desktop-file-validate "$entry"
(cd "$HOME" && gio launch "$entry") 2>"$base/gio.err"
app=$(x11_wait_for window_pid >/dev/null && window_pid)
check "the menu launch shows the window" test -n "$app"
user="$HOME/.local/share/murvel"
if [ -n "$app" ]; then
    check "it runs in the user folder: $(cwd_of "$app")" test "$(cwd_of "$app")" = "$user"
    check "the user folder is private" test "$(stat -c %a "$user")" = 700
    win=$(x11_window_of "$app")
    add_task "$win" "from the menu"
    has_task() { test "$(lines "$user/data.txt")" = "from the menu"; }
    check "Add writes into the user folder" x11_wait_for has_task
    # A command on the same folder from the terminal finishes it: the log goes there too.
    check "the command line reaches the same files" test "$(murvel --user-folder done)" = "from the menu"
    xdotool mousemove --window "$win" 100 69 key Escape
    x11_wait_for gone "$app"
fi
check "log.txt in the user folder" test -s "$user/log.txt"
stray=$(find "$HOME" -mindepth 1 -maxdepth 1 ! -name .local ! -name .cache ! -name .config -printf '%f ')
check "nothing written into the home folder itself: '$stray'" test -z "$stray"

# A user folder that cannot be made: the menu launch has no terminal, so a box says why.
export HOME="$base/home2"
mkdir -p "$HOME"
printf 'a file where the folder goes' >"$HOME/.local"
(cd "$HOME" && gio launch "$entry") 2>>"$base/gio.err"
box() { xdotool search --onlyvisible --name '^Murvel$' 2>/dev/null | head -n1; }
box_shown() { test -n "$(box)"; }
box_gone() { test -z "$(box)"; }
check "a box tells why the window cannot start" x11_wait_for box_shown
b=$(box)
if [ -n "$b" ]; then
    check "it is a dialog" sh -c "xprop -id $b _NET_WM_WINDOW_TYPE | grep -q DIALOG"
    xdotool windowactivate --sync "$b" key Return
    check "the box closes" x11_wait_for box_gone
fi
check "nothing else was written" test "$(cat "$HOME/.local")" = "a file where the folder goes"
export HOME="$base/home"

# --dir, in both spellings, from another working directory.
for spelling in separate joined; do
    if [ $spelling = separate ]; then
        (cd "$base/elsewhere" && exec "$murvel" --dir "$base/chosen") &
    else
        (cd "$base/elsewhere" && exec "$murvel" --dir="$base/chosen") &
    fi
    app=$!
    win=$(x11_window_of $app) || { echo "FAIL: no window for --dir ($spelling)" >&2; exit 1; }
    check "--dir ($spelling): runs in the chosen folder" test "$(cwd_of "$app")" = "$base/chosen"
    add_task "$win" "$spelling"
    check "--dir ($spelling): Add writes there" x11_wait_for grep -q "^$spelling" "$base/chosen/data.txt"
    xdotool mousemove --window "$win" 100 69 key Escape
    x11_wait_for gone "$app"
done
check "nothing in the working directory" test -z "$(ls -A "$base/elsewhere")"

# A folder that is not there, from a terminal: one line there and status 2, no window.
script -qec "'$murvel' --dir '$base/missing'" /dev/null >"$base/err" 2>&1
status=$?
check "a missing folder is status 2, not $status" test $status = 2
check "with one line: $(cat "$base/err")" test "$(wc -l <"$base/err")" = 1
check "and no folder made" test ! -e "$base/missing"

check_summary
