#!/usr/bin/env bash
# The commands next to a running window in the same folder: a loop of `murvel add` and
# `murvel done` while the window adds tasks of its own. Nothing may be lost or come back.
# Usage: test_cli_x11.sh PATH_TO_MURVEL
set -uo pipefail
murvel=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11_session.sh"

work=$(mktemp -d)
trap 'kill $app $loop 2>/dev/null; x11_cleanup; rm -rf "$work"' EXIT
app= loop=
printf 'first\r\n' >"$work/data.txt"

x11_start --wm || exit 1
(cd "$work" && exec "$murvel") &
app=$!
win=$(x11_window_of $app) || { echo "FAIL: no window appeared" >&2; exit 1; }
xdotool mousemove --window "$win" 412 60 click 1 # the entry panel, its box focused

(
    for i in $(seq 40); do
        "$murvel" --dir "$work" add "cli $i" || echo "add $i: status $?" >>"$work/errors"
        if [ $((i % 3)) -eq 0 ]; then
            "$murvel" --dir "$work" done >/dev/null || echo "done $i: status $?" >>"$work/errors"
        fi
    done
) &
loop=$!
for j in $(seq 15); do
    xdotool type --delay 5 "win $j"
    xdotool key Return
done
wait $loop
loop=

# The window's own tasks have all gone through its Add once the count shows them.
expected=$((1 + 40 + 15 - 40 / 3))
shown() { test "$("$murvel" --dir "$work" list | wc -l)" -eq "$expected"; }
check "the list ends with $expected tasks" x11_wait_for shown
check "no command failed: $(cat "$work/errors" 2>/dev/null)" test ! -e "$work/errors"

tasks=$(tr -d '\r' <"$work/data.txt")
finished=$(sed -n 's/^.* \*\*\* //p' "$work/log.txt" | tr -d '\r')
everything=$(printf '%s\n%s\n' "$tasks" "$finished" | sort)
wanted=$( (echo first; for i in $(seq 40); do echo "cli $i"; done; for j in $(seq 15); do echo "win $j"; done) | sort)
check "every task is in the list or the log, once" test "$everything" = "$wanted"
revived=$(comm -12 <(echo "$tasks" | sort) <(echo "$finished" | sort))
check "no finished task came back: $revived" test -z "$revived"

xdotool key Escape
check "the window ends" x11_wait_for sh -c "! kill -0 $app 2>/dev/null"
check_summary
