# Every way the game can be stopped from outside gives the terminal back in order, with the
# exit status of the signal; Ctrl-Z gives it back until fg.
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
# A fault signal, even one sent from outside, ends the game with its default action once the
# terminal is given back: no broken game left drawing over the shell.
check_stop ABRT 134
check_stop SEGV 139

# Not on a terminal: one line on stderr, status 2, nothing else.
set +e
message=$("$E2E_BIN" </dev/null 2>&1 >/dev/null)
status=$?
set -e
[[ $status == 2 ]] || { echo "FAIL: without a terminal the status was $status"; exit 1; }
[[ $message == "zimbrook: standard input and output must be a terminal" ]] ||
    { echo "FAIL: without a terminal the message was: $message"; exit 1; }
e2e_pass "without a terminal: one line and status 2"

# Ctrl-Z at an interactive shell: the prompt gets the cursor and the shell's modes back, fg
# brings the game back whole with the cursor hidden in play.
e2e_fresh_server
e2e_tmux -u new-session -d -s game -x 80 -y 25 \
    env LANG=C.UTF-8 LC_ALL=C.UTF-8 XDG_STATE_HOME="$E2E_DIR/state" ZIMBROOK_SOUND=off \
    PS1='prompt$ ' bash --norc --noprofile -i
rm -rf "$E2E_DIR/play" && mkdir -p "$E2E_DIR/play" && cp "$E2E_SRC"/data/KORVA* "$E2E_DIR/play/"
e2e_send "cd $E2E_DIR/play && $E2E_BIN" Enter
e2e_wait_for "Yardmoor Main Menu" 10 6
e2e_send p
e2e_wait_for "Type The Track File" 10
e2e_send KORVA Enter
e2e_wait_for "►" 10
cursor() { e2e_tmux display-message -p -t game '#{cursor_flag}'; }
[[ $(cursor) == 0 ]] || fail "the cursor shows in play"
e2e_send C-z
e2e_wait_for "Stopped" 5
[[ $(cursor) == 1 ]] || fail "Ctrl-Z left the cursor hidden at the prompt"
e2e_send "stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(echo|icanon)' | tr '\n' ' '; echo" Enter
e2e_wait_for "icanon echo" 5
e2e_pass "Ctrl-Z gives the prompt the cursor, echo and line editing"
e2e_send fg Enter
e2e_wait_for "1-3 send" 5 25
sleep 0.3
[[ $(cursor) == 0 ]] || fail "fg left the cursor showing in play"
e2e_leave_play
e2e_send q
e2e_wait_for "prompt$" 5
e2e_send 'echo status=$?' Enter
e2e_wait_for "status=0" 5
e2e_pass "fg brings the game back with the cursor hidden, and it ends with status 0"
