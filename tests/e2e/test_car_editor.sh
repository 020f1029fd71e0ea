#!/usr/bin/env bash
# The car editor as a player meets it: create a train, select it into slot 1, start play on
# a one-row ring layout and see the new cars run behind the locomotive.
# Usage: test_car_editor.sh <zimbrook binary> <source dir>
set -euo pipefail

bin=$(realpath "${1:?zimbrook binary}")
src=$(realpath "${2:?source dir}")

play=$(mktemp -d)
sock="zb-cars-$$"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    rm -rf "$play"
}
trap cleanup EXIT

cp "$src"/data/KORVA* "$play"/
# RING: row 1 is straight track from edge to edge (trains wrap round), the rest open ground;
# no switches, so the switch files hold nothing.
python3 - "$play" <<'PY'
import sys, os
d = sys.argv[1]
rows = [bytes([205]) * 79] + [bytes([250]) * 79] * 22
open(os.path.join(d, "RING.TRK"), "wb").write(b"".join(rows))
open(os.path.join(d, "RING.SW1"), "wb").write(bytes(23 * 158))
open(os.path.join(d, "RING.SW2"), "wb").write(b"")
open(os.path.join(d, "RING.RT"), "wb").write(b" .0434783 \r\n")
PY

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    tmux -L "$sock" capture-pane -p -t cars >&2 || true
    exit 1
}

screen() { tmux -L "$sock" capture-pane -p -t cars; }

wait_for() {
    for _ in $(seq 100); do
        if screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    fail "never saw: $1"
}

expect_at() {
    local r=$1 c=$2 text=$3 line
    line=$(screen | sed -n "${r}p")
    [[ "${line:c-1:${#text}}" == "$text" ]] || fail "row $r col $c: wanted '$text', got '$line'"
}

keys() { tmux -L "$sock" send-keys -t cars "$@"; }

tmux -L "$sock" -f /dev/null new-session -d -s cars -x 80 -y 25 \
    "cd '$play' && SDL_AUDIODRIVER=dummy '$bin'; echo \"EXITED:\$?\"; sleep 60"

wait_for "Main Menu"
keys e
wait_for "Edit The Cars On Your Trains"
expect_at 5 25 "Edit The Cars On Your Trains"

# Create ZED with the cars ABC.
keys c
wait_for "Type The Name (Without '.CAR') Of An Old OR New Train"
keys -l zed
keys Enter
wait_for "You May Create A New Train Called ZED"
keys -l ABC
keys Enter
wait_for "ZED     .CAR"
[[ "$(od -An -c "$play/ZED.CAR" | tr -s ' ')" == " A B C \r \n" ]] || fail "ZED.CAR holds: $(od -c "$play/ZED.CAR")"
keys Enter
wait_for "Edit The Cars On Your Trains"

# Select it as the first train, then leave with Q.
keys s
wait_for "First Train Is:   TRAINA"
keys -l zed
keys Enter
wait_for "First Train Is:   ZED"
expect_at 19 44 "ABC"
keys -l q
keys Enter
wait_for "Edit The Cars On Your Trains"
keys q
wait_for "Main Menu"

# Play on RING: train A's cars follow its locomotive eastwards along row 1.
keys p
wait_for "Type The Track File To Load Or  Q  To Quit"
keys -l RING
keys Enter
for _ in $(seq 100); do
    if screen | sed -n 1p | grep -qF "CBA"; then break; fi
    sleep 0.1
done
screen | sed -n 1p | grep -qF "CBA" || fail "the cars CBA never ran on row 1"

keys Escape
sleep 0.3
keys y
wait_for "Main Menu"
keys q
wait_for "EXITED:0"
echo "PASS: car editor"
