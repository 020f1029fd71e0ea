#!/usr/bin/env bash
# The car editor as a player meets it: create a train, select it into slot 1, start play on
# a one-row ring layout and see the new cars run behind the locomotive.
# Usage: test_car_editor.sh <zimbrook binary> <source dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$1" "$2"

e2e_start 80 25
play="$E2E_DIR/play"
# RING: row 1 is straight track from edge to edge (trains wrap round), the rest open ground;
# no switches, so the switch files hold nothing.
python3 - "$play" <<'PY'
import sys, os
d = sys.argv[1]
rows = [bytes([205]) * 79] + [bytes([250]) * 79] * 22
open(os.path.join(d, "RING.TRK"), "wb").write(b"".join(rows))
open(os.path.join(d, "RING.SW1"), "wb").write(bytes(23 * 158))
open(os.path.join(d, "RING.SW2"), "wb").write(b"")
open(os.path.join(d, "RING.RT"), "wb").write(b" .0434783 \r\n")
PY

e2e_wait_for "Main Menu"
e2e_send e
e2e_wait_for "Edit The Cars On Your Trains"
e2e_expect_at 5 25 "Edit The Cars On Your Trains"

# Create ZED with the cars ABC.
e2e_send c
e2e_wait_for "Type The Name (Without '.CAR') Of An Old OR New Train"
e2e_send -l zed
e2e_send Enter
e2e_wait_for "You May Create A New Train Called ZED"
e2e_send -l ABC
e2e_send Enter
e2e_wait_for "ZED     .CAR"
if [[ "$(od -An -c "$play/ZED.CAR" | tr -s ' ')" != " A B C \r \n" ]]; then
    echo "FAIL: ZED.CAR holds: $(od -c "$play/ZED.CAR")"
    exit 1
fi
e2e_send Enter
e2e_wait_for "Edit The Cars On Your Trains"

# Select it as the first train, then leave with Q.
e2e_send s
e2e_wait_for "First Train Is:   TRAINA"
e2e_send -l zed
e2e_send Enter
e2e_wait_for "First Train Is:   ZED"
e2e_expect_at 19 44 "ABC"
e2e_send -l q
e2e_send Enter
e2e_wait_for "Edit The Cars On Your Trains"
e2e_send q
e2e_wait_for "Main Menu"

# Play on RING: train A's cars follow its locomotive eastwards along row 1.
e2e_send p
e2e_wait_for "Type The Track File To Load Or  Q  To Quit"
e2e_send -l RING
e2e_send Enter
e2e_wait_for "CBA" 10 1

e2e_leave_play
e2e_send q
status=$(e2e_wait_exit)
[[ $status == 0 ]] || { echo "FAIL: exit status $status"; exit 1; }
echo "PASS: car editor"
