#!/usr/bin/env bash
# Builds Zimbrook and starts it in the player's play directory with the default data set.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$source_dir/scripts/packages.sh"
need_packages

cmake -S "$source_dir" -B "$source_dir/build" >/dev/null
cmake --build "$source_dir/build" --target zimbrook -j "$(nproc)"

# The game keeps its files in the current directory: give it one of its own, and copy in
# the default data set without touching anything the player already has.
play_dir="${XDG_DATA_HOME:-$HOME/.local/share}/zimbrook"
mkdir -p "$play_dir"
for file in "$source_dir"/data/KORVA*; do
    [[ -e $file ]] || continue
    [[ -e $play_dir/$(basename "$file") ]] || cp "$file" "$play_dir/"
done

cd "$play_dir"
exec "$source_dir/build/zimbrook"
