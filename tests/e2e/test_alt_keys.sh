#!/usr/bin/env bash
# Alt chords in the layout editor: Alt+Y (Esc and "y" in one write) and Alt+X neither ask the
# abandon question nor answer it; the drawing and the screen stay as they were, a lone Esc
# still asks, and F10 saves the drawing.
# Usage: test_alt_keys.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2"
e2e_start 80 25
play=$E2E_DIR/play

e2e_wait_for "Main Menu"
e2e_send s
e2e_wait_for "Your Track Files Are:" 10 2
e2e_send -l "ALTY"
e2e_send Enter
e2e_wait_for "·········" 10 1
e2e_send -l "-"
e2e_wait_for "········═·" 10 1
before=$(e2e_screen)
e2e_send M-y
e2e_send M-x
e2e_send M-Y
# Something to wait for after the chords: the cursor moves right, which the text does not show.
e2e_send Right
sleep 0.5
after=$(e2e_screen)
[[ $after == "$before" ]] || fail "the screen changed after the Alt chords"

# A lone Esc still asks at once, and N goes on editing.
e2e_send Escape
e2e_wait_for "Abandon This Session?" 5 23
e2e_send n
e2e_send F10
e2e_wait_for "Main Menu" 10
python3 - "$play" <<'PY' || fail "the drawing was not saved"
import sys, os
trk = open(os.path.join(sys.argv[1], "ALTY.TRK"), "rb").read()
assert len(trk) == 23 * 79, len(trk)
assert trk[:79] == bytes([250] * 8 + [205] + [250] * 70), trk[:12]
PY
e2e_send q
status=$(e2e_wait_exit 10)
[[ $status == 0 ]] || fail "exit status $status"
e2e_pass "Alt chords leave the editor as it was"
