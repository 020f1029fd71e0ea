# Every way the game can be stopped from outside gives the terminal back in order, with the
# exit status of the signal.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"

check_stop() {
    local how=$1 want=$2
    e2e_start 80 25
    e2e_wait_for "Yardmoor Main Menu" 10 6
    case $how in
        ctrl-c) e2e_send C-c ;;
        *) kill -s "$how" "$E2E_PID" ;;
    esac
    local status
    status=$(e2e_wait_exit 5)
    [[ $status == "$want" ]] || { echo "FAIL: $how ended with status $status, not $want"; exit 1; }
    e2e_terminal_sane
    e2e_pass "$how ends with status $want and a sane terminal"
}

check_stop ctrl-c 130
check_stop TERM 143
check_stop HUP 129

# Not on a terminal: one line on stderr, status 2, nothing else.
set +e
message=$("$E2E_BIN" </dev/null 2>&1 >/dev/null)
status=$?
set -e
[[ $status == 2 ]] || { echo "FAIL: without a terminal the status was $status"; exit 1; }
[[ $message == "zimbrook: standard input and output must be a terminal" ]] ||
    { echo "FAIL: without a terminal the message was: $message"; exit 1; }
e2e_pass "without a terminal: one line and status 2"
