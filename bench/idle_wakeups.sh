#!/usr/bin/env bash
# Wake-ups a second while the game waits for a key at the main menu: the context switches of
# every thread (voluntary and not, from /proc/PID/task/*/status) over a few seconds, with the
# sound on (SDL's dummy audio device) and off. A program blocked in the kernel makes none.
# Usage: bash bench/idle_wakeups.sh [path-to-zimbrook] [seconds]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$(realpath "${1:-$source_dir/build/zimbrook}")
seconds=${2:-5}
source "$source_dir/tests/e2e/lib.sh"
e2e_setup "$binary" "$source_dir"

switches() {
    cat /proc/"$E2E_PID"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

measure() {
    local label=$1
    E2E_ENV=$2
    e2e_start 80 25
    e2e_wait_for "Yardmoor Main Menu" 10 6
    sleep 1  # let start-up settle
    local before after threads
    before=$(switches)
    sleep "$seconds"
    after=$(switches)
    threads=$(ls /proc/"$E2E_PID"/task | wc -l)
    e2e_send q
    e2e_wait_exit >/dev/null
    awk -v n=$((after - before)) -v s="$seconds" -v label="$label" -v t="$threads" 'BEGIN {
        printf "idle at the main menu, %s: %d wake-ups in %d s (%.2f a second, %d threads)\n",
            label, n, s, n / s, t
    }'
}

measure "sound on (SDL dummy device)" ""
measure "sound off" "ZIMBROOK_SOUND=off"
