#!/usr/bin/env bash
# The main menu as a player meets it: start in a directory with the default data, see the
# menu at its places, quit with Q, and find the terminal as it was.
# Usage: test_main_menu.sh <zimbrook binary> <source dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$1" "$2"

e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu"
e2e_expect_at 2 1 "  Zimbrook"
e2e_expect_at 6 25 "Yardmoor Main Menu"
e2e_expect_at 8 15 "C  Color Set Up"
e2e_expect_at 9 15 "S  Screen Layout, Create Or Edit"
e2e_expect_at 10 15 "E  Edit, Create Or Select Train Cars"
e2e_expect_at 11 15 "P  Play Zimbrook"
e2e_expect_at 13 15 "Q  Or ESC  To Quit"
cursor=$(e2e_tmux display-message -p -t game '#{cursor_y},#{cursor_x}')
[[ "$cursor" == "13,14" ]] || { echo "FAIL: cursor at $cursor (0-based), wanted row 14 column 15"; exit 1; }
[[ $(stat -c %s "$E2E_DIR/play/KORVACLR") == 16 ]] || { echo "FAIL: colour file is not 16 bytes"; exit 1; }

# A key that is no choice changes nothing.
before=$(e2e_screen)
e2e_send x
sleep 0.3
[[ "$(e2e_screen)" == "$before" ]] || { echo "FAIL: an ignored key changed the screen"; exit 1; }

e2e_send q
status=$(e2e_wait_exit)
[[ $status == 0 ]] || { echo "FAIL: exit status $status"; exit 1; }
e2e_terminal_sane
if e2e_screen | grep -qF "Yardmoor Main Menu"; then
    echo "FAIL: the menu is still on the terminal after quitting"
    exit 1
fi
echo "PASS: main menu"
