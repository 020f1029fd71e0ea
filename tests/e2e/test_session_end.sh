# Every way a session can end from outside, or go wrong at the terminal: each signal whose
# default would end the process gives the terminal back in order with 128 + its number;
# SIGPIPE is ignored; Ctrl-S does not freeze play; a lost terminal ends the game as a hang-up
# would; a terminal that cannot place the cursor is refused; and play is held while the pane
# is too small for it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"

pane_modes() { stty -a <"$(e2e_tmux display-message -p -t game '#{pane_tty}')"; }
has_mode() { grep -Eq "(^|[ ;])$1([ ;]|$)"; }

start_play() {
    e2e_start 80 25
    e2e_wait_for "Yardmoor Main Menu" 10 6
    e2e_send p
    e2e_wait_for "Type The Track File" 10
    e2e_send -l KORVA
    e2e_send Enter
    e2e_wait_for "►" 10
}

for how in QUIT USR1 USR2 ALRM C-\\; do
    case $how in
        C-\\) want=131 ;;
        *) want=$((128 + $(kill -l "$how"))) ;;
    esac
    start_play
    case $how in
        C-\\) e2e_send 'C-\' ;;
        *) kill -s "$how" "$E2E_PID" ;;
    esac
    status=$(e2e_wait_exit 5)
    [[ $status == "$want" ]] || fail "$how ended with status $status, not $want"
    e2e_terminal_sane
    pane_modes | has_mode ixon || fail "$how left flow control off"
    e2e_pass "$how in play ends with status $want and a sane terminal"
done

e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6
kill -s PIPE "$E2E_PID"
sleep 0.3
kill -0 "$E2E_PID" 2>/dev/null || fail "SIGPIPE ended the game"
e2e_send q
[[ $(e2e_wait_exit) == 0 ]] || fail "Q after SIGPIPE did not end with status 0"
e2e_pass "SIGPIPE is ignored"

# Ctrl-S is a key like any other: the trains go on.
start_play
pane_modes | has_mode -ixon || fail "flow control is on during play"
e2e_send C-s
sleep 0.3
before=$(e2e_screen | head -23)
sleep 1
[[ $(e2e_screen | head -23) != "$before" ]] || fail "Ctrl-S froze the game"
e2e_leave_play
e2e_send q
[[ $(e2e_wait_exit) == 0 ]] || fail "Q did not end with status 0"
e2e_pass "Ctrl-S does not freeze play; flow control off during play and back after"

# Held while the pane is too small: no steps, and keys typed meanwhile dropped.
start_play
sleep 0.5
column_of_engine() { e2e_row 1 | awk '{ print index($0, "►") }'; }
col=$(column_of_engine)
e2e_tmux resize-window -t game -x 70 -y 20
e2e_wait_for "this one is 70 x 20." 5
e2e_send 2
sleep 2
e2e_tmux resize-window -t game -x 80 -y 25
e2e_wait_for "►" 5 1
after=$(column_of_engine)
((after >= col && after - col <= 3)) || fail "the train went from column $col to $after while held"
engines=$(e2e_row 1 | grep -o "►" | wc -l)
((engines == 1)) || fail "the 2 typed while held launched train B"
e2e_pass "play is held below 80 x 25 (column $col, then $after) and its keys are dropped"
e2e_leave_play
e2e_send q
e2e_wait_exit >/dev/null

# No cursor addressing: refused with one line, status 1; vt100 still plays.
E2E_ENV="TERM=dumb" e2e_start 80 25
status=$(e2e_wait_exit 5)
[[ $status == 1 ]] || fail "TERM=dumb ended with status $status"
text=$(e2e_tmux capture-pane -p -J -t game | sed '/^$/d')
want="zimbrook: this terminal cannot place the cursor (TERM=dumb); 80 x 25 with cursor addressing is needed"
[[ $text == "$want" ]] || fail "TERM=dumb showed: $text"
e2e_pass "TERM=dumb is refused with one line and status 1"
E2E_ENV="TERM=vt100" e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6
e2e_send q
[[ $(e2e_wait_exit) == 0 ]] || fail "vt100 did not quit with status 0"
E2E_ENV=""
e2e_pass "vt100 still shows the menu"

# A lost terminal: the game in a session of its own (no hang-up signal reaches it), then the
# tmux server killed. It must end at once, with the hang-up's status.
cat >"$E2E_DIR/lost.sh" <<RUN
#!/bin/sh
cd "$E2E_DIR/play"
sh -c 'echo \$\$ > "$E2E_DIR/game.pid"; exec "$E2E_BIN"'
echo \$? > "$E2E_DIR/status"
RUN
e2e_fresh_server
rm -f "$E2E_DIR/status" "$E2E_DIR/game.pid"
e2e_tmux -u new-session -d -s game -x 80 -y 25 \
    env LANG=C.UTF-8 LC_ALL=C.UTF-8 XDG_STATE_HOME="$E2E_DIR/state" SDL_AUDIODRIVER=dummy \
    setsid -w sh "$E2E_DIR/lost.sh"
e2e_wait_for "Yardmoor Main Menu" 10 6
pid=$(cat "$E2E_DIR/game.pid")
e2e_tmux kill-server
for ((i = 0; i < 30; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "the game outlived its terminal"; }
for ((i = 0; i < 30; i++)); do [[ -s $E2E_DIR/status ]] && break; sleep 0.1; done
[[ $(cat "$E2E_DIR/status") == 129 ]] || fail "a lost terminal ended with status $(cat "$E2E_DIR/status")"
e2e_pass "a lost terminal ends the game at once with status 129"
