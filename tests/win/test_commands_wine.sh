#!/usr/bin/env bash
# murvel.exe's commands under Wine, started from cmd as a user does: the statuses, what reaches
# the files (ANSI code page bytes, CR LF) and what reaches the caller's pipe, file or console,
# input from a pipe, --dir, and two command loops sharing one folder through its lock.
# Usage: test_commands_wine.sh WINE_RUN PREFIX MURVEL_EXE
set -uo pipefail
wine_run=$(realpath "$1")
prefix=$2
exe=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../app/x11_session.sh" # check and check_summary; no X server is started

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/q" "$work/other"
cp "$exe" "$work/q/murvel.exe"
cp "$exe" "$work/other/murvel.exe"

# run_in FOLDER CMDLINE...: runs the line in cmd /c in FOLDER; its output in $work/out, its error
# output in $work/err, its status in $status.
run_in() {
    local folder=$1
    shift
    (cd "$work/$folder" && bash "$wine_run" "$prefix" cmd /c "$@") >"$work/out" 2>"$work/err" </dev/null
    status=$?
}
bytes() { od -An -c "$1" | tr -s ' \n' ' '; }
sjis=$'\x93\xfa\x96\x7b\x8c\xea' # 日本語 in code page 932

run_in q murvel.exe add x
check "add x exits 0, not $status: $(cat "$work/err")" test $status = 0
check "the task is in data.txt" test "$(bytes "$work/q/data.txt")" = "$(printf 'x\r\n' | od -An -c | tr -s ' \n' ' ')"

# The argument arrives as UTF-8 from here, as 日本語 to Windows, and is stored in code page 932.
run_in q murvel.exe add "日本語" "two words"
check "add of two tasks exits 0, not $status" test $status = 0
check "stored as code page 932 bytes with CR LF" \
    test "$(bytes "$work/q/data.txt")" = "$(printf 'x\r\n%s\r\ntwo words\r\n' "$sjis" | od -An -c | tr -s ' \n' ' ')"

# A table of commands: the command line, its status, the exact output (CR LF as Windows writes).
while IFS='|' read -r line expected_status expected_out; do
    run_in q $line
    got=$(od -An -c "$work/out" | tr -s ' \n' ' ')
    want=$(printf "$expected_out" | od -An -c | tr -s ' \n' ' ')
    check "'$line' exits $expected_status, not $status ($(head -c 200 "$work/err"))" test "$status" = "$expected_status"
    check "'$line' prints '$expected_out', not '$(cat "$work/out")'" test "$got" = "$want"
done <<CASES
murvel.exe list|0|* 1 x\r\n  2 $sjis\r\n  3 two words\r\n
murvel.exe list --plain|0|x\r\n$sjis\r\ntwo words\r\n
murvel.exe --plain list|0|x\r\n$sjis\r\ntwo words\r\n
murvel.exe done 9|1|
murvel.exe --frob|2|
murvel.exe list extra|2|
murvel.exe -V|0|murvel 1.0.0\r\n
murvel.exe done 3|0|two words\r\n
murvel.exe next|0|$sjis\r\n
murvel.exe done|0|$sjis\r\n
CASES
check "the data left: x alone" test "$(tr -d '\r' <"$work/q/data.txt")" = x
check "two log lines" test "$(wc -l <"$work/q/log.txt")" = 2

run_in q murvel.exe --frob
check "a usage error is two lines on the error output: $(cat "$work/err")" \
    test "$(tr -d '\r' <"$work/err")" = "murvel: unrecognized option '--frob'
Try 'murvel --help' for more information."

# Output redirected by cmd into a file, and into a device that takes nothing.
run_in q 'murvel.exe list > listed.txt'
check "list into a file" test "$(bytes "$work/q/listed.txt")" = "$(printf '* 1 x\r\n' | od -An -c | tr -s ' \n' ' ')"
run_in q 'murvel.exe list > Z:\dev\full'
check "a full output is status 2, not $status" test $status = 2
check "with the reason: $(cat "$work/err")" grep -q "write error on standard output" "$work/err"

# Tasks from a pipe, one per line.
(cd "$work/q" && printf 'p\r\nq\r\n' | bash "$wine_run" "$prefix" cmd /c murvel.exe add -) >/dev/null 2>&1
check "add - reads the pipe" test "$(tr -d '\r' <"$work/q/data.txt" | paste -sd, -)" = "x,p,q"

# --dir in both spellings, from another folder.
dir=$(bash "$wine_run" "$prefix" winepath -w "$work/q" 2>/dev/null | tr -d '\r')
run_in other murvel.exe --dir "$dir" add sep
run_in other murvel.exe add joined "--dir=$dir"
check "--dir DIR and --dir=DIR reach the folder" test "$(tr -d '\r' <"$work/q/data.txt" | paste -sd, -)" = "x,p,q,sep,joined"
check "nothing in the working folder" test ! -e "$work/other/data.txt"

# Started from a console (a terminal, no redirection): the output reaches that console.
console=$(cd "$work/q" && script -qc "bash '$wine_run' '$prefix' cmd /c murvel.exe list --plain" /dev/null 2>&1 | tr -d '\r')
check "list reaches the console: '$console'" grep -q '^joined' <<<"$console"

# A file that cannot be written: status 2 and the system's reason, legible on the console too.
mkdir "$work/ro"
printf 'kept\r\n' >"$work/ro/data.txt"
chmod a-w "$work/ro/data.txt"
cp "$exe" "$work/ro/murvel.exe"
run_in ro murvel.exe add more
check "a refused write is status 2, not $status" test $status = 2
check "the list is kept" test "$(tr -d '\r' <"$work/ro/data.txt")" = kept
console=$(cd "$work/ro" && script -qc "bash '$wine_run' '$prefix' cmd /c murvel.exe add more" /dev/null 2>&1 |
    sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r')
check "the reason reaches the console as characters: '$console'" grep -q 'cannot write .*data.txt: アクセスが拒否されました' <<<"$console"

# Two loops of commands on one folder at once: the lock orders them, nothing is lost.
printf '' >"$work/q/data.txt"
loop() { local i; for i in 1 2 3 4 5 6; do in_loop "$1$i"; done; }
in_loop() { (cd "$work/q" && bash "$wine_run" "$prefix" cmd /c murvel.exe add "$1") >/dev/null 2>&1 || echo "$1" >>"$work/lost"; }
loop a &
loop b
wait
check "no add failed: $(cat "$work/lost" 2>/dev/null)" test ! -e "$work/lost"
check "all twelve tasks are there" test "$(tr -d '\r' <"$work/q/data.txt" | sort | paste -sd, -)" = "a1,a2,a3,a4,a5,a6,b1,b2,b3,b4,b5,b6"

check_summary
