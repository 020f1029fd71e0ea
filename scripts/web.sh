#!/usr/bin/env bash
# Builds the web page into build-web/ and serves it at http://127.0.0.1:8000;
# "build" only builds. The build tree and npm's download stay in build-web-tree/, so
# build-web/ holds only what the page loads. Usage: bash scripts/web.sh [build|serve] [port]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$source_dir/scripts/packages.sh"
# Only the web build's own packages: the page needs neither ncurses nor SDL2. npm comes
# with some Node.js builds; Debian's own is a separate package.
zimbrook_packages=(cmake make emscripten python3)
command -v npm >/dev/null || zimbrook_packages+=(npm)
need_packages

action=${1:-serve}
port=${2:-8000}
site=$source_dir/build-web
# Earlier builds kept their tree inside the site.
if [[ -f $site/cmake/CMakeCache.txt ]]; then rm -rf "$site/cmake"; fi
# Debian's emcc loads its optimiser's modules (acorn) from here.
export NODE_PATH=/usr/share/nodejs

# The preset fetches xterm.js with npm into the tree (web/web.cmake pins its version).
cmake --preset web -S "$source_dir" -DZIMBROOK_XTERM_DIR=
cmake --build --preset web -j 8

case $action in
build) echo "The page is in $site (index.html)." ;;
serve)
    echo "Serving $site at http://127.0.0.1:$port (Ctrl-C stops)."
    cd "$site"
    exec python3 -m http.server --bind 127.0.0.1 "$port"
    ;;
*)
    echo "usage: bash scripts/web.sh [build|serve] [port]" >&2
    exit 2
    ;;
esac
