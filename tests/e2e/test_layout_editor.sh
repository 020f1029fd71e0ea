#!/usr/bin/env bash
# The layout editor as a player meets it: choose a new layout, draw three cells, finish with
# F10 and find the layout and its three companion files written.
# Usage: test_layout_editor.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2"
e2e_start 80 25
play=$E2E_DIR/play

e2e_wait_for "Main Menu"
e2e_send s
e2e_wait_for "Your Track Files Are:" 10 2
e2e_wait_for "KORVA   .TRK" 10 4
e2e_send -l "DRAWN"
e2e_send Enter
# A new layout: all open ground, the cursor after the trains' start stretch of row 1.
e2e_wait_for "·········" 10 1
e2e_send -H 2d 2f 28
e2e_wait_for "········═/╔" 10 1
e2e_send F10
# F10 charts, saves and returns to the menu.
e2e_wait_for "Main Menu" 10

[[ -s $play/DRAWN.TRK ]] || fail "no layout file"
python3 - "$play" <<'PY' || fail "files differ"
import sys, os
d = sys.argv[1]
trk = open(os.path.join(d, "DRAWN.TRK"), "rb").read()
assert len(trk) == 23 * 79, len(trk)
assert trk[:79] == bytes([250] * 8 + [205, 47, 201] + [250] * 68), trk[:12]
assert trk[79:] == bytes([250]) * (22 * 79)
assert open(os.path.join(d, "DRAWN.SW1"), "rb").read() == bytes(23 * 158)
assert open(os.path.join(d, "DRAWN.SW2"), "rb").read() == b""
assert open(os.path.join(d, "DRAWN.RT"), "rb").read() == b" 1.651073E-03 \r\n"
PY
e2e_wait_for "Main Menu" 10
e2e_send q
status=$(e2e_wait_exit 10)
[[ $status == 0 ]] || fail "exit status $status"
e2e_pass "layout editor draws, charts and saves"
