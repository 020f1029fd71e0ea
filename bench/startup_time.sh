#!/usr/bin/env bash
# Start-up time to the main menu: from starting the game on an 80 x 25 pseudo-terminal in a
# fresh play directory with the default data set until the whole menu has been sent, over a
# number of runs. Usage: bash bench/startup_time.sh [path-to-zimbrook] [runs]
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$(realpath "${1:-$source_dir/build/zimbrook}")
runs=${2:-20}
[[ -x $binary ]] || { echo "no game binary at $binary"; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to time the start-up"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT

# measure <label> <environment words>
measure() {
    python3 - "$binary" "$source_dir/data" "$work" "$runs" "$1" ${2:-} <<'PY'
import fcntl, glob, os, pty, select, shutil, signal, statistics, struct, sys, termios, time

binary, data, work, runs, label = sys.argv[1:6]
extra = dict(word.split("=", 1) for word in sys.argv[6:])
# The last menu line: once it has arrived, the menu is on the screen and the game waits.
marker = b"To Quit"

def one_run(n):
    play = os.path.join(work, "play-%d-%d" % (os.getpid(), n))
    os.mkdir(play)
    for f in glob.glob(os.path.join(data, "KORVA*")):
        shutil.copy(f, play)
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8",
               XDG_STATE_HOME=os.path.join(work, "state"), **extra)
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(play)
        os.execve(binary, [binary], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    seen = b""
    elapsed = None
    deadline = start + 10
    while time.perf_counter() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        seen += chunk
        if marker in seen:
            elapsed = time.perf_counter() - start
            break
    os.write(fd, b"q")
    end = time.time() + 5
    while time.time() < end:
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        try:
            if select.select([fd], [], [], 0.05)[0]:
                os.read(fd, 65536)
        except OSError:
            pass
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)
    if elapsed is None:
        sys.exit("the main menu did not appear within 10 s")
    return elapsed

times = [one_run(n) for n in range(int(runs))]
ms = [t * 1000 for t in times]
print("start-up to the main menu, %s: median %.1f ms, min %.1f ms, max %.1f ms over %d runs"
      % (label, statistics.median(ms), min(ms), max(ms), len(ms)))
PY
}

measure "sound on (SDL picks its driver)" ""
measure "sound on (SDL dummy driver)" "SDL_AUDIODRIVER=dummy"
measure "sound off" "ZIMBROOK_SOUND=off"
