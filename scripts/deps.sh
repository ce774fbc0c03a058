#!/usr/bin/env bash
# Installs the Debian packages Murvel needs to build and test, when any is missing.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-cursor0
    fonts-ipafont-gothic
    xvfb xauth openbox xdotool xclip trayer x11-utils x11-apps imagemagick dbus-daemon dbus-bin
    icewm haskell-gtk-sni-tray-utils xfce4-panel xfconf
    desktop-file-utils appstream libglib2.0-bin bash-completion man-db
    clang libclang-rt-dev clang-format
    acl attr
)

bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
