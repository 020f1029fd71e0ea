#!/usr/bin/env bash
# The best score of a layout as a player meets it: the key line shows the pace and the steps
# per turn, a crash tells the best (a new one the first time), the best is kept across
# restarts, and a damaged best-score file is passed over and replaced.
# Usage: test_best_score.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?zimbrook binary}" "${2:?source dir}"

fail() {
    echo "FAIL: $*"
    e2e_screen 2>/dev/null || true
    exit 1
}

# BEST: row 1 is straight track with a bridge at column 20 (5 points for passing under it)
# and a crash cell at column 30, the rest open ground.
write_layout() {
    python3 - "$E2E_DIR/play" <<'PY'
import sys, os
d = sys.argv[1]
row1 = bytearray([205]) * 79
row1[19] = 19
row1[29] = ord("X")
rows = [bytes(row1)] + [bytes([250]) * 79] * 22
open(os.path.join(d, "BEST.TRK"), "wb").write(b"".join(rows))
open(os.path.join(d, "BEST.SW2"), "wb").write(b"")
open(os.path.join(d, "BEST.RT"), "wb").write(b" 0 \r\n")
PY
}

# play_to_crash <line>: from the main menu into play on BEST, until the crash line says line.
play_to_crash() {
    e2e_send p
    e2e_wait_for "Type The Track File"
    e2e_send BEST Enter
    e2e_wait_for "►" 10 1
    e2e_wait_for "$1" 20 25
}

# quit_after_crash: at the crash's wait, a key for the new game, then Esc, Y and Q.
quit_after_crash() {
    sleep 0.5  # a key during the explosion would end the wait at once
    e2e_send x
    e2e_wait_for "►" 10 1
    e2e_leave_play
    e2e_send q
    [[ $(e2e_wait_exit) == 0 ]] || fail "the game did not end cleanly"
}

# best_file_is <text>: KORVABST holds that one line.
best_file_is() {
    [[ $(cat "$E2E_DIR/play/KORVABST") == "$1"$'\r' ]] ||
        fail "KORVABST holds $(od -c "$E2E_DIR/play/KORVABST")"
}

e2e_start 80 25
write_layout
e2e_wait_for "Main Menu"
e2e_send p
e2e_wait_for "Type The Track File"
e2e_send BEST Enter
e2e_wait_for "F S steps 1│F3 F4 0.20s│" 10 25
e2e_send F3 F
e2e_wait_for "F S steps 2│F3 F4 0.15s│" 5 25
e2e_pass "the key line shows the steps per turn and the pace, and follows F and F3"

e2e_wait_for "Crash! New best on BEST: 5. Press any key for a new game." 20 25
best_file_is "BEST 5"
sleep 0.5
e2e_send x
e2e_wait_for "Crash! Best on BEST: 5. Press any key for a new game." 20 25
e2e_pass "the first crash sets a best, the next one tells it"
quit_after_crash

# The next run knows the best.
E2E_KEEP_PLAY=1 e2e_start 80 25
e2e_wait_for "Main Menu"
play_to_crash "Crash! Best on BEST: 5. Press any key for a new game."
quit_after_crash
e2e_pass "the best is kept across restarts"

# A damaged file is passed over: the game plays, and the first best replaces it whole.
printf 'BEST \377\000\001 junk\r\n\032' >"$E2E_DIR/play/KORVABST"
E2E_KEEP_PLAY=1 e2e_start 80 25
e2e_wait_for "Main Menu"
play_to_crash "Crash! New best on BEST: 5. Press any key for a new game."
best_file_is "BEST 5"
quit_after_crash
e2e_pass "a damaged best-score file is passed over and replaced"
