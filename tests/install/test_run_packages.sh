#!/usr/bin/env bash
# Checks scripts/deps.sh's run set against what a build of the program really uses: every tool
# and library CMake finds for the program, and every shared library the built program and its
# X11 platform plugin load, belong to a package that installing the run set brings in; and that
# set brings in none of the test tools. Prints the set's size beyond Debian's required base.
# Usage: test_run_packages.sh SOURCE_DIR PROGRAM (the program as the suite built it)
set -euo pipefail
src=$1 exe=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mapfile -t run < <(bash "$src/scripts/deps.sh" --list run)
mapfile -t all < <(bash "$src/scripts/deps.sh" --list test)

# (python3, which the simulation below needs, comes with the run set.)
# What apt-get install --no-install-recommends of the run set installs on a bare Debian system
# (simulated against a status file holding only the required base), and the base itself.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/base_status.py" "$work/status"
sed -n 's/^Package: //p' "$work/status" >"$work/base"
apt-get -s -o Dir::State::status="$work/status" install --no-install-recommends "${run[@]}" \
    >"$work/simulation" 2>&1 || {
    tail -20 "$work/simulation" >&2
    fail "apt-get cannot install the run set on a bare system"
}
sed -n 's/^Inst \([^ ]*\) .*/\1/p' "$work/simulation" | sort -u >"$work/installed"
[ -s "$work/installed" ] || fail "the simulation installs nothing"
in_closure() { grep -qx "${1%%:*}" "$work/installed" || grep -qx "${1%%:*}" "$work/base"; }

# The test tools stay out of it (binutils comes with the compiler).
for p in "${all[@]}"; do
    printf '%s\n' "${run[@]}" | grep -qx "$p" && continue
    [ "$p" = binutils ] && continue
    grep -qx "$p" "$work/installed" && fail "the run set brings in the test tool $p"
done

# The file's owning package, following links (dpkg knows the names the package ships).
owner() {
    local f=$1 real
    real=$(readlink -f "$f")
    dpkg -S "$f" 2>/dev/null | head -1 | cut -d: -f1 && return
    dpkg -S "$real" 2>/dev/null | head -1 | cut -d: -f1 && return
    # usrmerge: /lib is /usr/lib
    dpkg -S "${real#/usr}" 2>/dev/null | head -1 | cut -d: -f1 && return
    echo "?"
}
check_file() {
    local what=$1 f=$2 pkg
    pkg=$(owner "$f")
    if [ "$pkg" = "?" ]; then
        fail "$what $f belongs to no package"
    elif ! in_closure "$pkg"; then
        fail "$what $f is in $pkg, which the run set does not install"
    fi
}

# The program configured as scripts/run.sh does (the suite's own build gives the binary).
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURVEL_BUILD_TESTS=OFF \
    -DMURVEL_BUILD_BENCH=OFF >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log" >&2
    fail "configuring without the tests"
}
check_file "cmake" "$(command -v cmake)"
while IFS='=' read -r key value; do
    case "$key" in
    CMAKE_CXX_COMPILER:* | CMAKE_MAKE_PROGRAM:* | PKG_CONFIG_EXECUTABLE:* | CMAKE_STRIP:*)
        check_file "${key%%:*}" "$(command -v "$value" || echo "$value")"
        ;;
    Qt6*_DIR:*)
        [ -d "$value" ] && check_file "${key%%:*}" "$(ls "$value"/*Config.cmake | head -1)"
        ;;
    esac
done <"$work/build/CMakeCache.txt"
for xcb in $(pkg-config --variable=libdir xcb)/libxcb.so; do check_file "pkg-config xcb" "$xcb"; done

libs_of() { ldd "$1" | sed -n 's/.*=> \(\/[^ ]*\).*/\1/p'; }
if [ -x "$exe" ]; then
    for lib in $(libs_of "$exe"); do check_file "murvel loads" "$lib"; done
else
    fail "no program at $exe"
fi
plugin=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)/platforms/libqxcb.so
if [ -f "$plugin" ]; then
    check_file "the X11 platform plugin" "$plugin"
    for lib in $(libs_of "$plugin"); do check_file "the X11 plugin loads" "$lib"; done
else
    fail "no X11 platform plugin at $plugin"
fi

# The figure for the README: packages and megabytes a bare system gets.
# One apt-cache call: it reads the whole archive index each time.
kib=$(xargs apt-cache show --no-all-versions <"$work/installed" 2>/dev/null |
    sed -n 's/^Installed-Size: //p' | awk '{ s += $1 } END { print s + 0 }')
echo "run set: ${#run[@]} named, $(wc -l <"$work/installed") packages and $((kib / 1024)) MB on a bare system"

[ "$failures" -eq 0 ] || exit 1
echo "the run set covers the build"
