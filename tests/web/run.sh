#!/usr/bin/env bash
# The web page's browser tests: builds the page, and the terminal game whose layout sets it
# must read and write alike, serves the page on a free local port and drives it in headless
# Chromium. Usage: bash tests/web/run.sh [--screenshot PNG]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$source_dir/scripts/packages.sh"
zimbrook_packages+=(chromium chromium-driver python3-selenium)
need_packages

bash "$source_dir/scripts/web.sh" build
cmake -S "$source_dir" -B "$source_dir/build" >/dev/null
cmake --build "$source_dir/build" --target zimbrook -j 6 >/dev/null
source "$source_dir/tests/web/serve.sh"
web_serve "$source_dir/build-web"
"$web_python" "$source_dir/tests/web/test_page.py" "$WEB_URL" --site "$source_dir/build-web" "$@"
"$web_python" "$source_dir/tests/web/test_layout_travel.py" "$WEB_URL" "$source_dir/build/zimbrook"
