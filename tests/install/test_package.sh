#!/usr/bin/env bash
# Makes the Debian package from this build with CPack, checks it with lintian, installs it with
# dpkg -i into a scratch root (a dpkg database of its own, so this machine's is left alone),
# starts the installed program and checks that every file is where the system looks for it;
# then removes the package and checks that nothing of it is left.
# Usage: test_package.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
src=$1 build=$2 version=$3
id=io.github.murvel.Murvel
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
}
deb=$(ls "$work"/out/murvel_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || {
    echo "FAIL: cpack made no murvel_*.deb" >&2
    exit 1
}
echo "package: $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = murvel ] || fail "the package is not named murvel"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends does not name Qt's widgets"

# lintian: no errors; the warnings are listed for the record.
if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
        fail "lintian reports errors"
    grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /' || true
else
    fail "lintian is not installed (scripts/deps.sh installs it)"
fi

# A root of its own with an empty dpkg database.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg_root() {
    # The libraries it depends on are this machine's, not the scratch root's.
    dpkg --root="$root" --log=/dev/null --force-depends --force-not-root "$@"
}
dpkg_root -i "$deb" >"$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log" >&2
    fail "dpkg -i"
}
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' murvel 2>/dev/null)" = \
    "install ok installed" ] || fail "dpkg does not list murvel as installed"

usr="$root/usr"
exe="$usr/bin/murvel"
if [ -x "$exe" ]; then
    got=$("$exe" --version 2>&1) || fail "murvel --version exits $?"
    echo "$got" | grep -qx "murvel $version" || fail "murvel --version says: $got"
    file -L "$exe" | grep -q ', stripped' || fail "the installed program is not stripped: $(file -L "$exe")"
    readelf -S "$exe" | grep -q '\.debug_' && fail "the installed program keeps debug sections"
else
    fail "no /usr/bin/murvel"
fi

# Where the desktop looks: the menu entry, the software centre's metainfo, the icon theme.
[ -f "$usr/share/applications/$id.desktop" ] || fail "no desktop entry"
[ -f "$usr/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo"
[ -f "$usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ -f "$png" ]; then
        got=$(identify -format '%wx%h' "$png")
        [ "$got" = "${size}x${size}" ] || fail "$png is $got"
    else
        fail "no ${size}x${size} icon"
    fi
done
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$usr/share/applications/$id.desktop" 2>/dev/null)
[ -x "$usr/bin/$(basename "${exec_name:-none}")" ] || fail "the entry's Exec=$exec_name is not in /usr/bin"

# The documents, and the manual the about box opens from the program's folder.
for f in copyright changelog.gz README.md manual.html; do
    [ -f "$usr/share/doc/murvel/$f" ] || fail "no /usr/share/doc/murvel/$f"
done
grep -q '^License: MIT' "$usr/share/doc/murvel/copyright" 2>/dev/null || fail "copyright names no licence"

# man and bash-completion look here; the files come with the command line's own rules.
in_tree() { find "$src" -path "$src/build*" -prune -o -path "$src/.git" -prune -o "$@" -print | grep -q .; }
if in_tree -name 'murvel.1*'; then
    [ -f "$usr/share/man/man1/murvel.1.gz" ] || [ -f "$usr/share/man/man1/murvel.1" ] ||
        fail "no man page in /usr/share/man/man1"
    MANPATH="$usr/share/man" man -w murvel >/dev/null 2>&1 || ! command -v man >/dev/null ||
        fail "man does not find the page under /usr/share/man"
else
    echo "SKIP: no murvel.1 in the source tree yet, so the man page is not checked"
fi
if in_tree \( -ipath '*bash*complet*' -o -iname '*complet*.bash' -o -path '*/completions/murvel' \); then
    [ -f "$usr/share/bash-completion/completions/murvel" ] ||
        fail "no bash completion in /usr/share/bash-completion/completions/murvel"
else
    echo "SKIP: no bash completion in the source tree yet, so it is not checked"
fi

# Removing leaves no file of the package behind.
dpkg_root -r murvel >>"$work/dpkg.log" 2>&1 || fail "dpkg -r"
left=$( (find "$usr" -type f 2>/dev/null || true) | head -5)
[ -z "$left" ] || fail "left after dpkg -r: $left"

[ "$failures" -eq 0 ] || exit 1
echo "the package installs, runs and removes cleanly"
