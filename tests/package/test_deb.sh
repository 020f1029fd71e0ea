#!/usr/bin/env bash
# The Debian package as a player gets it: built with CPack, installed with apt-get (which
# brings the libraries it declares), started from an empty directory in a tmux pane, and
# removed again. Installs system-wide, so CI runs it (.ci/run), not ctest.
# Usage: test_deb.sh <build dir>
set -euo pipefail
build=$(realpath "$1")
sudo=()
[[ $(id -u) == 0 ]] || sudo=(sudo)

fail() {
    echo "FAIL: $*"
    [[ -n ${socket:-} ]] && tmux -L "$socket" capture-pane -p -t deb 2>/dev/null
    exit 1
}

rm -f "$build"/zimbrook_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB failed"
debs=("$build"/zimbrook_*.deb)
[[ -f ${debs[0]} ]] || fail "no zimbrook_*.deb in $build"
depends=$(dpkg-deb -f "${debs[0]}" Depends)
for lib in libncursesw6 libsdl2; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
# Listings are read whole: grep -q would leave the writer a broken pipe, which pipefail reports.
contents=$(dpkg-deb -c "${debs[0]}")
grep -q './usr/share/man/man6/zimbrook.6' <<<"$contents" || fail "no manual page in the package"

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${debs[0]}" >/dev/null ||
    fail "apt-get install ${debs[0]} failed"
trap '"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y zimbrook >/dev/null 2>&1 || true' EXIT

[[ $(/usr/bin/zimbrook --version) == "zimbrook "* ]] || fail "zimbrook --version"
grep -q '\.symtab' <<<"$(readelf -S /usr/bin/zimbrook)" && fail "the installed game is not stripped"
man -w zimbrook >/dev/null 2>&1 || fail "man zimbrook finds no page"

work=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-deb.XXXXXX")
socket=zimbrook-deb-$$
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"; "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y zimbrook >/dev/null 2>&1 || true' EXIT
mkdir -p "$work/empty" "$work/home"
printf '#!/bin/sh\ncd "%s/empty"\nzimbrook\necho $? > "%s/status"\nexec sleep 600\n' "$work" "$work" >"$work/run.sh"
tmux -L "$socket" -f /dev/null new-session -d -s deb -x 80 -y 25 \
    env -u XDG_DATA_HOME HOME="$work/home" XDG_STATE_HOME="$work/state" LANG=C.UTF-8 \
    SDL_AUDIODRIVER=dummy TERM=xterm-256color PATH=/usr/bin:/bin sh "$work/run.sh"
for ((i = 0; i < 100; i++)); do
    [[ $(tmux -L "$socket" capture-pane -p -t deb) == *"Main Menu"* ]] && break
    sleep 0.1
done
[[ $(tmux -L "$socket" capture-pane -p -t deb) == *"Main Menu"* ]] || fail "the installed game shows no main menu"
tmux -L "$socket" send-keys -t deb q
for ((i = 0; i < 100; i++)); do
    [[ -s $work/status ]] && break
    sleep 0.1
done
[[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "the installed game did not end with status 0"
[[ -z $(ls -A "$work/empty") ]] || fail "the installed game wrote where it was started"
[[ -e $work/home/.local/share/zimbrook/KORVA.TRK ]] || fail "no play directory with the data set"
echo "PASS: the Debian package installs with apt-get, starts from anywhere and plays in ~/.local/share/zimbrook"
