#!/usr/bin/env bash
# F10 on a full disk (a 64k tmpfs with one free page) gives ERROR NUMBER 61 and leaves the
# layout's four files as they were, with no temporary file behind; after the report's key the
# editor is back with the unsaved drawing, and once space is freed F10 saves it. A train
# that fails to save the same way is offered again on the train screen. Mounting needs root:
# the test is skipped where it cannot mount.
# Usage: test_save_set_full_disk.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layout_set.sh"
e2e_setup "$1" "$2"
play=$E2E_DIR/play
export E2E_KEEP_PLAY=1
mkdir -p "$play"
if ! mount -t tmpfs -o size=64k zimbrook-e2e "$play" 2>/dev/null; then
    echo "cannot mount a tmpfs here: test skipped"
    exit 77
fi
# The pane's shell sits in the play directory until the tmux server has gone.
unmount() {
    e2e_tmux kill-server >/dev/null 2>&1 || true
    local i
    for ((i = 0; i < 50; i++)); do
        umount "$play" 2>/dev/null && break
        sleep 0.1
    done
    mountpoint -q "$play" && umount -l "$play"
    e2e_cleanup
}
trap unmount EXIT

layout_set_write "$play"
old=$(layout_set_sums "$play")
# fill [pages]: leaves the tmpfs that many pages (none by default) short of full.
fill() {
    dd if=/dev/zero of="$play/.fill" bs=4096 2>/dev/null || true
    truncate -s -$((4096 * ${1:-0})) "$play/.fill"
}
fill 1

e2e_start 80 25
e2e_wait_for "Main Menu"
layout_set_edit
e2e_wait_for "ERROR NUMBER  61" 10 || fail "no error 61"
[[ $(layout_set_sums "$play") == "$old" ]] || fail "files changed"
[[ -z $(layout_set_leftovers "$play") ]] || fail "left $(layout_set_leftovers "$play")"
e2e_send Enter
e2e_wait_for "········<" 10 1 || fail "the editor did not come back with the drawing"
e2e_row 23 | grep -qF "ERROR" && fail "the report stayed over the drawing"
e2e_screen | grep -qF "Main Menu" && fail "back at the menu"
rm "$play/.fill"
e2e_send F10
e2e_wait_for "Main Menu" 10 || fail "the second F10 did not save"
changed=$(diff <(echo "$old") <(layout_set_sums "$play") | grep -c '^>' || true)
[[ $changed == 4 ]] || fail "the second F10 changed $changed of the four files"
[[ $(head -c 9 "$play/FIX.TRK" | od -An -tx1 | tr -d ' \n') == fafafafafafafafa* ]] ||
    fail "FIX.TRK does not hold the drawing"

fill
e2e_send e
e2e_wait_for "Edit The Cars On Your Trains" 10
e2e_send c
e2e_wait_for "Your Trains Are:" 10
e2e_send -l newt
e2e_send Enter
e2e_wait_for "You May Create A New Train Called NEWT" 10
e2e_send -l XY
e2e_send Enter
e2e_wait_for "ERROR NUMBER  61" 10 || fail "no error 61 for the train"
e2e_send Enter
e2e_wait_for "NEWT IS NOT SAVED: TYPE ITS NAME TO SAVE IT AGAIN" 10 19 ||
    fail "the train screen did not come back with the unsaved train"
[[ ! -e $play/NEWT.CAR ]] || fail "NEWT.CAR written on a full disk"
rm "$play/.fill"
e2e_send -l newt
e2e_send Enter
e2e_wait_for "Current Train:  XY" 10 16 || fail "the unsaved cars were not offered"
e2e_send Enter
e2e_wait_for "NEWT    .CAR" 10 || fail "NEWT not listed after the save"
[[ $(cat "$play/NEWT.CAR") == $'XY\r' ]] || fail "NEWT.CAR holds $(od -c "$play/NEWT.CAR")"
e2e_send Enter
e2e_wait_for "Edit The Cars On Your Trains" 10
e2e_send q
e2e_wait_for "Main Menu" 10
e2e_send q
status=$(e2e_wait_exit 10)
[[ $status == 0 ]] || fail "exit status $status"
[[ -z $(layout_set_leftovers "$play") ]] || fail "left $(layout_set_leftovers "$play")"
e2e_pass "F10 on a full disk changes none of the four files and keeps the drawing to save again; a train likewise"
