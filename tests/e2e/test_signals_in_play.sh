#!/usr/bin/env bash
# Stopping the game from outside in the middle of things: while trains run on KORVA, while a
# drawing is on the layout editor's screen and while a train's cars are being typed. Each
# time the game ends with 128 + the signal, gives the terminal back in order, and leaves the
# play directory exactly as it was: no file changed, none half-written, no temporary file.
# Usage: test_signals_in_play.sh <zimbrook binary> <source dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"
play=$E2E_DIR/play

# Every file of the play directory (hidden ones too) with its checksum.
snapshot() {
    (cd "$play" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# The scenes bring the game to the moment of the stop; what is on disk then is what must
# still be there afterwards.
scene_play() {
    e2e_send p
    e2e_wait_for "Type The Track File"
    e2e_send -l KORVA
    e2e_send Enter
    e2e_wait_for "►" 10
    # A few steps, so the stop lands in the middle of the play loop's pause.
    sleep 0.5
}

scene_new_layout() {
    e2e_send s
    e2e_wait_for "Your Track Files Are:" 10 2
    e2e_send -l DRAWN
    e2e_send Enter
    e2e_wait_for "·········" 10 1
    e2e_send -H 2d 2f 28
    e2e_wait_for "········═/╔" 10 1
}

scene_korva_layout() {
    e2e_send s
    e2e_wait_for "Your Track Files Are:" 10 2
    e2e_send -l KORVA
    e2e_send Enter
    e2e_wait_for "═" 10 1
    e2e_send Down Down
    e2e_send -l "XXXX"
    e2e_wait_for "XXXX" 10 3
}

scene_car_editor() {
    e2e_send e
    e2e_wait_for "Edit The Cars On Your Trains"
    e2e_send c
    e2e_wait_for "Of An Old OR New Train"
    e2e_send -l KORVAA
    e2e_send Enter
    e2e_wait_for "You May Edit This Train"
    e2e_send -l "QQQ"
    e2e_wait_for "QQQ" 10 17
}

# check_stop <scene> <how> <status>: how is ctrl-c (typed in the pane) or a signal name.
check_stop() {
    local scene=$1 how=$2 want=$3
    e2e_start 80 25
    e2e_wait_for "Yardmoor Main Menu" 10 6
    "scene_$scene"
    local before
    before=$(snapshot)
    case $how in
        ctrl-c) e2e_send C-c ;;
        *) kill -s "$how" "$E2E_PID" ;;
    esac
    local status
    status=$(e2e_wait_exit 5) || fail "$scene: the game did not stop on $how"
    [[ $status == "$want" ]] || fail "$scene: $how ended with status $status, not $want"
    e2e_terminal_sane
    local stray
    stray=$(find "$play" -name '.zb-tmp-*')
    [[ -z $stray ]] || fail "$scene: $how left temporary files: $stray"
    local after
    after=$(snapshot)
    [[ $after == "$before" ]] ||
        fail "$scene: $how changed the play directory:$(diff <(echo "$before") <(echo "$after"))"
    e2e_pass "$scene: $how ends with $want, a sane terminal and the files as they were"
}

for stop in "ctrl-c 130" "INT 130" "TERM 143" "HUP 129"; do
    read -r how status <<<"$stop"
    check_stop play "$how" "$status"
done
check_stop new_layout ctrl-c 130
check_stop new_layout TERM 143
# What the stopped editor left: the new layout's file as the chooser created it (empty, as
# every new layout starts), and no charted files for a drawing that was never finished.
[[ -f $play/DRAWN.TRK && ! -s $play/DRAWN.TRK ]] || fail "DRAWN.TRK is not the empty new file"
for ext in SW1 SW2 RT; do
    [[ ! -e $play/DRAWN.$ext ]] || fail "an unfinished drawing left DRAWN.$ext"
done
e2e_pass "an unfinished drawing leaves only the empty new layout file"
check_stop korva_layout INT 130
check_stop korva_layout HUP 129
check_stop car_editor TERM 143

