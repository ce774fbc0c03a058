#!/usr/bin/env bash
# Builds Murvel and starts it in the current folder, where it keeps its three files.
# Installs only what building and running need; scripts/test.sh installs the test tools.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" run
# A build folder of its own, warnings not errors: a new compiler's warning must not keep a user
# from starting the program, and scripts/test.sh's build (warnings as errors) is left alone. No
# tests, so that GoogleTest is not needed.
build="$root/build-run"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURVEL_WERROR=OFF \
    -DMURVEL_BUILD_TESTS=OFF -DMURVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target murvel
exec "$build/src/app/murvel"
