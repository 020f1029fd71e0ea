#!/usr/bin/env bash
# Builds Zimbrook and starts it; run from its build directory it plays the source tree's data
# set, in the player's play directory unless the current directory holds a layout.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$source_dir/scripts/packages.sh"
need_packages

cmake -S "$source_dir" -B "$source_dir/build" >/dev/null
cmake --build "$source_dir/build" --target zimbrook -j "$(nproc)"
exec "$source_dir/build/zimbrook" "$@"
