#!/usr/bin/env bash
# CPU and wake-ups of the whole game (every thread, SDL's audio thread included) while train A
# runs on KORVA at the default pace with the sound on, beside a bare SDL program that opens
# the device the same way and plays a square wave (bench/reference/bare_sdl_square.cpp), and
# the same game with the sound off; the three take turns, round by round, in one run. CPU is
# the process's own CPU clock (every thread, those that ended too) over the measured seconds;
# wake-ups are the context switches of its threads.
# Usage: bash bench/sound_cpu.sh [path-to-zimbrook] [seconds] [rounds]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$(realpath "${1:-$source_dir/build-bench/zimbrook}")
seconds=${2:-10}
rounds=${3:-3}
reference=$(dirname "$binary")/bare_sdl_square
[[ -x $reference ]] || { echo "no reference at $reference (build with -DZIMBROOK_BENCH=ON)"; exit 1; }
source "$source_dir/tests/e2e/lib.sh"
e2e_setup "$binary" "$source_dir"

# The device SDL finds by itself when there is one; else its dummy driver, which sleeps a
# buffer's time between callbacks as a device would.
driver=${SDL_AUDIODRIVER:-}
if [[ -z $driver ]] && ! "$reference" 0.2 >/dev/null 2>&1; then driver=dummy; fi
driver_words=${driver:+SDL_AUDIODRIVER=$driver}
echo "Audio: ${driver:-the device SDL picks}${driver:+ driver (no audio device here)}"

cpu_ns() {
    python3 -c 'import sys, time; p = int(sys.argv[1]); print(time.clock_gettime_ns(((~p) << 3) | 2))' "$1"
}
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
# sample <pid> <label>: CPU share and wake-ups a second over the measured seconds.
sample() {
    local pid=$1 label=$2 c0 c1 w0 w1
    c0=$(cpu_ns "$pid")
    w0=$(switches "$pid")
    sleep "$seconds"
    c1=$(cpu_ns "$pid")
    w1=$(switches "$pid")
    echo "$label $(((c1 - c0) / 1000)) $((w1 - w0))" >>"$E2E_DIR/samples"
}

play_sample() {
    local label=$1
    E2E_ENV="$driver_words $2"
    e2e_start 80 25
    e2e_wait_for "Yardmoor Main Menu" 10 6
    e2e_send p
    e2e_wait_for "Type The Track File" 10
    e2e_send KORVA Enter
    e2e_wait_for "►" 10
    sleep 1  # the device is open and the train under way
    sample "$(cat "$E2E_DIR/game.pid")" "$label"
    e2e_leave_play
    e2e_send q
    e2e_wait_exit >/dev/null
}

: >"$E2E_DIR/samples"
for ((round = 0; round < rounds; round++)); do
    env ${driver_words} "$reference" 3600 >/dev/null 2>&1 &
    ref_pid=$!
    sleep 1
    sample "$ref_pid" reference
    kill "$ref_pid"
    wait "$ref_pid" 2>/dev/null || true
    play_sample sound_on ""
    play_sample sound_off "ZIMBROOK_SOUND=off"
done

awk -v s="$seconds" -v rounds="$rounds" '
    { cpu[$1] = cpu[$1] " " $2; wake[$1] = wake[$1] " " $3 }
    function median(list,   v, n, i, j, t) {
        n = split(list, v, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
        printf "CPU of the whole process and wake-ups a second, medians of %d rounds of %d s:\n", rounds, s
        ref = median(cpu["reference"]) / (s * 1e4)
        n = split("reference sound_on sound_off", order, " ")
        text["reference"] = "bare SDL square wave (reference)"
        text["sound_on"] = "game, KORVA, train A, default pace, sound on"
        text["sound_off"] = "the same, sound off"
        for (k = 1; k <= n; k++) {
            c = median(cpu[order[k]]) / (s * 1e4)
            printf "  %-46s %5.2f %% of one core (%.2f x)  %6.1f wake-ups/s\n",
                text[order[k]], c, (ref > 0 ? c / ref : 0), median(wake[order[k]]) / s
        }
    }' "$E2E_DIR/samples"
