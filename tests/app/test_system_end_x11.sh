#!/usr/bin/env bash
# The real program in a folder whose name is Latin-1, not UTF-8: 一覧 and ログ hand the
# folder's own bytes to the default handler. And the end of the run chosen by the system
# (SIGTERM, SIGHUP, SIGINT, the X server going away) with a task that could not be saved: it
# is tried once more without a question, what is still lost is named on standard error, and
# the settings are not written.
# Usage: test_system_end_x11.sh PATH_TO_MURVEL
set -uo pipefail
murvel=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

base=$(mktemp -d)
app=
trap 'kill $app 2>/dev/null; x11_cleanup; rm -rf "$base"' EXIT
work="$base/caf"$'\xe9'
mkdir "$work" "$base/bin"
# The desktop's default handler: a stand-in that notes the bytes it was given.
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$base" >"$base/bin/xdg-open"
chmod +x "$base/bin/xdg-open"

lines() { tr -d '\r' <"$1" | paste -sd, -; }
height_is() { set -- $(x11_geometry "$1") "$2"; [ "$4" = "$5" ]; }
add_task() { # add_task WINDOW TEXT: through the entry panel, which is left open
    xdotool mousemove --window "$1" 412 60 click 1
    x11_wait_for height_is "$1" 115
    xdotool type --delay 10 "$2"
    xdotool key Return
}
menu_open() { [ "$(xdotool search --onlyvisible --pid $app | sort)" != "$before" ]; }
# url_bytes URL: the bytes a file URL names.
url_bytes() { local p=${1#file://}; printf '%b' "${p//%/\\x}"; }
start() { # start: the program in the folder, its standard error kept; sets app and win
    (cd "$work" && PATH="$base/bin:$PATH" exec "$murvel" 2>"$base/stderr") &
    app=$!
    win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; return 1; }
}
gone() { ! kill -0 $app 2>/dev/null; }

x11_start --wm || exit 1

# --- The folder's own bytes reach the default handler.
printf 'one\r\n' >"$work/data.txt"
start || exit 1
for item in 2 3; do # 一覧, ログ
    : >"$base/opened"
    before=$(xdotool search --onlyvisible --pid $app | sort)
    xdotool mousemove --window "$win" 100 69 click 3
    x11_wait_for menu_open
    [ $item = 2 ] && xdotool key Down Down Return || xdotool key Down Down Down Return
    x11_wait_for test -s "$base/opened"
    want="$work/data.txt"
    [ $item = 3 ] && want="$work/log.txt"
    got=$(url_bytes "$(head -n1 "$base/opened")")
    check "item $item hands the folder's bytes: $(head -n1 "$base/opened")" test "$got" = "$want"
done
xdotool key --window "$win" Escape
check "the window ends at Escape" x11_wait_for gone

# end_case HOW FIXED: a task that cannot be saved (data.txt leads into a folder that is not
# there), the obstacle taken away outside the watched folder when FIXED=1, then the run is
# ended the system's way.
end_case() {
    local how=$1 fixed=$2 task="kept at $1 $2" status
    rm -rf "$work"/* "$base/elsewhere"
    printf 'one\r\n' >"$work/data.txt"
    start || return 1
    rm "$work/data.txt"
    ln -s "$base/elsewhere/data.txt" "$work/data.txt"
    add_task "$win" "$task"
    check "$how: the add's failure is on standard error (running: $(kill -0 $app 2>&1 && echo yes))" \
        x11_wait_for grep -q data.txt "$base/stderr"
    # A write of the settings replaces the file: another inode, even with the same contents.
    local settings
    settings=$(stat -c %i "$work/pamo.ini")
    [ "$fixed" = 1 ] && { mkdir "$base/elsewhere"; printf 'one\r\n' >"$base/elsewhere/data.txt"; }
    case $how in
    x11) kill "${x11_pids[0]}" ;;
    *) kill -s "$how" $app ;;
    esac
    check "$how: the program ends without a question" x11_wait_for gone
    wait $app 2>/dev/null
    if [ "$fixed" = 1 ]; then
        check "$how: the task is saved at the end" test "$(lines "$base/elsewhere/data.txt")" = "one,$task"
        check "$how: nothing is named as lost: $(cat "$base/stderr")" \
            sh -c "! grep -q '保存できなかった' '$base/stderr'"
    else
        check "$how: standard error names the lost task: $(cat "$base/stderr")" \
            grep -q "保存できなかったタスク: $task\$" "$base/stderr"
    fi
    check "$how: the settings are not written" test "$(stat -c %i "$work/pamo.ini")" = "$settings"
}

for how in TERM HUP INT; do
    for fixed in 0 1; do end_case $how $fixed; done
done
# The X server goes away under the window (a logout); the last case, since it ends the server.
for fixed in 0 1; do
    x11_cleanup
    x11_start --wm || exit 1 # its server first in x11_pids
    end_case x11 $fixed
done

check_summary
