#!/usr/bin/env bash
# Builds the web page and measures it in headless Chromium (bench/web_page.py).
# Usage: bash bench/web_page.sh [seconds]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$source_dir/scripts/web.sh" build >/dev/null
python=/usr/bin/python3
port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$python" -m http.server --bind 127.0.0.1 --directory "$source_dir/build-web" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
"$python" "$source_dir/bench/web_page.py" "http://127.0.0.1:$port/" "$source_dir/build-web" "${1:-10}"
