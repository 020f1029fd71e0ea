#!/usr/bin/env bash
# The command line and the play-directory rule as a player meets them: --help and --version
# answer without a terminal and write nothing; started in a directory without a layout the
# game plays in the player's play directory, seeded from the data set, and writes nothing
# where it was started, even where stray track files lie; --dir plays in a directory as it
# stands.
# Usage: test_command_line.sh <zimbrook binary> <source dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"

fail() {
    echo "FAIL: $*"
    e2e_screen 2>/dev/null || true
    exit 1
}

# Runs the game outside a terminal in an empty directory with an empty home.
bare() {
    rm -rf "$E2E_DIR/bare" "$E2E_DIR/bare-home"
    mkdir -p "$E2E_DIR/bare" "$E2E_DIR/bare-home"
    (cd "$E2E_DIR/bare" && env -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$E2E_DIR/bare-home" \
        "$E2E_BIN" "$@" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err")
}
untouched() {
    [[ -z $(ls -A "$E2E_DIR/bare" "$E2E_DIR/bare-home" | grep -v ':$' || true) ]] ||
        fail "zimbrook $* wrote files: $(find "$E2E_DIR/bare" "$E2E_DIR/bare-home" -mindepth 1)"
}

for option in --help -h; do
    bare "$option" || fail "zimbrook $option ended with status $?"
    grep -q '^Usage: zimbrook \[--dir DIR\]' "$E2E_DIR/out" || fail "$option printed: $(cat "$E2E_DIR/out")"
    grep -q 'ZIMBROOK_SOUND' "$E2E_DIR/out" || fail "$option does not name the environment"
    [[ ! -s $E2E_DIR/err ]] || fail "$option wrote to stderr: $(cat "$E2E_DIR/err")"
    untouched "$option"
done
bare --version || fail "zimbrook --version ended with status $?"
[[ $(cat "$E2E_DIR/out") =~ ^zimbrook\ [0-9]+\.[0-9]+ ]] || fail "--version printed: $(cat "$E2E_DIR/out")"
untouched --version
e2e_pass "--help and --version answer on stdout with status 0, with no terminal, writing nothing"

while read -r args want; do
    status=0
    # shellcheck disable=SC2086
    bare $args || status=$?
    [[ $status == 2 ]] || fail "zimbrook $args ended with status $status, not 2"
    grep -qF "zimbrook: $want" "$E2E_DIR/err" || fail "zimbrook $args said: $(cat "$E2E_DIR/err")"
    [[ ! -s $E2E_DIR/out ]] || fail "zimbrook $args wrote to stdout"
    untouched "$args"
done <<'CASES'
--bogus unknown option --bogus
KORVA unexpected argument KORVA
--dir --dir needs a directory
CASES
e2e_pass "a mistaken command line is refused with status 2 and a hint"

# The player's first start: an empty directory, no XDG_DATA_HOME (and a relative one,
# which is ignored), nothing in the home directory yet.
home=$E2E_DIR/home
data_set=(KORVA.TRK KORVA.SW1 KORVA.SW2 KORVA.RT KORVAA.CAR KORVAB.CAR KORVAC.CAR)
for xdg in "" "XDG_DATA_HOME=rel/data"; do
    rm -rf "$home"
    E2E_EMPTY=1 E2E_ENV="HOME=$home $xdg" e2e_start 80 25
    e2e_wait_for "Yardmoor Main Menu" 10 6 || fail "no main menu"
    e2e_send p
    e2e_wait_for "Type The Track File" || fail "no track chooser"
    e2e_send -l KORVA
    e2e_send Enter
    e2e_wait_for "►" 10 || fail "KORVA does not play"
    e2e_leave_play || fail "no abandon question or no menu after play"
    e2e_send q
    status=$(e2e_wait_exit 10) || fail "the game did not end"
    [[ $status == 0 ]] || fail "the game ended with status $status"
    [[ -z $(ls -A "$E2E_DIR/play") ]] || fail "the game wrote into the directory it was started in: $(ls -A "$E2E_DIR/play")"
    for file in "${data_set[@]}" KORVACLR; do
        [[ -e $home/.local/share/zimbrook/$file ]] || fail "~/.local/share/zimbrook has no $file (${xdg:-no XDG_DATA_HOME})"
    done
done
e2e_pass "started where there is no layout, the game plays in ~/.local/share/zimbrook and writes nothing where it started"

# Files that look like a layout but are not one of the game's: a GPS track, a lone track file
# and a layout's four files in lower case. The folder is no play directory and gets nothing.
rm -rf "$home" "$E2E_DIR/play"
mkdir -p "$E2E_DIR/play"
head -c $((23 * 79)) /dev/zero | tr '\0' '\372' >"$E2E_DIR/play/RIDE.TRK"
printf '<gpx/>\n' >"$E2E_DIR/play/ride.trk"
for ext in trk sw1 sw2 rt; do cp "$E2E_SRC/data/KORVA.${ext^^}" "$E2E_DIR/play/korva.$ext"; done
before=$(ls -A "$E2E_DIR/play")
E2E_KEEP_PLAY=1 E2E_ENV="HOME=$home" e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6 || fail "no main menu"
e2e_send p
e2e_wait_for "Type The Track File" || fail "no track chooser"
e2e_screen | grep -q "KORVA   .TRK" || fail "the chooser does not list the play directory's layouts"
e2e_screen | grep -q "RIDE" && fail "the chooser lists the folder it was started in"
e2e_send Enter
e2e_wait_for "Yardmoor Main Menu" 10 6 || fail "no main menu after the chooser"
e2e_send q
status=$(e2e_wait_exit 10) || fail "the game did not end"
[[ $status == 0 ]] || fail "the game ended with status $status"
[[ $(ls -A "$E2E_DIR/play") == "$before" ]] ||
    fail "the game wrote where it was started: $(ls -A "$E2E_DIR/play" | tr '\n' ' ')"
[[ -e $home/.local/share/zimbrook/KORVACLR ]] || fail "the game did not play in ~/.local/share/zimbrook"
e2e_pass "a folder with ride.trk, a lone RIDE.TRK or a layout in lower case is no play directory and gets no files"

# --dir takes a directory as it stands: here only the trains, and no layout is copied in.
mkdir -p "$E2E_DIR/chosen"
cp "$E2E_SRC"/data/*.CAR "$E2E_DIR/chosen/"
E2E_EMPTY=1 E2E_ARGS="--dir $E2E_DIR/chosen" E2E_ENV="HOME=$home" e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6 || fail "no main menu with --dir"
e2e_send q
status=$(e2e_wait_exit 10) || fail "the game did not end"
[[ $status == 0 ]] || fail "the game ended with status $status"
[[ -e $E2E_DIR/chosen/KORVACLR ]] || fail "--dir did not play in the directory"
[[ ! -e $E2E_DIR/chosen/KORVA.TRK ]] || fail "--dir copied the data set"
[[ -z $(ls -A "$E2E_DIR/play") ]] || fail "--dir wrote into the directory it was started in"
e2e_pass "--dir plays in a directory as it stands"
