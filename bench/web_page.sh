#!/usr/bin/env bash
# Builds the web page and measures it in headless Chromium (bench/web_page.py).
# Usage: bash bench/web_page.sh [seconds]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$source_dir/scripts/web.sh" build >/dev/null
source "$source_dir/tests/web/serve.sh"
web_serve "$source_dir/build-web"
"$web_python" "$source_dir/bench/web_page.py" "$WEB_URL" "$source_dir/build-web" "${1:-10}"
