#!/usr/bin/env bash
# Runs a Windows test program under Wine in a private X server (windows need a display).
# Usage: with_x11.sh WINE_RUN PREFIX PROGRAM [ARGS...]
set -uo pipefail
wine_run=$1
prefix=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../app/x11_session.sh"
trap x11_cleanup EXIT
x11_start || exit 1
"$wine_run" "$prefix" "$@"
