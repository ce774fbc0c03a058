#!/usr/bin/env bash
# Draws the program's art anew into res/: the icon as SVG, as PNGs of every size the desktop
# looks for (16 to 256 px) and as .ico, and the about picture, all from res/tools/MakeArt.cpp
# and res/IconArt.cpp. The output is committed; run this after changing either file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" run
build="$root/build-art"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMURVEL_BUILD_TESTS=OFF \
    -DMURVEL_BUILD_BENCH=OFF -DMURVEL_BUILD_ART=ON >/dev/null
cmake --build "$build" -j 4 --target murvel_art
git -C "$root" status --short -- res
