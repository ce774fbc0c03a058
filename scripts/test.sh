#!/usr/bin/env bash
# Builds Murvel and runs every test: the suite, the Windows build's suites under Wine, the fuzz
# targets for a bounded time, and the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
# Usage: bash scripts/test.sh [--quick]   (--quick: only the unit and window tests, in seconds)
set -euo pipefail
quick=false
[ "${1:-}" = "--quick" ] && quick=true
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" test

# The committed .clang-format holds for every source file.
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror)
    echo "format: clean"
fi

jobs=$(nproc)
# Warnings are errors in every build this script makes: it is the developers' check and CI's.

build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURVEL_WERROR=ON \
    -DMURVEL_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"
if $quick; then
    ctest --test-dir "$build" --output-on-failure -j "$jobs" -L '^(unit|window)$'
    exit 0
fi
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The Windows build: cross-built with mingw-w64, its suites and murvel.exe itself under Wine.
bash "$root/scripts/build-windows.sh" -DMURVEL_WERROR=ON -DMURVEL_BUILD_TESTS=ON
# Wine's prefix made once, before the suites start in parallel.
bash "$root/scripts/wine-run.sh" "$root/build-windows/wineprefix" cmd /c exit
# Under parallel load Wine now and then fails to start a test program at all (it ends at once,
# with no output); a test is run a second time before it counts as failed, and one that fails
# twice fails.
ctest --test-dir "$root/build-windows" --output-on-failure -j "$jobs" --repeat until-pass:2
WINEPREFIX="$root/build-windows/wineprefix" wineserver -w 2>/dev/null || true

bash "$root/scripts/fuzz.sh" 30
bash "$root/scripts/sanitize.sh" -DMURVEL_WERROR=ON
