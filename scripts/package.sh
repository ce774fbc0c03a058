#!/usr/bin/env bash
# Builds Murvel for release with Debian's hardening flags and makes its Debian package with
# CPack, then checks it with lintian. The package is left in build-package/.
# Usage: bash scripts/package.sh [extra cmake options]   (JOBS=N: build jobs, default all cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" run
bash "$root/scripts/install-packages.sh" dpkg-dev lintian
build="$root/build-package"
# Every hardening feature Debian has, immediate binding too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Given as cache settings, so that a build folder made before takes them too.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DMURVEL_BUILD_TESTS=OFF -DMURVEL_BUILD_BENCH=OFF "$@"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)
deb=$(ls -t "$build"/murvel_*.deb | head -1)
lintian --fail-on error "$deb"
echo "$deb"
