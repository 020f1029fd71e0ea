#!/usr/bin/env bash
# The main menu as a player meets it: start in a directory with the default data, see the
# menu at its places, quit with Q, and find the terminal as it was.
# Usage: test_main_menu.sh <zimbrook binary> <source dir>
set -euo pipefail

bin=$(realpath "${1:?zimbrook binary}")
src=$(realpath "${2:?source dir}")

play=$(mktemp -d)
sock="zb-menu-$$"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    rm -rf "$play"
}
trap cleanup EXIT

cp "$src"/data/KORVA* "$play"/

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    tmux -L "$sock" capture-pane -p -t menu >&2 || true
    exit 1
}

screen() { tmux -L "$sock" capture-pane -p -t menu; }

# Waits until the pane shows the text (up to about 10 seconds).
wait_for() {
    for _ in $(seq 100); do
        if screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    fail "never saw: $1"
}

# The text must stand at row r (1-based), column c.
expect_at() {
    local r=$1 c=$2 text=$3 line
    line=$(screen | sed -n "${r}p")
    [[ "${line:c-1:${#text}}" == "$text" ]] || fail "row $r col $c: wanted '$text', got '$line'"
}

tmux -L "$sock" -f /dev/null new-session -d -s menu -x 80 -y 25 \
    "cd '$play' && SDL_AUDIODRIVER=dummy '$bin'; echo \"EXITED:\$?\"; \
     stty -a | grep -qE '(^| )-(icanon|echo)( |$)' && echo RAW || echo SANE; sleep 60"

wait_for "Yardmoor Main Menu"
expect_at 2 1 "  Zimbrook"
expect_at 6 25 "Yardmoor Main Menu"
expect_at 8 15 "C  Color Set Up"
expect_at 9 15 "S  Screen Layout, Create Or Edit"
expect_at 10 15 "E  Edit, Create Or Select Train Cars"
expect_at 11 15 "P  Play Zimbrook"
expect_at 13 15 "Q  Or ESC  To Quit"
cursor=$(tmux -L "$sock" display-message -p -t menu '#{cursor_y},#{cursor_x}')
[[ "$cursor" == "13,14" ]] || fail "cursor at $cursor (0-based), wanted row 14 column 15"
[[ -s "$play/KORVACLR" ]] || fail "no colour file written"
[[ $(stat -c %s "$play/KORVACLR") == 16 ]] || fail "colour file is not 16 bytes"

# A key that is no choice changes nothing.
tmux -L "$sock" send-keys -t menu x
sleep 0.3
expect_at 6 25 "Yardmoor Main Menu"

tmux -L "$sock" send-keys -t menu q
wait_for "EXITED:0"
wait_for "SANE"
if screen | grep -qF "Yardmoor Main Menu"; then fail "the menu is still on the terminal after quitting"; fi
echo "PASS: main menu"
