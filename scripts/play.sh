#!/usr/bin/env bash
# Builds Zimbrook and starts it in the player's play directory with the default data set.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$source_dir/scripts/packages.sh"
need_packages

cmake -S "$source_dir" -B "$source_dir/build" >/dev/null
cmake --build "$source_dir/build" --target zimbrook -j "$(nproc)"

# The same start as an installed game, with the data set of this tree.
ZIMBROOK_DATA="$source_dir/data" ZIMBROOK_GAME="$source_dir/build/zimbrook" \
    exec sh "$source_dir/scripts/zimbrook-play"
