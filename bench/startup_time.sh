#!/usr/bin/env bash
# Start-up to the drawn main menu, time and peak memory, beside a minimal ncurses program that
# draws the same menu lines (bench/reference/bare_curses_menu.cpp), in one run: each program
# starts on an 80 x 25 pseudo-terminal (the game in a fresh play directory with the default
# data set) and is timed until the menu's last line has been sent; it then gets a key and
# ends. Its peak resident memory so far (VmHWM) is read when the menu has arrived, and its
# CPU time (user and system, every thread, from start to its end after the key) at the end. The programs take turns, run by
# run, so that the machine's load falls on all of them alike.
# Usage: bash bench/startup_time.sh [path-to-zimbrook] [runs]
#        (the reference is looked for beside the game: build-bench/bare_curses_menu)
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$(realpath "${1:-$source_dir/build-bench/zimbrook}")
runs=${2:-20}
reference=$(dirname "$binary")/bare_curses_menu
[[ -x $binary ]] || { echo "no game binary at $binary"; exit 1; }
[[ -x $reference ]] || { echo "no reference at $reference (build with -DZIMBROOK_BENCH=ON)"; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to time the start-up"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$binary" "$reference" "$source_dir/data" "$work" "$runs" <<'PY'
import fcntl, glob, os, pty, select, shutil, signal, statistics, struct, sys, termios, time

binary, reference, data, work, runs = sys.argv[1:6]
# The last menu line: once it has arrived, the menu is on the screen and the program waits.
marker = b"To Quit"

def one_run(program, extra, n):
    play = os.path.join(work, "play-%d" % n)
    shutil.rmtree(play, ignore_errors=True)
    os.mkdir(play)
    for f in glob.glob(os.path.join(data, "KORVA*")):
        shutil.copy(f, play)
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8",
               XDG_STATE_HOME=os.path.join(work, "state"), **extra)
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(play)
        os.execve(program, [program], env)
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
            # The high-water mark of the program's own memory (exec starts it afresh).
            with open("/proc/%d/status" % pid) as status:
                hwm = next(int(l.split()[1]) for l in status if l.startswith("VmHWM:"))
            break
    os.write(fd, b"q")
    usage = None
    end = time.time() + 5
    while time.time() < end:
        done, _, usage = os.wait4(pid, os.WNOHANG)
        if done:
            break
        try:
            if select.select([fd], [], [], 0.05)[0]:
                os.read(fd, 65536)
        except OSError:
            pass
    else:
        os.kill(pid, signal.SIGKILL)
        _, _, usage = os.wait4(pid, 0)
    os.close(fd)
    if elapsed is None:
        sys.exit("%s: the main menu did not appear within 10 s" % program)
    return elapsed * 1000, hwm / 1024, (usage.ru_utime + usage.ru_stime) * 1000

cases = [
    ("minimal ncurses program (reference)", reference, {}),
    ("game, sound off", binary, {"ZIMBROOK_SOUND": "off"}),
    ("game, sound on, SDL picks its driver", binary, {}),
    ("game, sound on, SDL dummy driver", binary, {"SDL_AUDIODRIVER": "dummy"}),
]
results = {label: [] for label, _, _ in cases}
for n in range(int(runs)):
    for label, program, extra in cases:
        results[label].append(one_run(program, extra, n))

print("Start-up to the drawn main menu, 80 x 25 pseudo-terminal, medians of %s runs taken in "
      "turns:" % runs)
def medians(label):
    return [statistics.median(run[k] for run in results[label]) for k in range(3)]
ref = medians(cases[0][0])
for label, _, _ in cases:
    ms, mb, cpu = medians(label)
    print("  %-38s %6.1f ms (%.2f x)   peak RSS %5.1f MB (%.2f x)   CPU %5.2f ms (%.2f x)"
          % (label, ms, ms / ref[0], mb, mb / ref[1], cpu, cpu / ref[2]))
PY
