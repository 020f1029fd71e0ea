# Helpers for the end-to-end tests: the built game in a detached tmux pane of a given size,
# on a private tmux server, in a temporary play directory with the default data set.
# Source it, then call e2e_setup <zimbrook> <source-dir>.

set -euo pipefail
# The game draws UTF-8 glyphs; the scripts measure the captured screen in characters.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

e2e_setup() {
    E2E_BIN=$(realpath "$1")
    E2E_SRC=$2
    if ! command -v tmux >/dev/null 2>&1; then
        echo "tmux is missing: end-to-end test skipped"
        exit 77
    fi
    [[ -x $E2E_BIN ]] || { echo "no game binary at $E2E_BIN"; exit 1; }
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-e2e.XXXXXX")
    E2E_SERVERS=0
    E2E_SOCKET="zimbrook-e2e-$$-0"
    trap e2e_cleanup EXIT
    printf 'set -g status off\nset -g default-terminal tmux-256color\nset -g remain-on-exit off\n' \
        >"$E2E_DIR/tmux.conf"
}

e2e_cleanup() {
    tmux -L "$E2E_SOCKET" kill-server >/dev/null 2>&1 || true
    rm -rf "$E2E_DIR"
}

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

# fail <message>: ends the test with the message and the screen it failed on. A script may
# define its own after sourcing this file.
fail() {
    echo "FAIL: $*"
    e2e_screen
    exit 1
}

# e2e_fresh_server: ends the current tmux server and moves to a socket of its own for the
# next one. A new session on the same socket can reach the old server while it is still
# shutting down, and then fails with "server exited unexpectedly".
e2e_fresh_server() {
    e2e_tmux kill-server >/dev/null 2>&1 || true
    E2E_SERVERS=$((E2E_SERVERS + 1))
    E2E_SOCKET="zimbrook-e2e-$$-$E2E_SERVERS"
}

# e2e_start <cols> <rows>: starts the game in a fresh play directory with the KORVA files
# (left empty when E2E_EMPTY is set; used as it stands when E2E_KEEP_PLAY is set), with the
# extra NAME=value words of E2E_ENV in its environment, the words of E2E_ARGS as its
# arguments, and run through the command words of E2E_RUN_AS (see e2e_unprivileged). HOME is
# a scratch folder and XDG_DATA_HOME unset unless E2E_ENV sets them, so that a game that does
# not play where it started never reaches the real player's play directory.
# The pane stays open after the game ends so that its terminal modes can be inspected.
e2e_start() {
    local cols=$1 rows=$2
    e2e_fresh_server
    rm -rf "$E2E_DIR/status" "$E2E_DIR/game.pid"
    if [[ -z ${E2E_KEEP_PLAY:-} ]]; then
        rm -rf "$E2E_DIR/play"
        mkdir -p "$E2E_DIR/play"
        [[ -n ${E2E_EMPTY:-} ]] || cp "$E2E_SRC"/data/KORVA* "$E2E_DIR/play/" 2>/dev/null || true
    fi
    cat >"$E2E_DIR/run.sh" <<RUN
#!/bin/sh
# Ctrl-C and Ctrl-\\ are for the game: this shell stays to record its status.
trap : INT QUIT
cd "$E2E_DIR/play"
sh -c 'echo \$\$ > "$E2E_DIR/game.pid"; exec ${E2E_RUN_AS:-} "$E2E_BIN" ${E2E_ARGS:-}'
echo \$? > "$E2E_DIR/status"
exec sleep 3600
RUN
    e2e_tmux -u new-session -d -s game -x "$cols" -y "$rows" \
        env -u XDG_DATA_HOME LANG=C.UTF-8 LC_ALL=C.UTF-8 XDG_STATE_HOME="$E2E_DIR/state" \
        HOME="$E2E_DIR/home" SDL_AUDIODRIVER=dummy ${E2E_ENV:-} sh "$E2E_DIR/run.sh"
    e2e_tmux resize-window -t game -x "$cols" -y "$rows" >/dev/null 2>&1 || true
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s $E2E_DIR/game.pid ]] && break
        sleep 0.05
    done
    E2E_PID=$(cat "$E2E_DIR/game.pid")
}

# e2e_unprivileged: file modes bind only a user who is not root, so tests of write-protected
# files set E2E_RUN_AS to run the game as nobody when they run as root; exits 77 (skipped)
# when that cannot be done. E2E_USER is then the user the game runs as.
e2e_unprivileged() {
    E2E_RUN_AS=
    E2E_USER=$(id -un)
    [[ $(id -u) == 0 ]] || return 0
    if ! command -v setpriv >/dev/null 2>&1 || ! id nobody >/dev/null 2>&1; then
        echo "no setpriv or no user nobody: test skipped"
        exit 77
    fi
    E2E_RUN_AS="setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups"
    E2E_USER=nobody
    chmod 755 "$E2E_DIR"
    if ! $E2E_RUN_AS test -x "$E2E_BIN"; then
        echo "nobody cannot run $E2E_BIN: test skipped"
        exit 77
    fi
}

# The pane's text as shown now.
e2e_screen() { e2e_tmux capture-pane -p -t game; }
# One row (from 1) of the pane.
e2e_row() { e2e_screen | sed -n "${1}p"; }

# e2e_expect_at <row> <col> <text>: the text stands at that row and column (both from 1).
e2e_expect_at() {
    local r=$1 c=$2 text=$3 line
    line=$(e2e_row "$r")
    if [[ "${line:c-1:${#text}}" != "$text" ]]; then
        echo "FAIL: row $r column $c: wanted '$text', got '$line'"
        return 1
    fi
}

# e2e_send <tmux keys...>: as if typed.
e2e_send() { e2e_tmux send-keys -t game "$@"; }

# e2e_wait_for <text> [seconds] [row]: waits until the screen (or that row) shows text.
e2e_wait_for() {
    local text=$1 seconds=${2:-10} row=${3:-}
    local deadline=$((SECONDS + seconds))
    while ((SECONDS <= deadline)); do
        if [[ -n $row ]]; then
            e2e_row "$row" | grep -qF -- "$text" && return 0
        else
            e2e_screen | grep -qF -- "$text" && return 0
        fi
        sleep 0.1
    done
    echo "FAIL: \"$text\" did not appear${row:+ on row $row} within ${seconds}s; the screen:"
    e2e_screen
    return 1
}

# e2e_leave_play: Esc and Y at play or the editor, back at the main menu.
e2e_leave_play() {
    e2e_send Escape
    e2e_wait_for "Abandon This Session?" 10 23 || return 1
    e2e_send y
    e2e_wait_for "Yardmoor Main Menu" 10 6
}

# e2e_quit: Q at the main menu, and the game ends with status 0.
e2e_quit() {
    e2e_wait_for "Main Menu" 10
    e2e_send q
    local status
    status=$(e2e_wait_exit 10)
    [[ $status == 0 ]] || fail "exit status $status"
}

# e2e_wait_exit [seconds]: waits until the game has ended and prints its exit status.
e2e_wait_exit() {
    local seconds=${1:-10}
    local deadline=$((SECONDS + seconds))
    while ((SECONDS <= deadline)); do
        if [[ -s $E2E_DIR/status ]]; then
            cat "$E2E_DIR/status"
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: the game did not end within ${seconds}s" >&2
    return 1
}

# e2e_terminal_sane: after the game ended, the pane's terminal is back in cooked mode with
# echo, and the cursor is visible again.
e2e_terminal_sane() {
    local tty modes
    tty=$(e2e_tmux display-message -p -t game '#{pane_tty}')
    modes=$(stty -a <"$tty")
    local flag
    for flag in icanon echo isig icrnl; do
        if ! grep -Eq "(^|[ ;])$flag([ ;]|$)" <<<"$modes"; then
            echo "FAIL: terminal left without $flag:"
            echo "$modes"
            return 1
        fi
    done
    if [[ $(e2e_tmux display-message -p -t game '#{cursor_flag}') != 1 ]]; then
        echo "FAIL: the cursor was left hidden"
        return 1
    fi
}

e2e_pass() { echo "PASS: $*"; }
