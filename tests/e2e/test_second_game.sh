#!/usr/bin/env bash
# A second game started in a play directory that a running game holds says so, exits 1 and
# touches nothing, neither the directory nor its terminal; the first game plays on.
# Usage: test_second_game.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2"
play=$E2E_DIR/play

# Every entry of the play directory with its size, time and checksum.
snapshot() {
    (cd "$play" && find . -printf '%p %s %T@ %i\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

e2e_start 80 25
e2e_wait_for "Main Menu"
before=$(snapshot)

e2e_tmux new-window -t game -n second \
    "cd '$play' && '$E2E_BIN' 2>'$E2E_DIR/second.err'; echo \$? >'$E2E_DIR/second.status'; stty -a >'$E2E_DIR/second.stty'; exec sleep 3600"
for ((i = 0; i < 100; i++)); do
    [[ -s $E2E_DIR/second.stty ]] && break
    sleep 0.05
done
[[ $(cat "$E2E_DIR/second.status") == 1 ]] || fail "second game: exit status $(cat "$E2E_DIR/second.status")"
expected="zimbrook: another game is running in $(realpath "$play")"
[[ $(cat "$E2E_DIR/second.err") == "$expected" ]] ||
    fail "second game said '$(cat "$E2E_DIR/second.err")', not '$expected'"
grep -Eq '(^| )icanon( |;|$)' "$E2E_DIR/second.stty" || fail "second game changed its terminal"
[[ -z $(e2e_tmux capture-pane -p -t game:second | tr -d ' \n') ]] || fail "second game drew on its terminal"
[[ $(snapshot) == "$before" ]] || fail "second game touched the play directory"

e2e_tmux select-window -t game:0
e2e_send s
e2e_wait_for "Your Track Files Are:" 10 2
# Esc and Enter in one write would be Alt+Enter: Enter goes once the Esc shows in the field.
e2e_send Escape
e2e_wait_for "←" 5 18
e2e_send Enter
e2e_wait_for "Main Menu" 10
e2e_send q
status=$(e2e_wait_exit 10)
[[ $status == 0 ]] || fail "first game: exit status $status"
e2e_pass "a second game in a held directory is refused and touches nothing"
