#!/usr/bin/env bash
# Builds Murvel and runs every test. Usage: bash scripts/test.sh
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
