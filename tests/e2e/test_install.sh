#!/usr/bin/env bash
# The installed game: `cmake --install` puts the game, the default data set, the manual page
# and the licence in place, the data set in share/games/zimbrook and never in a play
# directory; the installed game, started where there is no layout or inside its data set,
# plays in the player's play directory, prepared from the installed data set without
# overwriting the player's files; a reinstall and an uninstall from install_manifest.txt at
# the player's own prefix leave every file of the play directory as it was. It installs from
# a build tree of its own (ZIMBROOK_INSTALL_TREE, built by tests/package/install_tree.sh), so
# the user's build keeps its install_manifest.txt.
# Usage: test_install.sh <zimbrook binary> <source dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"
tree=${ZIMBROOK_INSTALL_TREE:?the install tree (tests/package/install_tree.sh)}
prefix=$E2E_DIR/prefix
data=$prefix/share/games/zimbrook
data_set=(KORVA.TRK KORVA.SW1 KORVA.SW2 KORVA.RT KORVAA.CAR KORVAB.CAR KORVAC.CAR KORVACLR)
# The user's own build and its manifest, which no test may touch.
user_manifest=$(dirname "$E2E_BIN")/install_manifest.txt
user_manifest_before=$(cat "$user_manifest" 2>/dev/null || echo none)

fail() {
    echo "FAIL: $*"
    e2e_screen 2>/dev/null || true
    exit 1
}

# install_to <prefix> [option ...]: cmake --install from the test's own tree, logged.
install_to() {
    local to=$1
    shift
    "${CMAKE_COMMAND:-cmake}" --install "$tree" --prefix "$to" "$@" >"$E2E_DIR/install.log" ||
        { cat "$E2E_DIR/install.log"; fail "cmake --install failed"; }
}

install_to "$prefix"
[[ -x $prefix/bin/zimbrook ]] || fail "no bin/zimbrook"
[[ ! -e $prefix/games ]] || fail "a plain install put the game in games/, off the PATH"
[[ ! -e $prefix/share/zimbrook ]] || fail "share/zimbrook, the play directory's name, was installed"
for file in "${data_set[@]}"; do
    cmp -s "$E2E_SRC/data/$file" "$data/$file" ||
        fail "share/games/zimbrook/$file is missing or differs from data/$file"
done
# Every file of data/ named as the game names its files ships, whatever its layout is called;
# the layouts' source pictures do not.
for file in "$E2E_SRC"/data/*; do
    name=${file##*/}
    if [[ $name =~ ^[A-Z0-9_]+(\.[A-Z0-9_]+)?$ ]]; then
        cmp -s "$file" "$data/$name" || fail "share/games/zimbrook/$name is missing"
    else
        [[ ! -e $data/$name ]] || fail "share/games/zimbrook/$name is not game data"
    fi
done
cmp -s "$E2E_SRC/LICENSE" "$prefix/share/doc/zimbrook/LICENSE" || fail "no share/doc/zimbrook/LICENSE"
page=$prefix/share/man/man6/zimbrook.6.gz
gzip -dc "$page" | cmp -s - "$E2E_SRC/doc/zimbrook.6" || fail "share/man/man6/zimbrook.6.gz is not the manual page"
if command -v groff >/dev/null 2>&1; then
    warnings=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>&1)
    [[ -z $warnings ]] || fail "the manual page does not format cleanly: $warnings"
fi
e2e_pass "cmake --install puts the game in bin, the data set in share/games/zimbrook, the manual page and the licence in place"

# An installed data set may be read-only; the player's copies must still take saves.
chmod a-w "$data"/*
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

# Started inside the installed data set, which holds complete layouts: the data set is no play
# directory, so the game plays in the player's and writes nothing there.
data_before=$(cd "$data" && ls -A && sha256sum -- *)
rm -rf "$E2E_DIR/play"
ln -s "$data" "$E2E_DIR/play"
E2E_KEEP_PLAY=1 E2E_ENV="XDG_DATA_HOME= HOME=$E2E_DIR/home" e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6
e2e_send q
status=$(e2e_wait_exit 10) || fail "the installed game did not end"
[[ $status == 0 ]] || fail "the installed game ended with status $status"
[[ $(cd "$data" && ls -A && sha256sum -- *) == "$data_before" ]] ||
    fail "the game wrote in the installed data set: $(ls -A "$data" | tr '\n' ' ')"
rm "$E2E_DIR/play"
E2E_ARGS="--dir $data" E2E_ENV="XDG_DATA_HOME= HOME=$E2E_DIR/home" e2e_start 80 25
status=$(e2e_wait_exit 10) || fail "the installed game did not end"
[[ $status == 1 ]] || fail "--dir on the installed data set ended with status $status, not 1"
# The message is wider than the pane: read it with the wrapped rows joined.
[[ $(e2e_tmux capture-pane -p -J -t game) == *"is the installed data set, which an install replaces"* ]] ||
    fail "--dir on the installed data set gave no reason"
[[ $(cd "$data" && ls -A && sha256sum -- *) == "$data_before" ]] || fail "--dir wrote in the data set"
e2e_pass "started inside the installed data set, the game plays in the player's play directory; --dir refuses it"

# A player who has played for a while in ~/.local/share/zimbrook, where an older install put
# the data set: KORVA edited, a layout of their own, their colours. The README's install at
# ~/.local, played, installed again and uninstalled from install_manifest.txt: every file of
# the play directory stays as it was.
home=$E2E_DIR/player
play=$home/.local/share/zimbrook
mkdir -p "$play"
cp "$E2E_SRC"/data/KORVA* "$play/"
head -c $((23 * 79)) /dev/zero | tr '\0' '\315' >"$play/KORVA.TRK"
for ext in TRK SW1 SW2 RT; do cp "$play/KORVA.$ext" "$play/MINE.$ext"; done
printf '\017\000\004\000\017\000\004\000\017\000\004\000\017\000\004\000' >"$play/KORVACLR"
snapshot() { (cd "$play" && ls -A && sha256sum -- *); }
install_to "$home/.local" --strip
grep -F "$play/" "$E2E_DIR/install.log" && fail "the install wrote in the play directory"
E2E_BIN=$home/.local/bin/zimbrook
E2E_ENV="XDG_DATA_HOME= HOME=$home" e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6
e2e_send q
status=$(e2e_wait_exit 10) || fail "the installed game did not end"
[[ $status == 0 ]] || fail "the installed game ended with status $status"
[[ $(head -c 79 "$play/KORVA.TRK") == $(head -c 79 /dev/zero | tr '\0' '\315') ]] ||
    fail "the player's KORVA.TRK is the shipped one again"
played=$(snapshot)
install_to "$home/.local" --strip
grep -F "$play/" "$E2E_DIR/install.log" && fail "the reinstall wrote in the play directory"
[[ $(snapshot) == "$played" ]] || fail "the reinstall changed the play directory"
manifest=$tree/install_manifest.txt
grep -F "$play/" "$manifest" && fail "install_manifest.txt lists files of the play directory"
xargs rm -f <"$manifest"
while read -r file; do
    [[ ! -e $file ]] || fail "the uninstall left $file"
done <"$manifest"
[[ $(snapshot) == "$played" ]] || fail "the uninstall changed the play directory"
e2e_pass "an install, a reinstall and an uninstall at ~/.local leave every file of ~/.local/share/zimbrook"

[[ $(cat "$user_manifest" 2>/dev/null || echo none) == "$user_manifest_before" ]] ||
    fail "the test changed $user_manifest"
e2e_pass "the build's own install_manifest.txt is untouched"
