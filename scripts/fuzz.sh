#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz and runs each one for a bounded time on a scratch
# copy of its seed corpus (the committed corpus is never grown). Fails on a crash, a sanitizer
# report, a leak, a hang (an input running over 10 s) or running out of memory.
# Usage: fuzz.sh [seconds per target, default 20] [target ...]   (targets: layout, route, ...)
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$source_dir/build-fuzz"
seconds=${1:-20}
shift || true
targets=("$@")
((${#targets[@]})) ||
    targets=(layout layout_set layout_editor switch_grid switch_exits route train colour monitor
             best_score keys key_decoder)

source "$source_dir/scripts/packages.sh"
need_packages "${zimbrook_test_packages[@]}" clang-14 libclang-rt-14-dev

# The library's checked subscripts catch what the sanitizers cannot see: an index past the
# end of a table that still lies inside the same object. Tracing every comparison makes a
# run some 40% slower and, over these small formats, finds no more code than the edges alone.
CC=clang-14 CXX=clang++-14 cmake -S "$source_dir" -B "$build_dir" -DZIMBROOK_FUZZ=ON \
    -DZIMBROOK_TESTS=ON -DZIMBROOK_TERMINAL=OFF -DZIMBROOK_SANITIZE=address,undefined \
    "-DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS -fno-sanitize-coverage=trace-cmp" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# Every session writes its play directory: on a memory file system the runs go several times
# faster than on disk.
scratch_parent=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && scratch_parent=/dev/shm
scratch=$(mktemp -d "$scratch_parent/zimbrook-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
artifacts="$build_dir/artifacts"
mkdir -p "$artifacts"

run_target() {
    local target=$1 work="$scratch/$1"
    mkdir -p "$work/corpus" "$work/tmp"
    cp "$source_dir/fuzz/corpus/$target/"* "$work/corpus/" 2>/dev/null || true
    # The outer timeout only guards against a fuzzer that cannot stop itself.
    TMPDIR="$work/tmp" timeout --kill-after=10 $((seconds * 2 + 60)) \
        "$build_dir/fuzz_$target" "$work/corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -detect_leaks=1 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" >"$work/log" 2>&1
}

# As many targets at a time as there are cores.
declare -A pids=()
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
    run_target "$target" &
    pids[$target]=$!
done

failed=()
printf '%-14s %10s %8s\n' target runs exec/s
for target in "${targets[@]}"; do
    status=0
    wait "${pids[$target]}" || status=$?
    log="$scratch/$target/log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    printf '%-14s %10s %8s\n' "$target" "${runs:-?}" "${rate:-?}"
    cp -f "$log" "$artifacts/$target.log"
    if ((status != 0)); then
        failed+=("$target")
        echo "--- fuzz_$target failed (status $status):"
        grep -v -E '^#[0-9]+|^INFO:|^stat::' "$log" | tail -60
        echo "--- reproduce with: $build_dir/fuzz_$target $artifacts/$target-<file>"
    fi
done

if ((${#failed[@]})); then
    echo "fuzzing found faults in: ${failed[*]}"
    exit 1
fi
echo "fuzzing: ${#targets[@]} targets, ${seconds} s each, no faults"
