#!/usr/bin/env bash
# Builds the whole test suite with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan and runs it; any report fails the run.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$source_dir/build-asan"
source "$source_dir/scripts/packages.sh"
need_packages "${zimbrook_test_packages[@]}" clang-14 libclang-rt-14-dev

# The library's checked subscripts catch what the sanitizers cannot see: an index past the
# end of a table that still lies inside the same object.
CC=clang-14 CXX=clang++-14 cmake -S "$source_dir" -B "$build_dir" \
    -DZIMBROOK_TESTS=ON -DZIMBROOK_TERMINAL=ON -DZIMBROOK_SANITIZE=address,undefined \
    -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
cmake --build "$build_dir" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
