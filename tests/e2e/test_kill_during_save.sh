#!/usr/bin/env bash
# The game killed (SIGKILL) at random moments around F10: after the next start-up the
# layout's four files are either all the old ones or all the new ones, and no temporary file
# or journal is left.
# Usage: test_kill_during_save.sh <zimbrook binary> <source dir> [kills]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layout_set.sh"
e2e_setup "$1" "$2"
kills=${3:-40}
play=$E2E_DIR/play
export E2E_KEEP_PLAY=1

prepare() {
    rm -rf "$play"
    mkdir -p "$play"
    layout_set_write "$play"
}

# Starts the game and quits it from the menu: start-up alone.
start_and_quit() {
    e2e_start 80 25
    e2e_wait_for "Main Menu"
    e2e_send q
    [[ $(e2e_wait_exit 10) == 0 ]] || fail "exit status after start-up"
}

prepare
old=$(layout_set_sums "$play")
e2e_start 80 25
e2e_wait_for "Main Menu"
layout_set_edit
e2e_wait_for "Main Menu" 10
e2e_send q
e2e_wait_exit 10 >/dev/null
new=$(layout_set_sums "$play")
[[ $new != "$old" ]] || fail "the edit changed nothing"

outcomes_old=0 outcomes_new=0 interrupted=0
for ((k = 1; k <= kills; k++)); do
    prepare
    e2e_start 80 25
    e2e_wait_for "Main Menu"
    layout_set_edit
    # Spread over the few milliseconds the save takes, and a little before and after.
    sleep "$(printf '0.%03d' $((RANDOM % 40)))"
    kill -KILL "$E2E_PID" 2>/dev/null || true
    e2e_wait_exit 10 >/dev/null
    [[ -z $(layout_set_leftovers "$play") && $(layout_set_sums "$play") == "$old" ]] ||
        [[ -z $(layout_set_leftovers "$play") && $(layout_set_sums "$play") == "$new" ]] ||
        interrupted=$((interrupted + 1))

    start_and_quit
    sums=$(layout_set_sums "$play")
    if [[ $sums == "$old" ]]; then
        outcomes_old=$((outcomes_old + 1))
    elif [[ $sums == "$new" ]]; then
        outcomes_new=$((outcomes_new + 1))
    else
        diff <(echo "$old") <(echo "$sums") || true
        fail "kill $k: the four files are neither all old nor all new"
    fi
    [[ -z $(layout_set_leftovers "$play") ]] || fail "kill $k: start-up left $(layout_set_leftovers "$play")"
done
echo "$kills kills: $outcomes_old all old, $outcomes_new all new; $interrupted caught mid-save"
e2e_pass "a kill at any moment of F10 leaves all four files old or all new"
