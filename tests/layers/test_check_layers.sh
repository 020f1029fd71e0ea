#!/usr/bin/env bash
# The layer check catches each kind of wrong include: each case adds one include to a copy of
# src/ and expects the check to fail naming it; the untouched copy must pass.
# Usage: test_check_layers.sh <check_layers.sh> <src>
set -euo pipefail
check=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file to touch | line added | what the report must say
cases=(
    'engine/crossings.h|#include "shell/main_menu.h"|engine may not reach up to shell'
    'platform/files/files.cpp|#include "engine/crash.h"|platform may not reach up to engine'
    'play/score.cpp|#include <unistd.h>|only platform/ talks to the system'
    'play/score.cpp|#include "platform/terminal/synth.h"|only its own back end may'
    'platform/console.cpp|#include "platform/web/web_clock.h"|only its own back end may'
    'platform/web/web_clock.cpp|#include "platform/terminal/synth.h"|only its own back end may'
    'platform/sound/tone_queue.cpp|#include <SDL.h>|only platform/terminal/ talks to it'
    'platform/terminal/synth.cpp|#include <emscripten.h>|only platform/web/ talks to it'
    'platform/keys/key_decoder.cpp|#include "platform/cellar/x.h"|no room of the platform holds it'
    'platform/cellar/x.cpp|#include "platform/console.h"|neither a room of the platform nor a back end'
    'platform/files/deep/x.cpp|#include "platform/console.h"|neither a room of the platform nor a back end'
    'tools/x.cpp|#include "platform/console.h"|has no place in the layers'
)

cp -r "$src" "$work/clean"
if ! out=$(bash "$check" "$work/clean" 2>&1); then
    echo "FAIL: the check rejects the source tree itself:"
    echo "$out"
    exit 1
fi

status=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    tree=$work/case
    rm -rf "$tree"
    cp -r "$src" "$tree"
    mkdir -p "$(dirname "$tree/$file")"
    echo "$line" >>"$tree/$file"
    if out=$(bash "$check" "$tree" 2>&1); then
        echo "FAIL: $file with '$line' passes the check"
        status=1
    elif [[ $out != *"$file includes"*"$expected"* && $out != *"$file: "*"$expected"* ]]; then
        echo "FAIL: $file with '$line' is reported as:"
        echo "$out"
        status=1
    fi
done
exit $status
