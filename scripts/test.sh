#!/usr/bin/env bash
# Builds Zimbrook with its tests and runs every one of them.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$source_dir/scripts/packages.sh"
need_packages "${zimbrook_test_packages[@]}"

cmake -S "$source_dir" -B "$source_dir/build" -DZIMBROOK_TESTS=ON
cmake --build "$source_dir/build" -j "$(nproc)"
ctest --test-dir "$source_dir/build" --output-on-failure -j4
