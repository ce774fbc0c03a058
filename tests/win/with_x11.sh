#!/usr/bin/env bash
# Runs a Windows test program under Wine in a private X server (windows need a display).
# Usage: with_x11.sh WINE_RUN PREFIX PROGRAM [ARGS...]
set -uo pipefail
wine_run=$1
prefix=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../app/x11_session.sh"
stop() {
    # Wine's desktop lives on this X server: it must not outlast it.
    WINEPREFIX=$prefix wineserver -k 2>/dev/null
    x11_cleanup
}
trap stop EXIT
# A desktop made by a program without a display (the other suites) cannot show windows: wait
# until the prefix's server, and its desktop, are gone.
WINEPREFIX=$prefix wineserver -w 2>/dev/null
x11_start || exit 1
"$wine_run" "$prefix" "$@"
