#!/usr/bin/env bash
# F10 with any one of the layout's four files write-protected gives ERROR NUMBER 70 and
# leaves all four as they were, with no temporary file behind; without protection the same
# edit changes all four, also when F10 is pressed again in the editor the report returns to.
# Runs the game as a user whom file modes bind.
# Usage: test_save_set_protected.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layout_set.sh"
e2e_setup "$1" "$2"
e2e_unprivileged
play=$E2E_DIR/play
export E2E_KEEP_PLAY=1

# prepare [file]: a fresh play directory owned by the game's user, with file write-protected.
prepare() {
    rm -rf "$play"
    mkdir -p "$play"
    layout_set_write "$play"
    chown -R "$E2E_USER" "$play"
    [[ -z ${1:-} ]] || chmod a-w "$play/$1"
}

prepare
old=$(layout_set_sums "$play")
e2e_start 80 25
e2e_wait_for "Main Menu"
layout_set_edit
e2e_quit
new=$(layout_set_sums "$play")
changed=$(diff <(echo "$old") <(echo "$new") | grep -c '^>' || true)
[[ $changed == 4 ]] || fail "the edit changed $changed of the four files, not all four"

for file in FIX.TRK FIX.SW1 FIX.SW2 FIX.RT; do
    prepare "$file"
    e2e_start 80 25
    e2e_wait_for "Main Menu"
    layout_set_edit
    e2e_wait_for "ERROR NUMBER  70" 10 || fail "$file write-protected: no error 70"
    [[ $(layout_set_sums "$play") == "$old" ]] || fail "$file write-protected: files changed"
    [[ -z $(layout_set_leftovers "$play") ]] || fail "$file write-protected: left $(layout_set_leftovers "$play")"
    # The editor comes back with the unsaved drawing; without the protection F10 saves it.
    e2e_send Enter
    e2e_wait_for "········<" 10 1 || fail "$file write-protected: the drawing was not kept"
    chmod u+w "$play/$file"
    e2e_send F10
    e2e_quit
    [[ $(layout_set_sums "$play") == "$new" ]] || fail "$file: the second F10 did not save all four"
done
e2e_pass "F10 with any one file write-protected changes none of the four, and keeps the drawing"
