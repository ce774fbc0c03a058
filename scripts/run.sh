#!/usr/bin/env bash
# Builds Murvel and starts it in the current folder, where it keeps its three files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
# A build folder of its own, warnings not errors: a new compiler's warning must not keep a user
# from starting the program, and scripts/test.sh's build (warnings as errors) is left alone.
build="$root/build-run"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURVEL_WERROR=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target murvel
exec "$build/src/app/murvel"
