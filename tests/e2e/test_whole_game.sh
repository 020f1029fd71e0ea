#!/usr/bin/env bash
# A whole session as a player has it, in a fresh play directory with the default data set:
# choose a train colour, draw and chart a new layout, create a train and put it in slot 1,
# play the new layout with train B launched and the ball thrown until the crash, see the
# explosion and the score, start the new game, abandon play and quit. Then the files on disk
# must hold exactly what the session made.
# Usage: test_whole_game.sh <zimbrook binary> <source dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"
play=$E2E_DIR/play
# Columns are counted in glyphs, not bytes.
export LC_ALL=C.UTF-8

# repeat <text> <count>: the text count times over (glyphs included).
repeat() {
    local out="" i
    for ((i = 0; i < $2; i++)); do out+=$1; done
    printf '%s' "$out"
}

# Column (from 1) of the first locomotive glyph on row 1, 0 when none.
loco_col() {
    local line before
    line=$(e2e_row 1)
    before=${line%%►*}
    [[ $before == "$line" ]] && { echo 0; return; }
    echo $((${#before} + 1))
}

e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 20 6
# Start-up has written the repaired colour file; the session changes one field of it.
od -An -tx1 -v "$play/KORVACLR" | tr -d ' \n' >"$E2E_DIR/colours.before"

# Colour set-up: a colour monitor, train B in light blue (the picker's key A), leave.
e2e_send c
e2e_wait_for "Is Your Computer Equiped With A Color Monitor" 10 2
e2e_send y
e2e_wait_for "5.  Set Train B Color" 10 6
e2e_send 5
e2e_wait_for "Select Train B Color" 10 2
e2e_wait_for "What Color?" 10 17
e2e_send a
e2e_wait_for "What Color?" 10 17
e2e_send q
e2e_wait_for "Q Or ESCAPE  Quit Color Menu" 10 11
e2e_send q
e2e_wait_for "Yardmoor Main Menu" 10 6

# A new layout: row 1 becomes one ring of straight track through both edges, with a crash
# cell at column 30; F10 charts and saves it.
e2e_send s
e2e_wait_for "Your Track Files Are:" 10 2
e2e_send -l LOOP
e2e_send Enter
e2e_wait_for "$(repeat · 79)" 10 1
for _ in $(seq 8); do e2e_send Left; done
e2e_send -l "$(repeat '=' 29)X$(repeat '=' 49)"
ring="$(repeat ═ 29)X$(repeat ═ 49)"
e2e_wait_for "$ring" 10 1
e2e_send F10
e2e_wait_for "Yardmoor Main Menu" 20 6

# A new train NEWT of the cars QRS, selected as the first train.
e2e_send e
e2e_wait_for "Edit The Cars On Your Trains" 10 5
e2e_send c
e2e_wait_for "Of An Old OR New Train" 10 15
e2e_send -l newt
e2e_send Enter
e2e_wait_for "You May Create A New Train Called NEWT" 10 15
e2e_send -l QRS
e2e_send Enter
e2e_wait_for "NEWT    .CAR" 10
e2e_send Enter
e2e_wait_for "Edit The Cars On Your Trains" 10 5
e2e_send s
e2e_wait_for "First Train Is:" 10 19
e2e_send -l newt
e2e_send Enter
e2e_wait_for "First Train Is:   NEWT" 10 19
e2e_send -l q
e2e_send Enter
e2e_wait_for "Edit The Cars On Your Trains" 10 5
e2e_send q
e2e_wait_for "Yardmoor Main Menu" 10 6

# Play the new layout: train A runs east with the new cars behind its locomotive.
e2e_send p
e2e_wait_for "Type The Track File" 10
e2e_send -l LOOP
e2e_send Enter
e2e_wait_for "SRQ►" 20 1
for _ in $(seq 200); do
    (($(loco_col) >= 17)) && break
    sleep 0.05
done
(($(loco_col) >= 17)) || fail "train A never got going"
e2e_send 2
for _ in $(seq 100); do
    [[ $(e2e_row 1 | grep -o "►" | wc -l) == 2 ]] && break
    sleep 0.05
done
[[ $(e2e_row 1 | grep -o "►" | wc -l) == 2 ]] || fail "train B did not appear behind train A"
e2e_send Space

# The crash at the crash cell: the diamonds grow one after another (the first three are drawn
# with glyphs no train here carries), the outermost stays, and the final score is shown.
seen=""
deadline=$((SECONDS + 60))
while ((SECONDS <= deadline)); do
    shot=$(e2e_screen)
    for glyph in █ ▓ ▒; do
        [[ $shot == *"$glyph"* && $seen != *"$glyph"* ]] && seen+=$glyph
    done
    [[ $shot == *°* && $(sed -n 24p <<<"$shot") == *" SCORE ="* ]] && break
    sleep 0.02
done
e2e_row 24 | grep -qF " SCORE =" || fail "no final score after the crash"
# Centred on row 1, the outermost diamond spans rows 1 to 12.
for r in 1 12; do
    e2e_row $r | grep -qF "°" || fail "the outermost diamond is missing from row $r"
done
for glyph in █ ▓ ▒; do
    [[ $seen == *"$glyph"* ]] || fail "diamond glyph $glyph was never on screen (seen: $seen)"
done
e2e_pass "the crash: diamonds ${seen} then °, and the final score"

# Any key: a new game on a fresh screen, train A alone, the blasted cell still open ground.
e2e_send x
for _ in $(seq 100); do
    e2e_screen | grep -qF "°" || break
    sleep 0.1
done
e2e_screen | grep -qF "°" && fail "the explosion stayed on screen"
e2e_wait_for "SRQ►" 10 1
sleep 1
row=$(e2e_row 1)
[[ $(grep -o "►" <<<"$row" | wc -l) == 1 ]] || fail "more than train A in the new game: $row"
[[ ${row:29:1} == X ]] || fail "the crash cell is gone: $row"
grep -qF "═·═" <<<"$row" || fail "the ball's blasted cell is not on row 1: $row"

e2e_leave_play
e2e_send q
status=$(e2e_wait_exit 10) || fail "the game did not end"
[[ $status == 0 ]] || fail "the game ended with status $status"
e2e_terminal_sane
e2e_pass "the session: colours, layout, train, play, crash, new game, abandon, quit"

# The files the session made, and the data set it left alone.
python3 - "$play" "$E2E_SRC/data" "$(cat "$E2E_DIR/colours.before")" <<'PY' || exit 1
import os, sys
play, data, before = sys.argv[1], sys.argv[2], bytes.fromhex(sys.argv[3])
def read(name):
    with open(os.path.join(play, name), "rb") as f:
        return f.read()
def check(ok, what):
    if not ok:
        print("FAIL:", what)
        sys.exit(1)

colours = read("KORVACLR")
check(len(colours) == 16, f"KORVACLR holds {len(colours)} bytes")
# Record 2 is train B: its foreground is now 9, everything else as start-up wrote it.
check(colours[4:6] == b"\x09\x00", f"train B's colour record is {colours[4:8].hex()}")
check(colours[:4] + colours[6:] == before[:4] + before[6:], "other colour records changed")
check(read("KORVACMP") == b"3", f"KORVACMP holds {read('KORVACMP')!r}")

trk = read("LOOP.TRK")
check(len(trk) == 23 * 79, f"LOOP.TRK holds {len(trk)} bytes")
check(trk[:79] == bytes([205] * 29 + [88] + [205] * 49), f"LOOP.TRK row 1: {trk[:79]!r}")
check(trk[79:] == bytes([250]) * (22 * 79), "LOOP.TRK rows 2-23 are not open ground")
check(read("LOOP.SW1") == bytes(23 * 158), "LOOP.SW1 is not 23 rows of switch number 0")
check(read("LOOP.SW2") == b"", f"LOOP.SW2 holds {read('LOOP.SW2')!r}")
# 79 track cells of 1817.
check(read("LOOP.RT") == b" 4.347826E-02 \r\n", f"LOOP.RT holds {read('LOOP.RT')!r}")
check(read("NEWT.CAR") == b"QRS\r\n", f"NEWT.CAR holds {read('NEWT.CAR')!r}")

with open(os.path.join(data, "KORVACLR"), "rb") as f:
    check(before == f.read(), "start-up did not keep the shipped train colours")
# The colour file is the player's copy, changed above on purpose.
for name in os.listdir(data):
    if name.startswith("KORVA") and name != "KORVACLR":
        with open(os.path.join(data, name), "rb") as f:
            check(read(name) == f.read(), f"the session changed {name}")
made = sorted(n for n in os.listdir(play) if not n.startswith("KORVA"))
check(made == ["LOOP.RT", "LOOP.SW1", "LOOP.SW2", "LOOP.TRK", "NEWT.CAR"],
      f"the play directory holds other new files: {made}")
PY
e2e_pass "the files on disk: KORVACLR, KORVACMP, LOOP.*, NEWT.CAR; the data set untouched"
