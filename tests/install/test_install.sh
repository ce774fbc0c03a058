#!/usr/bin/env bash
# Validates the desktop entry and the metainfo, installs the build into a fresh prefix and checks
# that every installed file is where the desktop looks for it.
# Usage: test_install.sh SOURCE_DIR BUILD_DIR BINDIR DOCDIR LIBEXECDIR MANDIR DOC_FROM_WINDOW
# (the four folders relative to the prefix, DOC_FROM_WINDOW the documents' folder from the
# window program's, as the about box looks for the manual)
set -euo pipefail
src=$1 build=$2 bindir=$3 docdir=$4 libexecdir=$5 mandir=$6 doc_from_window=$7
id=io.github.murvel.Murvel
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

desktop-file-validate "$src/res/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$src/res/$id.metainfo.xml" || fail "appstreamcli validate"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

for f in "$bindir/murvel" \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    "$docdir/manual.html" \
    "$docdir/copyright" \
    "$docdir/README.md" \
    "$libexecdir/murvel/murvel-window" \
    "$mandir/man1/murvel.1.gz" \
    "share/bash-completion/completions/murvel"; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/$bindir/murvel" ] || fail "$bindir/murvel is not executable"
# A plain install strips the program, as a package does.
if [ -f "$prefix/$bindir/murvel" ] && readelf -S "$prefix/$bindir/murvel" | grep -q '\.debug_'; then
    fail "the installed program keeps its debug sections"
fi
# The about box finds the manual from the window program's folder, whatever the prefix.
[ -f "$prefix/$libexecdir/murvel/$doc_from_window/manual.html" ] ||
    fail "no manual at $libexecdir/murvel/$doc_from_window"

# The installed murvel finds the installed window program from its own place, in any prefix.
if [ -x "$prefix/$bindir/murvel" ]; then
    "$prefix/$bindir/murvel" --version | grep -q '^murvel ' || fail "murvel --version"
    mkdir "$prefix/queue"
    QT_QPA_PLATFORM=offscreen "$prefix/$bindir/murvel" --dir "$prefix/queue" 2>/dev/null &
    pid=$!
    window="$prefix/$libexecdir/murvel/murvel-window"
    for _ in $(seq 200); do [ "$(readlink /proc/$pid/exe)" = "$window" ] && break; sleep 0.05; done
    [ "$(readlink /proc/$pid/exe)" = "$window" ] || fail "murvel did not hand over to $window"
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null || true
fi
man -l "$prefix/$mandir/man1/murvel.1.gz" 2>&1 >/dev/null | grep . && fail "man reports problems in murvel.1"

# Each size folder holds an image of its own size.
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || {
        fail "no ${size}x${size} icon"
        continue
    }
    got=$(identify -format '%wx%h' "$png")
    [ "$got" = "${size}x${size}" ] || fail "$png is $got"
done

# The entry starts the installed program and names the installed icon; the metainfo names the entry.
desktop="$prefix/share/applications/$id.desktop"
if [ -f "$desktop" ]; then
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$prefix/$bindir/$exec_name" ] || fail "Exec=$exec_name is not in $bindir"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not installed"
fi
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed and validated"
