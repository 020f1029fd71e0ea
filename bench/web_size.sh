#!/usr/bin/env bash
# The web page's wasm and glue built with each set of size options (the web preset's own is
# -Os -flto): bytes and gzip -9 bytes, side by side. Each set builds in a tree of its own under
# build-web-sizes/. Usage: bash bench/web_size.sh [option set ...]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$source_dir/scripts/web.sh" build >/dev/null
export NODE_PATH=/usr/share/nodejs
xterm_dir=$source_dir/build-web-tree/npm/node_modules/@xterm/xterm
out=$source_dir/build-web-sizes

options=("$@")
[[ ${#options[@]} -gt 0 ]] || options=("-O3" "-O2" "-Os" "-Oz" "-O3 -flto" "-Os -flto" "-Oz -flto")

gz() { gzip -9 -c "$1" | wc -c; }
printf '%-12s %12s %12s %12s %12s\n' options wasm "wasm gz" js "js gz"
for flags in "${options[@]}"; do
    name=${flags// /}
    tree=$out/$name
    cmake --preset web -S "$source_dir" -B "$tree" -DZIMBROOK_XTERM_DIR="$xterm_dir" \
        -DZIMBROOK_WEB_SITE="$tree/site" -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG" \
        -DCMAKE_EXE_LINKER_FLAGS_RELEASE="$flags" >/dev/null
    cmake --build "$tree" -j 6 >/dev/null
    printf '%-12s %12s %12s %12s %12s\n' "$flags" \
        "$(wc -c <"$tree/site/zimbrook.wasm")" "$(gz "$tree/site/zimbrook.wasm")" \
        "$(wc -c <"$tree/site/zimbrook.js")" "$(gz "$tree/site/zimbrook.js")"
done
