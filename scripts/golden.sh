#!/usr/bin/env bash
# Rewrites the golden-session transcript (tests/fixtures/golden/session.txt) from the
# current build, for a change that alters screens, tones or files on purpose.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${ZIMBROOK_BUILD_DIR:-$source_dir/build}

cmake -S "$source_dir" -B "$build_dir" -DZIMBROOK_TESTS=ON >/dev/null
cmake --build "$build_dir" -j 8 --target test_shell
ZIMBROOK_GOLDEN_UPDATE=1 "$build_dir/test_shell" --gtest_filter='GoldenSession.ScreensTonesAndFilesMatchTheTranscript'
"$build_dir/test_shell" --gtest_filter='GoldenSession.*'
git -C "$source_dir" diff --stat -- tests/fixtures/golden/session.txt
