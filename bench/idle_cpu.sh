#!/usr/bin/env bash
# CPU the game uses while the player does nothing: waiting for a key at the main menu, and
# playing KORVA with train A alone at the default pause between steps. utime + stime from
# /proc over a few seconds.
# Usage: bash bench/idle_cpu.sh [path-to-zimbrook] [seconds] [menu|play|all]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$(realpath "${1:-$source_dir/build/zimbrook}")
seconds=${2:-5}
mode=${3:-all}
source "$source_dir/tests/e2e/lib.sh"
e2e_setup "$binary" "$source_dir"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/stat"; }

hz=$(getconf CLK_TCK)

# measure <where: menu|play> <label> <environment words>
measure() {
    local where=$1 label=$2
    E2E_ENV=$3
    e2e_start 80 25
    e2e_wait_for "Yardmoor Main Menu" 10 6
    if [[ $where == play ]]; then
        e2e_send p
        e2e_wait_for "Type The Track File" 10
        e2e_send KORVA Enter
        e2e_wait_for "►" 10
    fi
    sleep 1  # let start-up settle
    local before after
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    if [[ $where == play ]]; then
        e2e_leave_play
    fi
    e2e_send q
    e2e_wait_exit >/dev/null
    local text="idle at the main menu"
    [[ $where == play ]] && text="playing KORVA, train A, default pause"
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v text="$text" -v label="$label" 'BEGIN {
        cpu = t / hz
        printf "%s, %s: %.3f s CPU over %d s (%.2f%% of one core)\n",
            text, label, cpu, s, 100 * cpu / s
    }'
}

for where in menu play; do
    [[ $mode == all || $mode == "$where" ]] || continue
    measure "$where" "sound on (SDL dummy device)" ""
    measure "$where" "sound off" "ZIMBROOK_SOUND=off"
done
