#!/usr/bin/env bash
# The installed game: `cmake --install` puts the game, the default data set and the manual
# page in place, and the installed game, started where there is no layout, plays in the
# player's play directory, prepared from the installed data set without overwriting the
# player's files.
# Usage: test_install.sh <zimbrook binary> <source dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"
build=$(dirname "$E2E_BIN")
prefix=$E2E_DIR/prefix
data_set=(KORVA.TRK KORVA.SW1 KORVA.SW2 KORVA.RT KORVAA.CAR KORVAB.CAR KORVAC.CAR KORVACLR)

fail() {
    echo "FAIL: $*"
    e2e_screen 2>/dev/null || true
    exit 1
}

"${CMAKE_COMMAND:-cmake}" --install "$build" --prefix "$prefix" >"$E2E_DIR/install.log" ||
    { cat "$E2E_DIR/install.log"; fail "cmake --install failed"; }

[[ -x $prefix/bin/zimbrook ]] || fail "no bin/zimbrook"
for file in "${data_set[@]}"; do
    cmp -s "$E2E_SRC/data/$file" "$prefix/share/zimbrook/$file" ||
        fail "share/zimbrook/$file is missing or differs from data/$file"
done
# Every layout, switch, route and train file ships, whatever its layout is called, and the
# trains' colours; nothing else.
for file in "$E2E_SRC"/data/*; do
    name=${file##*/}
    if [[ ${name^^} =~ \.(TRK|SW1|SW2|RT|CAR)$ || $name == KORVACLR ]]; then
        cmp -s "$file" "$prefix/share/zimbrook/$name" || fail "share/zimbrook/$name is missing"
    else
        [[ ! -e $prefix/share/zimbrook/$name ]] || fail "share/zimbrook/$name is not game data"
    fi
done
[[ -s $prefix/share/man/man6/zimbrook.6 ]] || fail "no share/man/man6/zimbrook.6"
if command -v groff >/dev/null 2>&1; then
    warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man6/zimbrook.6" 2>&1)
    [[ -z $warnings ]] || fail "the manual page does not format cleanly: $warnings"
fi
e2e_pass "cmake --install puts the game, the data set and the manual page in place"

# An installed data set may be read-only; the player's copies must still take saves.
chmod a-w "$prefix"/share/zimbrook/*
E2E_BIN=$prefix/bin/zimbrook
export E2E_EMPTY=1

# The play directory under XDG_DATA_HOME, where the player already has a train of their own.
own=$E2E_DIR/xdg/zimbrook
mkdir -p "$own"
printf 'MINE\r\n' >"$own/KORVAA.CAR"
E2E_ENV="XDG_DATA_HOME=$E2E_DIR/xdg HOME=$E2E_DIR/home" e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6
[[ $(cat "$own/KORVAA.CAR") == $'MINE\r' ]] || fail "the player's KORVAA.CAR was overwritten"
for file in "${data_set[@]}"; do
    [[ -e $own/$file ]] || fail "$file is missing from the play directory"
    # The owner's write bit itself: a check with -w means nothing when the tests run as root.
    mode=$(stat -c %A "$own/$file")
    [[ ${mode:2:1} == w ]] || fail "the play directory's $file is read-only: $mode"
    [[ $file == KORVAA.CAR ]] || cmp -s "$E2E_SRC/data/$file" "$own/$file" ||
        fail "the play directory's $file differs from the data set"
done
# The game runs there: its own files appear beside the data set, and the layout plays.
[[ -e $own/KORVACLR ]] || fail "the game did not start in the play directory"
e2e_send p
e2e_wait_for "Type The Track File"
e2e_send -l KORVA
e2e_send Enter
e2e_wait_for "►" 10
e2e_leave_play
e2e_send q
status=$(e2e_wait_exit 10) || fail "the installed game did not end"
[[ $status == 0 ]] || fail "the installed game ended with status $status"
[[ ! -e $E2E_DIR/home/.local ]] || fail "with XDG_DATA_HOME set, the game used \$HOME"
e2e_pass "the installed game prepares \$XDG_DATA_HOME/zimbrook, keeps the player's files and plays"

# Without XDG_DATA_HOME the play directory is ~/.local/share/zimbrook.
E2E_ENV="XDG_DATA_HOME= HOME=$E2E_DIR/home" e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6
e2e_send q
status=$(e2e_wait_exit 10) || fail "the installed game did not end"
[[ $status == 0 ]] || fail "the installed game ended with status $status"
for file in "${data_set[@]}" KORVACLR; do
    [[ -e $E2E_DIR/home/.local/share/zimbrook/$file ]] || fail "\$HOME/.local/share/zimbrook has no $file"
done
e2e_pass "without XDG_DATA_HOME the play directory is ~/.local/share/zimbrook"
