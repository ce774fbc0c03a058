#!/usr/bin/env bash
# Runs the ReadOnlyFolderWin tests on folders nothing can be created in: a tmpfs remounted
# read-only as root (who passes over permission bits), folders without write permission else.
# Usage: read_only_folder_win.sh WINE_RUN PREFIX TEST_PROGRAM
set -euo pipefail
wine_run=$1 prefix=$2 program=$3
root=$(mktemp -d /tmp/murvel-read-only.XXXXXX)
mounted=
cleanup() {
    if [ -n "$mounted" ]; then umount -l "$root"; fi
    chmod -R u+w "$root" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
if [ "$(id -u)" -eq 0 ]; then
    if ! mount -t tmpfs -o size=1m,mode=0755 tmpfs "$root" 2>/dev/null; then
        echo "cannot mount a tmpfs here" >&2
        exit 77
    fi
    mounted=1
fi
for name in bare locked; do
    mkdir "$root/$name"
    printf 'one\r\ntwo\r\n' >"$root/$name/data.txt"
done
: >"$root/locked/murvel.lock"
if [ -n "$mounted" ]; then
    mount -o remount,ro "$root"
else
    chmod 0555 "$root/bare" "$root/locked"
fi
# Wine's drive Z: is the root of the file system.
out=$(MURVEL_READ_ONLY_FOLDER="Z:${root//\//\\}" bash "$wine_run" "$prefix" "$program" \
    --gtest_filter='ReadOnlyFolderWin.*' 2>&1) || {
    echo "$out"
    exit 1
}
echo "$out"
# Both tests ran, none skipped.
grep -q '^\[  PASSED  \] 2 tests' <<<"$out"
! grep -q '^\[  SKIPPED \]' <<<"$out"
