#!/usr/bin/env bash
# The bash completion as bash runs it: commands, options (--plain only where list may follow),
# folders after --dir, and the task numbers of the folder the line names after done.
# Usage: test_completion.sh COMPLETION_FILE PATH_TO_MURVEL
set -uo pipefail
completion=$1
murvel=$(realpath "$2")
. /usr/share/bash-completion/bash_completion || { echo "FAIL: no bash-completion" >&2; exit 1; }
. "$completion"

base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
mkdir -p "$base/bin" "$base/q" "$base/q/sub" "$base/q/subtle"
ln -s "$murvel" "$base/bin/murvel"
export PATH="$base/bin:$PATH"
printf 'a\r\nb\r\nc\r\n' >"$base/q/data.txt"

# complete LINE: the completions bash offers at the end of LINE, sorted, on one line.
complete_line() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _murvel murvel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ' -
}

failures=0
while IFS='|' read -r line expected; do
    got=$(cd "$base" && complete_line "$line")
    [ "$got" = "$expected" ] || { echo "FAIL: '$line' gave '$got', not '$expected'" >&2; failures=$((failures + 1)); }
done <<'CASES'
murvel |add done help list next
murvel l|list
murvel --d|--dir=
murvel list --p|--plain
murvel --p|--plain
murvel add --p|
murvel --dir q/s|q/sub q/subtle
murvel --dir q done |1 2 3
murvel --dir=q done 2|2
murvel done |
murvel --dir q list |
CASES
[ $failures -eq 0 ] && echo "all completions as expected"
[ $failures -eq 0 ]
