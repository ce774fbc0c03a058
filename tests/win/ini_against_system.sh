#!/usr/bin/env bash
# pamo.ini through the system's own profile functions (ProfileProbe, under Wine) and through
# Murvel's reader and writer (settings_probe, for Windows under Wine and, when given, for
# Linux), on a table of odd files. Prints what each read and wrote, and fails when a read
# differs, or a written file differs in a case the README's table does not list.
# Usage: ini_against_system.sh WINE_RUN PREFIX ProfileProbe.exe settings_probe.exe [settings_probe]
set -euo pipefail
wine_run=$1 prefix=$2 system=$3 murvel_win=$4 murvel_linux=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, then the file's bytes as printf takes them ("-" for no file at all).
cases=(
    missing -
    empty ''
    plain '[SYSTEM]\r\nTransparent=100\r\nColor_R=1\r\nColor_G=2\r\nColor_B=3\r\nLeft=4\r\nTop=5\r\nSquare=1\r\n'
    cr_only '[SYSTEM]\rTransparent=100\rColor_R=10\r'
    lf_only '[SYSTEM]\nTransparent=100\nLeft=5\n'
    mixed_ends '[SYSTEM]\r\nTransparent=100\nColor_R=10\rLeft=7\r\n'
    ctrl_z_in_value '[SYSTEM]\r\nTransparent=1\x1a00\r\nColor_R=10\r\n'
    ctrl_z_at_end '[SYSTEM]\r\nTransparent=100\r\n\x1a'
    bare_key '[SYSTEM]\r\nTransparent\r\nColor_R=10\r\n'
    utf8_bom '\xef\xbb\xbf[SYSTEM]\r\nTransparent=100\r\n'
    blank_lines '\r\n\r\n[SYSTEM]\r\n\r\nTransparent=100\r\n\r\n\r\n[Other]\r\nx=1\r\n'
    duplicate_sections '[SYSTEM]\r\nTransparent=100\r\n[Other]\r\na=1\r\n[SYSTEM]\r\nColor_R=10\r\n'
    duplicate_keys '[SYSTEM]\r\nLeft=1\r\nLeft=2\r\n'
    no_last_line_end '[SYSTEM]\r\nTransparent=100'
    blanks_around '  [ system ]  \r\n  transparent  =  100  \r\n'
    comments '; note\r\n[SYSTEM]\r\n;Transparent=1\r\nTransparent=100\r\n'
    number_and_text '[SYSTEM]\r\nLeft=12abc\r\nTop=-5\r\nSquare= +3\r\n'
    open_section '[SYSTEM\r\nLeft=3\r\n'
    quoted '[SYSTEM]\r\nLeft="7"\r\n'
    empty_value '[SYSTEM]\r\nLeft=\r\n'
    other_section_only '[Other]\r\nLeft=9\r\n'
    section_last_no_end '[Other]\r\na=1\r\n[SYSTEM]'
    ctrl_z_line '[SYSTEM]\r\nSquare=1\r\n\x1a[SYSTEM]\r\nTop=9\r\n'
    bare_then_value '[SYSTEM]\r\nLeft\r\nLeft=4\r\n'
    cr_lf_lf '[SYSTEM]\r\r\nLeft=4\r\n\r\n'
    lf_changed '[SYSTEM]\nLeft=4\nTop=5\n'
)

winpath() { printf 'Z:%s' "${1//\//\\}"; }
shown() { [ -f "$1" ] && sed -n l "$1" | tr -d '\n' || echo '(no file)'; }

# Runs one reader or writer on a copy of the case in a folder of its own.
run() { # kind name bytes
    local kind=$1 name=$2 bytes=$3 dir="$work/$2/$1"
    mkdir -p "$dir"
    [ "$bytes" = - ] || printf "$bytes" >"$dir/pamo.ini"
    case $kind in
    system)
        bash "$wine_run" "$prefix" "$system" read "$(winpath "$dir/pamo.ini")" | tr -d '\r' >"$dir/read"
        bash "$wine_run" "$prefix" "$system" write "$(winpath "$dir/pamo.ini")"
        ;;
    windows)
        bash "$wine_run" "$prefix" "$murvel_win" read "$(winpath "$dir")" | tr -d '\r' >"$dir/read" || true
        bash "$wine_run" "$prefix" "$murvel_win" write "$(winpath "$dir")"
        ;;
    linux)
        "$murvel_linux" read "$dir" >"$dir/read" || true
        "$murvel_linux" write "$dir"
        ;;
    esac
}

# The cases whose written file differs, each for a reason the README's table gives: Wine
# writes the whole file anew in its own form, Murvel changes only the lines it must.
written_differs=(cr_only lf_only lf_changed mixed_ends cr_lf_lf ctrl_z_at_end ctrl_z_line
    blank_lines blanks_around number_and_text)

kinds=(windows)
[ -n "$murvel_linux" ] && kinds+=(linux)
failed=0
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    name=${cases[i]} bytes=${cases[i + 1]}
    run system "$name" "$bytes"
    for kind in "${kinds[@]}"; do
        run "$kind" "$name" "$bytes"
        sys="$work/$name/system" own="$work/$name/$kind"
        read_same=yes written_same=yes
        cmp -s "$sys/read" "$own/read" || read_same=no
        cmp -s "$sys/pamo.ini" "$own/pamo.ini" || written_same=no
        printf '%-20s %-8s read %-3s written %-3s\n' "$name" "$kind" "$read_same" "$written_same"
        if [ "$read_same" = no ]; then
            diff "$sys/read" "$own/read" | sed 's/^/    /' || true
        fi
        if [ "$written_same" = no ]; then
            printf '    system: %s\n    murvel: %s\n' "$(shown "$sys/pamo.ini")" "$(shown "$own/pamo.ini")"
        fi
        # What is read is the same everywhere; what is written differs only where listed.
        [ "$read_same" = yes ] || failed=1
        if [ "$written_same" = no ] && [[ " ${written_differs[*]} " != *" $name "* ]]; then
            failed=1
        fi
    done
done
exit $failed
