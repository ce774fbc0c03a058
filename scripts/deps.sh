#!/usr/bin/env bash
# Installs the Debian packages Murvel needs to build and test, when any is missing.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-cursor0
    fonts-ipafont-gothic
    xvfb xauth openbox xdotool trayer x11-utils x11-apps imagemagick dbus-daemon dbus-bin
    icewm haskell-gtk-sni-tray-utils xfce4-panel xfconf
    desktop-file-utils appstream
    clang libclang-rt-dev clang-format
    acl attr
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "Missing packages and neither root nor sudo: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
