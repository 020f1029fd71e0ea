#!/usr/bin/env bash
# A game as a player meets it: play a one-row layout with a crash cell, launch train B (each
# train in the colours a fresh play directory gives it), throw the ball (it blasts the track
# ahead), crash into the crash cell, see the explosion and the final score, press a key and
# see the new game start with the blasted cell still open.
# Usage: test_play.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?zimbrook binary}" "${2:?source dir}"
e2e_start 80 25

# TINY: row 1 is straight track with a crash cell at column 30, the rest open ground.
python3 - "$E2E_DIR/play" <<'PY'
import sys, os
d = sys.argv[1]
row1 = bytearray([205]) * 79
row1[29] = ord("X")
rows = [bytes(row1)] + [bytes([250]) * 79] * 22
open(os.path.join(d, "TINY.TRK"), "wb").write(b"".join(rows))
open(os.path.join(d, "TINY.SW2"), "wb").write(b"")
open(os.path.join(d, "TINY.RT"), "wb").write(b" .5 \r\n")
PY

# Column (from 1) of the first locomotive glyph on row 1, 0 when none.
loco_col() {
    local line
    line=$(e2e_row 1)
    local before=${line%%►*}
    [[ $before == "$line" ]] && { echo 0; return; }
    echo $((${#before} + 1))
}

e2e_wait_for "Main Menu"
e2e_send p
e2e_wait_for "Type The Track File"
e2e_send TINY Enter
e2e_wait_for "►" 10 1

# Let train A run clear of the start, then launch B behind it and throw the ball.
for _ in $(seq 100); do
    (($(loco_col) >= 17)) && break
    sleep 0.05
done
(($(loco_col) >= 17)) || fail "train A never got going"
e2e_send 2
e2e_wait_for "►" 5 1
sleep 0.5
[[ $(e2e_row 1 | grep -o "►" | wc -l) == 2 ]] || fail "train B did not appear behind train A"
# The play directory's shipped colour file gives each train colours of its own.
looks=$(e2e_tmux capture-pane -p -e -t game -S 0 -E 0 | python3 -c '
import re, sys
fg = bg = None
looks = set()
for sgr, ch in re.findall(r"\x1b\[([0-9;]*)m|(.)", sys.stdin.read()):
    if ch:
        if ch == "\u25ba":
            looks.add((fg, bg))
        continue
    codes = sgr.split(";") if sgr else ["0"]
    while codes:
        c = codes.pop(0)
        if c in ("38", "48"):
            value = ":".join(codes[:2]); del codes[:2]
            fg, bg = (value, bg) if c == "38" else (fg, value)
        elif c == "0":
            fg = bg = None
        elif c == "39" or c.startswith("3") or c.startswith("9"):
            fg = c
        elif c == "49" or c.startswith("4") or c.startswith("10"):
            bg = c
print(len(looks))')
[[ $looks == 2 ]] || fail "trains A and B are not drawn in two looks of their own ($looks)"
e2e_send Space

# The crash: the outermost diamond and the final score (one throw, 11 cars: -20).
e2e_wait_for "°" 20
e2e_wait_for " SCORE =   -20" 5 24
e2e_row 12 | grep -q "°" || fail "no diamond on row 12"

# Any key starts a new game on a fresh screen with train A alone.
e2e_send x
for _ in $(seq 50); do
    e2e_screen | grep -q "°" || break
    sleep 0.1
done
e2e_screen | grep -q "°" && fail "the explosion stayed on screen"
e2e_wait_for "►" 5 1
sleep 1
row=$(e2e_row 1)
[[ $(grep -o "►" <<<"$row" | wc -l) == 1 ]] || fail "more than train A in the new game: $row"
[[ ${row:29:1} == "X" ]] || fail "the crash cell is gone: $row"
# The ball blasted one track cell between the start and the crash cell; it stays open ground.
grep -q "═·═" <<<"${row:0:29}" || fail "no blasted cell on row 1: $row"
# The final score is gone; a refresh in the new game shows the new game's own score.
e2e_row 24 | grep -q -- "-20" && fail "the final score was not cleared"

# Escape and Y end the play run.
e2e_leave_play
e2e_send q
[[ $(e2e_wait_exit) == 0 ]] || fail "the game did not end cleanly"
e2e_pass "play, ball, crash and the new game"
