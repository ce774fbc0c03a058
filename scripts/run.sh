#!/usr/bin/env bash
# Builds Murvel and starts it in the current folder, where it keeps its three files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target murvel
exec "$root/build/src/app/murvel"
