#!/usr/bin/env bash
# A terminal that stops reading (a paused terminal, a stalled link): with the screen's bytes
# piling up unread, every ending signal still ends the game within a second, with its own
# status (128 + the signal; a fault signal by its default action), and the terminal's modes
# are given back. The game runs on a pseudo-terminal whose reader stops after the main menu;
# resizes make it redraw the whole screen until the terminal is full.
# Usage: test_stalled_terminal.sh <zimbrook binary> <source dir>
set -euo pipefail
binary=$(realpath "$1")
source_dir=$2
command -v python3 >/dev/null || { echo "python3 is missing: test skipped"; exit 77; }
play=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-stall.XXXXXX")
trap 'rm -rf "$play"' EXIT
cp "$source_dir"/data/KORVA* "$play/"

python3 - "$binary" "$play" <<'PY'
import fcntl, os, select, signal, struct, subprocess, sys, termios, time

binary, play = sys.argv[1:3]

def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

def unread(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]

def check(sig, want):
    master, slave = os.openpty()
    set_size(slave, 25, 80)
    shell_modes = termios.tcgetattr(slave)
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color",
               ZIMBROOK_SOUND="off", XDG_STATE_HOME=play + "/state")

    def own_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    game = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=slave, cwd=play,
                            env=env, preexec_fn=own_terminal)
    seen, deadline = b"", time.time() + 10
    while b"Main Menu" not in seen:
        if time.time() > deadline:
            sys.exit("FAIL: no main menu: %r" % seen[-200:])
        if select.select([master], [], [], 0.1)[0]:
            seen += os.read(master, 65536)
    # The reader stops. Every resize redraws the whole screen, until the terminal is full.
    for i in range(300):
        set_size(master, 25 + i % 2, 80)
        time.sleep(0.002)
    time.sleep(0.3)
    if game.poll() is not None:
        sys.exit("FAIL: the game ended before the signal")
    full = unread(master)
    start = time.time()
    game.send_signal(sig)
    try:
        status = game.wait(timeout=5)
    except subprocess.TimeoutExpired:
        game.kill()
        sys.exit("FAIL: %s did not end the game on a stalled terminal" % sig.name)
    took = time.time() - start
    modes = termios.tcgetattr(slave)
    os.close(master)
    os.close(slave)
    if status != want:
        sys.exit("FAIL: %s ended with %d, not %d" % (sig.name, status, want))
    if took > 1.0:
        sys.exit("FAIL: %s took %.2f s to end the game" % (sig.name, took))
    if modes[3] != shell_modes[3]:
        sys.exit("FAIL: %s left the terminal's local modes changed" % sig.name)
    print("PASS: %s ends the game on a terminal holding %d unread bytes in %.2f s, status %d,"
          " modes given back" % (sig.name, full, took, status))

for sig, want in ((signal.SIGTERM, 143), (signal.SIGHUP, 129), (signal.SIGINT, 130),
                  (signal.SIGABRT, -signal.SIGABRT)):
    check(sig, want)
PY
