#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix, creating the prefix on first use.
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
# WINE_LANG is the locale Wine runs in: ja_JP.UTF-8 (code page 932) unless set; the locale
# must exist (scripts/wine-setup.sh makes it).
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
# Japanese Windows by default (code page 932), the system the files come from.
lang=${WINE_LANG-ja_JP.UTF-8}
if [ -n "$lang" ]; then
    export LANG=$lang LC_ALL=$lang
fi
exec "$wine" "$@"
