#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on a copy of its seed
# corpus; fails on any crash or broken property. Usage: bash scripts/fuzz.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found (scripts/deps.sh installs it)" >&2
    exit 1
fi

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMURVEL_BUILD_FUZZ=ON -DMURVEL_BUILD_GUI=OFF -DMURVEL_BUILD_TESTS=OFF -DMURVEL_WERROR=ON
cmake --build "$build" -j "$(nproc)" --target fuzz_task_list fuzz_settings fuzz_exchange_int

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

for target in task_list settings exchange_int; do
    # The committed corpus stays as it is; what the run finds goes to the copy.
    cp -r "$root/fuzz/corpus/$target" "$work/$target"
    mkdir -p "$work/artifacts-$target"
    echo "fuzz: $target for ${seconds}s"
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts-$target/" \
        "$work/$target" >"$work/$target.log" 2>&1; then
        tail -n 60 "$work/$target.log"
        for input in "$work/artifacts-$target"/*; do
            [ -e "$input" ] || continue
            mkdir -p "$build/artifacts"
            cp "$input" "$build/artifacts/"
            echo "fuzz: failing input kept as $build/artifacts/$(basename "$input")"
        done
        echo "fuzz: $target FAILED" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
done
echo "fuzz: all targets passed"
