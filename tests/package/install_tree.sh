#!/usr/bin/env bash
# Configures and builds the game alone in a build tree of its own, which the install test
# installs from: an install writes install_manifest.txt into its tree, and the user's own
# build keeps the one that lists their install.
# Usage: install_tree.sh <source dir> <tree> <C++ compiler> <build type> [cmake option ...]
set -euo pipefail
source_dir=$1 tree=$2 compiler=$3 build_type=$4
shift 4
cmake -S "$source_dir" -B "$tree" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE="$build_type" -DZIMBROOK_TESTS=OFF -DZIMBROOK_BENCH=OFF "$@" >"$tree.log" ||
    { cat "$tree.log"; exit 1; }
cmake --build "$tree" --target zimbrook -j 4 >>"$tree.log" || { cat "$tree.log"; exit 1; }
