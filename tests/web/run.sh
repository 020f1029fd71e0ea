#!/usr/bin/env bash
# The web page's browser tests: builds the page, serves it on a free local port and drives it
# in headless Chromium. Usage: bash tests/web/run.sh [--screenshot PNG]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$source_dir/scripts/packages.sh"
zimbrook_packages=(chromium chromium-driver python3-selenium)
need_packages

bash "$source_dir/scripts/web.sh" build

# Debian's selenium belongs to the system Python, whatever python3 is first on PATH.
python=/usr/bin/python3
port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$python" -m http.server --bind 127.0.0.1 --directory "$source_dir/build-web" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    "$python" -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
done

"$python" "$source_dir/tests/web/test_page.py" "http://127.0.0.1:$port/" "$@"
