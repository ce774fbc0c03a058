#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix, creating the prefix on first use.
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
# WINE_LANG is the locale Wine runs in: ja_JP.UTF-8 (code page 932) unless set. The locale is
# generated when missing and the script may (root).
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine64 || command -v wine)
lang=${WINE_LANG-ja_JP.UTF-8}

has_locale() { locale -a 2>/dev/null | grep -qix "$(sed 's/UTF-8/utf8/I' <<<"$1")"; }

# The prefix is made in the locale it runs in: Wine rewrites the font substitutes whenever the
# code page changes, which would drop the Japanese faces set below at the first run.
if [ -n "$lang" ]; then
    export LANG=$lang LC_ALL=$lang
fi
# Set when the Japanese faces are in; a prefix made before that gets them on its next run.
faces="$prefix/.japanese-faces"
if [ ! -f "$faces" ] || { [ -n "$lang" ] && ! has_locale "$lang"; }; then
    mkdir -p "$(dirname "$prefix")"
    # Tests start in parallel: one of them makes the prefix, the others wait for it.
    (
        flock 9
        if [ -n "$lang" ] && ! has_locale "$lang" && [ "$(id -u)" -eq 0 ]; then
            localedef -i "${lang%%.*}" -f UTF-8 "$lang" || true
        fi
        [ -f "$prefix/system.reg" ] || DISPLAY= "$wine" wineboot -i >/dev/null 2>&1
        if [ ! -f "$faces" ]; then
            # The Japanese faces the program asks for, and Japanese glyphs behind the faces of
            # menus and message boxes, from the IPA fonts of the build machine.
            key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
            for face in 'ＭＳ Ｐゴシック' 'ＭＳ ゴシック' 'MS UI Gothic' 'MS Shell Dlg' 'MS Shell Dlg 2'; do
                DISPLAY= "$wine" reg add "$key\\FontSubstitutes" /v "$face" /d IPAPGothic /f \
                    >/dev/null 2>&1
            done
            for face in Tahoma 'Microsoft Sans Serif' 'Segoe UI'; do
                DISPLAY= "$wine" reg add "$key\\FontLink\\SystemLink" /v "$face" /t REG_MULTI_SZ \
                    /d 'ipagp.ttf,IPAPGothic' /f >/dev/null 2>&1
            done
            touch "$faces"
        fi
        wineserver -w 2>/dev/null || true
    ) 9>"$prefix.lock"
fi
exec "$wine" "$@"
