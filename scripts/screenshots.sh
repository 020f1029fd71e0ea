#!/usr/bin/env bash
# Remakes the colour pictures in doc/screenshots from the real game in a real terminal: xterm
# (DejaVu Sans Mono) on a private Xvfb display, the game inside a tmux pane that the script
# types into, started as a new player starts it: in a fresh play directory that the game
# prepares from the data set, so the trains wear the colours that come with it. Pictures: the
# main menu, the layout editor, play on KORVA, a crash, and a short animation of play. A PNG
# keeps only its pixels (no time or other metadata), so pictures with the same pixels are the
# same bytes.
# Usage: scripts/screenshots.sh [build dir]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$source_dir/build}
out=$source_dir/doc/screenshots
source "$source_dir/scripts/packages.sh"
need_packages tmux xvfb xterm x11-apps x11-utils imagemagick fonts-dejavu-core

cmake -S "$source_dir" -B "$build" >/dev/null
cmake --build "$build" --target zimbrook -j 8 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-shots.XXXXXX")
socket=zimbrook-shots-$$
display=:$((70 + $$ % 200))
cleanup() {
    tmux -L "$socket" kill-server >/dev/null 2>&1 || true
    [[ -n ${xterm_pid:-} ]] && kill "$xterm_pid" 2>/dev/null || true
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/start" "$work/home" "$out"
cat >"$work/tmux.conf" <<'CONF'
set -g status off
set -sg escape-time 10
set -g default-terminal tmux-256color
CONF
# The game waits in a detached session; xterm attaches to it once the X display is up.
# Started where there is no layout, the game plays in $HOME/.local/share/zimbrook.
tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s shots -x 80 -y 25 -c "$work/start" \
    env -u XDG_DATA_HOME HOME="$work/home" XDG_STATE_HOME="$work/state" LANG=C.UTF-8 \
    LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy ZIMBROOK_SOUND=off "$build/zimbrook"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 50; i++)); do
    xwininfo -display "$display" -root >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=$display xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 13 -bg black -fg grey \
    -b 0 -T zimbrook-shots -xrm 'XTerm*termName: xterm-256color' \
    -e tmux -L "$socket" attach -t shots >/dev/null 2>&1 &
xterm_pid=$!

keys() { tmux -L "$socket" send-keys -t shots "$@"; }
screen() { tmux -L "$socket" capture-pane -p -t shots; }
wait_for() {
    local text=$1 seconds=${2:-10}
    local deadline=$((SECONDS + seconds))
    while ((SECONDS <= deadline)); do
        # Whole, not piped into grep -q: an early exit would break the pipe under pipefail.
        [[ $(screen) == *"$text"* ]] && return 0
        sleep 0.1
    done
    echo "screenshots: \"$text\" did not appear; the screen:" >&2
    screen >&2
    return 1
}
# A launch key, pressed again until taken: a second press of a running train's key is ignored.
launch() {
    local i
    for ((i = 0; i < 5; i++)); do
        keys "$1"
        sleep 0.4
    done
}
# From the main menu into play on KORVA.
play_korva() {
    keys p
    wait_for "Type The Track File"
    keys -l KORVA
    keys Enter
    wait_for "steer"
}
window() { xwininfo -display "$display" -name zimbrook-shots | awk '/Window id:/ { print $4 }'; }
# Pixels only: no creation and change times, no other text chunks.
png() {
    convert "$1" -strip -define png:exclude-chunks=date,time,tEXt,zTXt,iTXt "png:$2"
}
shot() {
    sleep 0.4  # the terminal draws what tmux sent
    xwd -display "$display" -id "$(window)" -silent >"$work/shot.xwd"
    png "xwd:$work/shot.xwd" "$1"
}

wait_for "Main Menu" 15
for ((i = 0; i < 50; i++)); do
    [[ -n $(window 2>/dev/null) ]] && break
    sleep 0.1
done
shot "$out/main-menu.png"

keys s
wait_for "Type The Track File"
keys -l KORVA
keys Enter
wait_for "F10 save"
shot "$out/editor.png"
keys Escape
wait_for "Abandon This Session?"
keys y
wait_for "Main Menu"

play_korva
# Each train leaves the start before the next one is sent out.
sleep 4
launch 2
sleep 4
launch 3
sleep 5
shot "$out/play.png"

# The animation: half a second apart, while the three trains run.
for ((f = 10; f < 40; f++)); do
    xwd -display "$display" -id "$(window)" -silent >"$work/frame$f.xwd"
    sleep 0.25
done
convert -delay 25 -loop 0 "$work"/frame*.xwd -layers Optimize -strip "$out/play.gif"

# A crash on a fresh game: B follows A out of the start, then A turns about into it.
keys Escape
wait_for "Abandon This Session?"
keys y
wait_for "Main Menu"
# As a returning player sees it: a best kept from earlier games, told on the crash line.
printf 'KORVA 399\r\n' >"$work/home/.local/share/zimbrook/KORVABST"
play_korva
sleep 2.5
launch 2
# One R at a time: a key pressed during the explosion would end the crash's wait at once.
crashed=no
for ((i = 0; i < 6; i++)); do
    keys r
    wait_for "Press any key" 6 2>/dev/null && { crashed=yes; break; }
done
[[ $crashed == yes ]] || wait_for "Press any key" 1
sleep 1
shot "$out/crash.png"
keys x
keys Escape
wait_for "Abandon This Session?"
keys y
wait_for "Main Menu"
keys q
ls -l "$out"
