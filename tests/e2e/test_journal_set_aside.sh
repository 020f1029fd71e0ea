#!/usr/bin/env bash
# A save journal that cannot be completed (it names a directory) is set aside at the first
# start with one notice, changes no file and blocks no save; the next start says nothing.
# Usage: test_journal_set_aside.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layout_set.sh"
e2e_setup "$1" "$2"
play=$E2E_DIR/play
export E2E_KEEP_PLAY=1
mkdir -p "$play"
layout_set_write "$play"
old=$(layout_set_sums "$play")
mkdir "$play/GONE.RT"
printf 'new' >"$play/.zb-tmp-AAAAAAAAAA"
printf 'new' >"$play/.zb-tmp-BBBBBBBBBB"
printf 'zimbrook save set\n.zb-tmp-AAAAAAAAAA FIX.TRK\n.zb-tmp-BBBBBBBBBB GONE.RT\nend\n' \
    >"$play/.zb-journal"

e2e_start 80 25
e2e_wait_for "IT IS SET ASIDE AS .zb-journal-aside, AND NO FILE WAS CHANGED." 10 11 ||
    fail "no notice"
[[ $(layout_set_sums "$play") == "$old" ]] || fail "the set-aside journal changed a file"
e2e_send Enter
e2e_wait_for "Main Menu" 10
layout_set_edit
e2e_quit
changed=$(diff <(echo "$old") <(layout_set_sums "$play") | grep -c '^>' || true)
[[ $changed == 4 ]] || fail "the save after it changed $changed of the four files"
[[ $(layout_set_leftovers "$play") == .zb-journal-aside ]] ||
    fail "left $(layout_set_leftovers "$play")"

e2e_start 80 25
e2e_wait_for "Main Menu" 10 || fail "the second start did not go straight to the menu"
e2e_screen | grep -qF "SET ASIDE" && fail "the notice came again"
e2e_quit
e2e_pass "a journal that cannot be completed is set aside once and blocks no save"
