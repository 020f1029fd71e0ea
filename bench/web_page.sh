#!/usr/bin/env bash
# Builds the web page and measures it in headless Chromium (bench/web_page.py), beside
# xterm.js alone with each of its renderers. Usage: bash bench/web_page.sh [seconds]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$source_dir/scripts/web.sh" build >/dev/null
# The canvas renderer, which the page does not use, for the measurement only; the WebGL one
# comes with the page.
npm_dir=$source_dir/build-web-tree/npm-bench
canvas=$npm_dir/node_modules/@xterm/addon-canvas/lib/addon-canvas.js
if [[ ! -f $canvas ]]; then
    mkdir -p "$npm_dir"
    npm install --prefix "$npm_dir" --no-save --no-audit --no-fund @xterm/addon-canvas@0.7.0 >/dev/null
fi
addon_dir=$(mktemp -d)
cp "$canvas" "$source_dir/build-web/vendor/addon-webgl.js" "$addon_dir"
source "$source_dir/tests/web/serve.sh"
web_serve "$source_dir/build-web"
"$web_python" "$source_dir/bench/web_page.py" "$WEB_URL" "$source_dir/build-web" "$addon_dir" "${1:-10}"
rm -rf "$addon_dir"
