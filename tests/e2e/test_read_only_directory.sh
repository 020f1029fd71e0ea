#!/usr/bin/env bash
# A play directory the game cannot write (a shared install: the default data set only, no
# colour or monitor file) is playable: start-up shows the menu without an error, the
# default trains are loaded and run, returning to the menu reports nothing, and nothing is
# written. Runs the game as a user whom file modes bind.
# Usage: test_read_only_directory.sh <zimbrook binary> <source dir>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2"
e2e_unprivileged
play=$E2E_DIR/play
export E2E_KEEP_PLAY=1

mkdir -p "$play"
cp "$E2E_SRC"/data/KORVA?.CAR "$play/"
# RING: row 1 is straight track from edge to edge, the rest open ground, no switches.
{
    head -c 79 /dev/zero | tr '\0' '\315'
    head -c $((22 * 79)) /dev/zero | tr '\0' '\372'
} >"$play/RING.TRK"
head -c $((23 * 158)) /dev/zero >"$play/RING.SW1"
: >"$play/RING.SW2"
printf ' .0434783 \r\n' >"$play/RING.RT"
chmod a-w "$play"/* "$play"
snapshot() {
    (cd "$play" && find . -printf '%p %s %T@ %i\n' | sort && sha256sum ./*)
}
before=$(snapshot)

e2e_start 80 25
e2e_wait_for "Main Menu"
sleep 0.3
e2e_screen | grep -q "ERROR" && fail "start-up reported an error"

# Train A runs with the default cars of KORVAA.CAR behind its locomotive.
e2e_send p
e2e_wait_for "Type The Track File To Load Or  Q  To Quit"
e2e_send -l RING
e2e_send Enter
e2e_wait_for "░▒▓██" 10 1 || fail "the default trains were not loaded"
e2e_leave_play
sleep 0.3
e2e_screen | grep -q "ERROR" && fail "the return to the menu reported an error"
e2e_send q
status=$(e2e_wait_exit 10)
[[ $status == 0 ]] || fail "exit status $status"
[[ $(snapshot) == "$before" ]] ||
    fail "the read-only directory changed"
chmod u+w "$play"
e2e_pass "a read-only play directory is playable"
