#!/usr/bin/env bash
# Builds Murvel with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole test
# suite under them. Usage: bash scripts/sanitize.sh [extra cmake options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

build="$root/build-asan"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMURVEL_SANITIZE=ON -DMURVEL_BUILD_GUI=ON "$@"
cmake --build "$build" -j "$jobs"

# Leaks in the system's Qt, fontconfig and graphics libraries are theirs; none of ours is
# suppressed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
ctest --test-dir "$build" --output-on-failure -j "$jobs"
