#!/usr/bin/env bash
# F10 on a full disk (a 64k tmpfs with one free page) gives ERROR NUMBER 61 and leaves the
# layout's four files as they were, with no temporary file behind. Mounting needs root: the
# test is skipped where it cannot mount.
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
dd if=/dev/zero of="$play/.fill" bs=4096 2>/dev/null || true
truncate -s -4096 "$play/.fill"

e2e_start 80 25
e2e_wait_for "Main Menu"
layout_set_edit
e2e_wait_for "ERROR NUMBER  61" 10 || fail "no error 61"
e2e_send Enter
e2e_wait_for "Main Menu" 10
e2e_send q
status=$(e2e_wait_exit 10)
[[ $status == 0 ]] || fail "exit status $status"
[[ $(layout_set_sums "$play") == "$old" ]] || fail "files changed"
[[ -z $(layout_set_leftovers "$play") ]] || fail "left $(layout_set_leftovers "$play")"
e2e_pass "F10 on a full disk changes none of the four files"
