#!/usr/bin/env bash
# The Debian package as a player gets it: built with CPack, clean under lintian (no error or
# warning), installed with apt-get (which brings the libraries it declares), started from the
# home directory in a tmux pane, and removed again, leaving the player's files. Installs
# system-wide, so CI runs it (.ci/run), not ctest.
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
for path in usr/games/zimbrook usr/share/games/zimbrook/KORVA.TRK usr/share/man/man6/zimbrook.6.gz \
    usr/share/doc/zimbrook/copyright usr/share/doc/zimbrook/changelog.gz; do
    grep -q " \./$path\$" <<<"$contents" || fail "the package has no /$path"
done
grep -q ' \./usr/bin/' <<<"$contents" && fail "the package puts files in /usr/bin, not /usr/games"

# The changelog's latest entry is the package's version.
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-deb-unpacked.XXXXXX")
dpkg-deb -x "${debs[0]}" "$unpacked"
version=$(dpkg-deb -f "${debs[0]}" Version)
changelog_head=$(gzip -dc "$unpacked/usr/share/doc/zimbrook/changelog.gz" | head -n 1)
rm -rf "$unpacked"
[[ $changelog_head == "zimbrook ($version) "* ]] ||
    fail "the changelog's latest entry is not version $version: $changelog_head"

# Errors and warnings fail; informational tags are printed for the record.
command -v lintian >/dev/null 2>&1 || fail "lintian is missing: sudo apt-get install -y lintian"
status=0
report=$(lintian --display-info "${debs[0]}" 2>"$build/lintian.err") || status=$?
((status <= 1)) || fail "lintian did not run: $(cat "$build/lintian.err")"
[[ -n $report ]] && echo "$report"
grep -qE '^[EW]: ' <<<"$report" && fail "lintian reports errors or warnings"
echo "PASS: lintian reports no error and no warning"

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${debs[0]}" >/dev/null ||
    fail "apt-get install ${debs[0]} failed"
trap '"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y zimbrook >/dev/null 2>&1 || true' EXIT

[[ $(/usr/games/zimbrook --version) == "zimbrook "* ]] || fail "zimbrook --version"
grep -q '\.symtab' <<<"$(readelf -S /usr/games/zimbrook)" && fail "the installed game is not stripped"
man -w zimbrook >/dev/null 2>&1 || fail "man zimbrook finds no page"

work=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-deb.XXXXXX")
socket=zimbrook-deb-$$
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"; "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y zimbrook >/dev/null 2>&1 || true' EXIT
mkdir -p "$work/home"
printf '#!/bin/sh\ncd "%s/home"\nzimbrook\necho $? > "%s/status"\nexec sleep 600\n' "$work" "$work" >"$work/run.sh"
# PATH as Debian gives a player, /usr/games included.
tmux -L "$socket" -f /dev/null new-session -d -s deb -x 80 -y 25 \
    env -u XDG_DATA_HOME HOME="$work/home" XDG_STATE_HOME="$work/state" LANG=C.UTF-8 \
    SDL_AUDIODRIVER=dummy TERM=xterm-256color PATH=/usr/bin:/bin:/usr/games sh "$work/run.sh"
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
[[ $(ls -A "$work/home") == .local ]] || fail "the installed game wrote in the home directory: $(ls -A "$work/home")"
[[ -e $work/home/.local/share/zimbrook/KORVA.TRK ]] || fail "no play directory with the data set"
echo "PASS: the Debian package installs with apt-get, starts from the home directory and plays in ~/.local/share/zimbrook"

played=$(cd "$work/home/.local/share/zimbrook" && ls -A | sort)
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y zimbrook >/dev/null ||
    fail "apt-get remove zimbrook failed"
[[ ! -e /usr/games/zimbrook && ! -e /usr/share/games/zimbrook ]] || fail "apt-get remove left the game or its data set"
[[ $(cd "$work/home/.local/share/zimbrook" && ls -A | sort) == "$played" ]] ||
    fail "removing the package changed the play directory"
echo "PASS: apt-get remove takes the game and its data set away and leaves the play directory"
