#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix, creating the prefix on first use.
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
# WINE_LANG, when set, is the locale Wine runs in (ja_JP.UTF-8 gives code page 932).
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine64 || command -v wine)
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    # Tests start in parallel: one of them makes the prefix, the others wait for it.
    (
        flock 9
        [ -f "$prefix/system.reg" ] || DISPLAY= "$wine" wineboot -i >/dev/null 2>&1
        wineserver -w 2>/dev/null || true
    ) 9>"$prefix.lock"
fi
if [ -n "${WINE_LANG:-}" ]; then
    export LANG=$WINE_LANG LC_ALL=$WINE_LANG
fi
exec "$wine" "$@"
