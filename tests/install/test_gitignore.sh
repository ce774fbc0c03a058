#!/usr/bin/env bash
# The files Murvel writes into the folder it runs in (scripts/run.sh starts it in the clone) and
# the build folders the scripts make are ignored by git, and the sources are not.
# Usage: test_gitignore.sh SOURCE_DIR
set -euo pipefail
src=$1
if ! git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
    echo "SKIP: $src is not a git checkout"
    exit 0
fi
failures=0
for f in data.txt data.txt.bak log.txt pamo.ini murvel.lock .data.txt.k3j9a0qz \
    build/CMakeCache.txt build-run/src/app/murvel build-package/murvel_1.0.0_amd64.deb \
    build-windows/murvel.exe build-art/x Testing/Temporary/LastTest.log; do
    git -C "$src" check-ignore -q --no-index "$f" || {
        echo "FAIL: git does not ignore $f" >&2
        failures=$((failures + 1))
    }
done
for f in README.md LICENSE res/murvel.svg res/murvel-256.png scripts/run.sh tests/data/data_gaps.txt \
    src/queue/TaskQueue.cpp; do
    if git -C "$src" check-ignore -q --no-index "$f"; then
        echo "FAIL: git ignores $f" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "git ignores what the program and the scripts leave"
