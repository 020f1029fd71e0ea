#!/usr/bin/env bash
# A layout carried as one file on the command line: --export from one play directory,
# --import into a fresh one, the four files byte-identical and the layout played there; the
# questions before a file or a layout is replaced, and hostile sets refused with nothing
# changed. None of it needs a terminal.
# Usage: test_layout_transfer.sh <zimbrook binary> <source dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup "$@"

parts=(TRAVEL.TRK TRAVEL.SW1 TRAVEL.SW2 TRAVEL.RT)
# A layout the data set does not ship: a fresh play directory has none of that name.
from=$E2E_DIR/from
mkdir -p "$from" "$E2E_DIR/out" "$E2E_DIR/here"
for ext in TRK SW1 SW2 RT; do cp "$E2E_SRC/data/MEADOWS.$ext" "$from/TRAVEL.$ext"; done

# run <stdin> <args...>: the game outside a terminal, from an empty directory with a fresh
# home; its status in $status, its output in out and err.
home=$E2E_DIR/home
run() {
    local input=$1
    shift
    status=0
    (cd "$E2E_DIR/here" && env -u XDG_DATA_HOME HOME="$home" XDG_STATE_HOME="$E2E_DIR/state" \
        "$E2E_BIN" "$@" <"$input" >"$E2E_DIR/out.txt" 2>"$E2E_DIR/err.txt") || status=$?
}
said() { cat "$E2E_DIR/out.txt" "$E2E_DIR/err.txt"; }
sums() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k2); }

run /dev/null --dir "$from" --export TRAVEL "$E2E_DIR/out/travel.zls"
[[ $status == 0 ]] || fail "--export ended with status $status: $(said)"
grep -qxF "Exported the layout TRAVEL from $from to $E2E_DIR/out/travel.zls ($(stat -c %s "$E2E_DIR/out/travel.zls") bytes)." \
    "$E2E_DIR/out.txt" || fail "--export said: $(said)"
[[ ! -s $E2E_DIR/err.txt ]] || fail "--export wrote to stderr: $(cat "$E2E_DIR/err.txt")"

# The player's fresh play directory, made and seeded by the import itself.
play=$home/.local/share/zimbrook
run /dev/null --import "$E2E_DIR/out/travel.zls"
[[ $status == 0 ]] || fail "--import ended with status $status: $(said)"
grep -qxF "Imported the layout TRAVEL from $E2E_DIR/out/travel.zls into $play." "$E2E_DIR/out.txt" ||
    fail "--import said: $(said)"
for file in "${parts[@]}"; do
    cmp -s "$from/$file" "$play/$file" || fail "$file differs after the round trip"
done
[[ -e $play/KORVA.TRK ]] || fail "the fresh play directory was not given the data set"
[[ -z $(ls -A "$E2E_DIR/here") ]] || fail "export or import wrote where it was started: $(ls -A "$E2E_DIR/here")"
e2e_pass "export, then import into a fresh play directory: the four files byte-identical"

E2E_EMPTY=1 E2E_ENV="HOME=$home" e2e_start 80 25
e2e_wait_for "Yardmoor Main Menu" 10 6 || fail "no main menu"
e2e_send p
e2e_wait_for "TRAVEL  .TRK" 10 || fail "the chooser does not list TRAVEL"
e2e_send -l TRAVEL
e2e_send Enter
e2e_wait_for "►" 10 || fail "TRAVEL does not play"
# While the game plays there, an import waits for nothing and changes nothing.
before=$(sums "$play")
run /dev/null --import "$E2E_DIR/out/travel.zls" --yes
[[ $status == 1 ]] || fail "an import beside a running game ended with status $status"
grep -qF "zimbrook: another game is running in $play" "$E2E_DIR/err.txt" || fail "it said: $(said)"
[[ $(sums "$play") == "$before" ]] || fail "an import beside a running game changed files"
e2e_leave_play || fail "no abandon question or no menu after play"
e2e_send q
status=$(e2e_wait_exit 10) || fail "the game did not end"
[[ $status == 0 ]] || fail "the game ended with status $status"
e2e_pass "the imported layout plays; an import beside a running game is refused"

# Replacing asks; no, or no answer at all, keeps everything. The exported set is edited so
# that a replacement shows.
printf ' .25 \r\n' >"$from/TRAVEL.RT"
run /dev/null --dir "$from" --export TRAVEL "$E2E_DIR/out/travel.zls"
[[ $status == 1 ]] || fail "an export over a file without an answer ended with status $status"
grep -qF "travel.zls already exists. Replace it? [y/N]" "$E2E_DIR/err.txt" || fail "it said: $(said)"
grep -qF "kept: nothing was exported" "$E2E_DIR/err.txt" || fail "it said: $(said)"
cmp -s <(printf ' .25 \r\n') <(grep -a -A1 '^RT ' "$E2E_DIR/out/travel.zls" | tail -1) &&
    fail "an export without an answer replaced the file"
echo y >"$E2E_DIR/yes"
run "$E2E_DIR/yes" --dir "$from" --export TRAVEL "$E2E_DIR/out/travel.zls"
[[ $status == 0 ]] || fail "an export answered y ended with status $status: $(said)"
before=$(sums "$play")
echo n >"$E2E_DIR/no"
for answer in /dev/null "$E2E_DIR/no"; do
    run "$answer" --import "$E2E_DIR/out/travel.zls"
    [[ $status == 1 ]] || fail "an import over TRAVEL answered from $answer ended with status $status"
    grep -qF "$play has a layout TRAVEL. Replace it with the one in $E2E_DIR/out/travel.zls? [y/N]" \
        "$E2E_DIR/err.txt" || fail "it said: $(said)"
    grep -qF "TRAVEL kept: nothing was imported" "$E2E_DIR/err.txt" || fail "it said: $(said)"
    [[ $(sums "$play") == "$before" ]] || fail "saying no changed the play directory"
done
run /dev/null --import "$E2E_DIR/out/travel.zls" --yes
[[ $status == 0 ]] || fail "--import --yes ended with status $status: $(said)"
grep -qF "replacing the one there." "$E2E_DIR/out.txt" || fail "--import --yes said: $(said)"
cmp -s "$from/TRAVEL.RT" "$play/TRAVEL.RT" || fail "--yes did not replace TRAVEL.RT"
e2e_pass "a file or a layout is replaced only on yes or --yes"

# Hostile sets: each refused with a message and status 1, the play directory untouched.
good=$E2E_DIR/out/travel.zls
hostile=$E2E_DIR/hostile
mkdir -p "$hostile"
renamed() { sed "2s/^TRAVEL\r\$/$1\r/" "$good" >"$hostile/$2"; }
head -c 100 "$good" >"$hostile/truncated.zls"
head -c $(($(stat -c %s "$good") - 1)) "$good" >"$hostile/short.zls"
{ cat "$good"; head -c 1000000 /dev/zero; } >"$hostile/oversized.zls"
renamed '..' dots.zls
renamed '..\/EVIL' parent.zls
renamed 'A\/B' slash.zls
renamed '\/etc\/X' absolute.zls
renamed 'NINECHARS' long.zls
mkfifo "$hostile/pipe.zls"
mkdir "$hostile/folder.zls"
cp /dev/null "$hostile/empty.zls"
before=$(sums "$play")
while read -r file reason; do
    run /dev/null --import "$hostile/$file" --yes
    [[ $status == 1 ]] || fail "$file: status $status"
    grep -qF "zimbrook: " "$E2E_DIR/err.txt" && grep -qF "$reason" "$E2E_DIR/err.txt" ||
        fail "$file: said $(said)"
    [[ ! -s $E2E_DIR/out.txt ]] || fail "$file: wrote to stdout"
    [[ $(sums "$play") == "$before" ]] || fail "$file changed the play directory"
    [[ -z $(find "$play" -name '.zb-*') ]] || fail "$file left temporary files"
done <<'CASES'
truncated.zls The layout set is damaged.
short.zls The layout set is damaged.
oversized.zls is larger than
dots.zls no usable layout name
parent.zls no usable layout name
slash.zls no usable layout name
absolute.zls no usable layout name
long.zls no usable layout name
pipe.zls it is not a regular file
folder.zls it is a directory
empty.zls This is not a layout set.
missing.zls No such file or directory
CASES
run /dev/null --dir "$from" --export '../EVIL' "$E2E_DIR/out/evil.zls"
[[ $status == 1 && ! -e $E2E_DIR/out/evil.zls ]] || fail "--export ../EVIL: status $status"
run /dev/null --dir "$E2E_DIR/nowhere" --import "$good"
[[ $status == 1 ]] && grep -qF "no such directory" "$E2E_DIR/err.txt" || fail "--dir nowhere: $(said)"
e2e_pass "truncated, oversized, badly named and unreadable sets are refused, changing nothing"
