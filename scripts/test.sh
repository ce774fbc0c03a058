#!/usr/bin/env bash
# Builds Murvel and runs every test: the suite, the fuzz targets for a bounded time, and the
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer. Usage: bash scripts/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURVEL_WERROR=$werror \
    -DMURVEL_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

bash "$root/scripts/fuzz.sh" 30
bash "$root/scripts/sanitize.sh" -DMURVEL_WERROR=$werror
