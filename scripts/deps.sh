#!/usr/bin/env bash
# Installs the Debian packages Murvel needs, when any is missing.
# Usage: bash scripts/deps.sh [run|test|--list run|--list test]
#   run:  what building and running the program need (scripts/run.sh)
#   test: that and the tools of the test suite, the benchmarks and the package (the default)
#   --list: prints the packages of that set, one a line, and installs nothing
set -euo pipefail

# Building the program and running it: the compiler, CMake, Qt 6 with its X11 platform plugin's
# cursor library, XCB for the tray, and a Japanese font for the window's texts.
run_packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-cursor0
    fonts-ipafont-gothic
)
# The suite on top: GoogleTest and the benchmarks, the X servers, window managers and trays the
# window tests start, the sanitizers' and fuzzers' compiler, the formatter, and the tools that
# check the desktop files and the Debian package.
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox xdotool xclip trayer x11-utils x11-apps imagemagick dbus-daemon dbus-bin
    icewm haskell-gtk-sni-tray-utils xfce4-panel xfconf
    desktop-file-utils appstream lintian dpkg-dev binutils file libglib2.0-bin bash-completion
    man-db
    clang libclang-rt-dev clang-format
    acl attr
    syncthing curl jq iproute2
    qt6-translations-l10n at-spi2-core python3-pyatspi
)

list=false
if [ "${1:-}" = "--list" ]; then
    list=true
    shift
fi
case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: bash scripts/deps.sh [--list] [run|test]" >&2
    exit 2
    ;;
esac

if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
