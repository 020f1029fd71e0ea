# The game in a pane too small for it, then in one of the right size: the size message, the
# main menu, quitting, and a sane terminal afterwards.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"

e2e_start 70 20
e2e_wait_for "Zimbrook needs a terminal of 80 x 25; this one is 70 x 20."
e2e_pass "a 70 x 20 pane shows the size needed"

# Growing the pane brings the game's screen back, redrawn.
e2e_tmux resize-window -t game -x 80 -y 25
e2e_wait_for "Yardmoor Main Menu" 10 6
e2e_pass "growing the pane to 80 x 25 redraws the game"
e2e_send q
[[ $(e2e_wait_exit) == 0 ]] || { echo "FAIL: quitting did not end with status 0"; exit 1; }

e2e_start 80 25
if ! e2e_wait_for "Yardmoor Main Menu" 10 6 >/dev/null; then
    e2e_wait_for "PLEASE WAIT" 1
    e2e_wait_for "Yardmoor Main Menu" 10 6
fi
e2e_pass "an 80 x 25 pane shows the main menu"
e2e_send q
status=$(e2e_wait_exit)
[[ $status == 0 ]] || { echo "FAIL: Q ended with status $status"; exit 1; }
e2e_terminal_sane
e2e_pass "Q quits with status 0 and the terminal is sane"

# 80 x 24, the common default: the message says how to go on and how to leave, and Q or Esc
# ends the game cleanly.
for key in q Escape; do
    e2e_start 80 24
    e2e_wait_for "this one is 80 x 24." 10
    e2e_wait_for "Q or Esc ends it." 2
    e2e_send "$key"
    status=$(e2e_wait_exit 5)
    [[ $status == 0 ]] || { echo "FAIL: $key at the size message ended with status $status"; exit 1; }
    e2e_terminal_sane
    e2e_pass "$key at the 80 x 24 size message ends the game with status 0 and a sane terminal"
done
