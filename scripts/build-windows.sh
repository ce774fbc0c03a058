#!/usr/bin/env bash
# Cross-builds murvel.exe for 64-bit Windows with mingw-w64 and packs it into a zip.
# Installs the Debian packages it needs (mingw-w64, and Wine for the tests) when missing.
# Usage: bash scripts/build-windows.sh [extra cmake options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows"

# Wine runs the tests; locales gives the Japanese locale (code page 932) they run in.
packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 cmake make googletest
    locales)
bash "$root/scripts/install-packages.sh" "${packages[@]}"

# Warnings stay warnings unless the caller passes -DMURVEL_WERROR=ON (scripts/test.sh does).
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DMURVEL_WERROR=OFF -DMURVEL_BUILD_TESTS=OFF "$@"
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G ZIP >/dev/null)

exe="$build/src/win/murvel.exe"
# Only system DLLs: no runtime of the compiler beside the executable.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for dll in $dlls; do
    case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | comctl32.dll | advapi32.dll | \
        msvcrt.dll | ole32.dll | shlwapi.dll | ucrtbase.dll | api-ms-win-*) ;;
    *)
        echo "murvel.exe imports $dll, which is no system DLL" >&2
        exit 1
        ;;
    esac
done
echo "murvel.exe: $(stat -c %s "$exe") bytes, imports: $(echo $dlls)"
ls "$build"/Murvel-*.zip
