#!/usr/bin/env bash
# Idle CPU of the game while it waits for a key at the main menu: utime + stime from /proc
# over a few seconds. Usage: bash bench/idle_cpu.sh [path-to-zimbrook] [seconds]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$(realpath "${1:-$source_dir/build/zimbrook}")
seconds=${2:-5}
source "$source_dir/tests/e2e/lib.sh"
e2e_setup "$binary" "$source_dir"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/stat"; }

hz=$(getconf CLK_TCK)

# measure <label> <environment words>
measure() {
    E2E_ENV=$2
    e2e_start 80 25
    e2e_wait_for "Yardmoor Main Menu" 10 6
    sleep 1  # let start-up settle
    local before after
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    e2e_send q
    e2e_wait_exit >/dev/null
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v label="$1" 'BEGIN {
        cpu = t / hz
        printf "idle at the main menu, %s: %.3f s CPU over %d s (%.2f%% of one core)\n",
            label, cpu, s, 100 * cpu / s
    }'
}

measure "sound on (SDL dummy device)" ""
measure "sound off" "ZIMBROOK_SOUND=off"
