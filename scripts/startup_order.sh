#!/usr/bin/env bash
# Writes packaging/startup_order.txt: the game's functions that start-up runs, to the drawn
# main menu and out by one key, as callgrind sees them, sorted so that the list changes only
# when the set does. The linker puts them together, so that the menu maps a few pages of the
# game's code rather than pages from all over it. Run it after changes to start-up; a stale
# list costs pages, never correctness.
# Usage: bash scripts/startup_order.sh [path-to-zimbrook]
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$(realpath "${1:-$source_dir/build/zimbrook}")
command -v valgrind >/dev/null || { echo "valgrind is needed"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zimbrook-order.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$binary" "$source_dir/data" "$work" "$source_dir/packaging/startup_order.txt" <<'PY'
import fcntl, glob, os, pty, re, select, shutil, struct, sys, termios

binary, data, work, target = sys.argv[1:5]
play = os.path.join(work, "play")
os.mkdir(play)
for f in glob.glob(os.path.join(data, "KORVA*")):
    shutil.copy(f, play)
profile = os.path.join(work, "callgrind.out")
env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8",
           XDG_STATE_HOME=os.path.join(work, "state"), ZIMBROOK_SOUND="off")
pid, fd = pty.fork()
if pid == 0:
    os.chdir(play)
    os.execvpe("valgrind", ["valgrind", "-q", "--tool=callgrind", "--demangle=no",
                            "--callgrind-out-file=" + profile, binary], env)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
seen = b""
while b"To Quit" not in seen:
    if not select.select([fd], [], [], 60)[0]:
        sys.exit("the main menu did not appear")
    seen += os.read(fd, 65536)
os.write(fd, b"q")
while True:
    try:
        if not os.read(fd, 65536):
            break
    except OSError:
        break
os.waitpid(pid, 0)

objects, names, order, current = {}, {}, [], None
for line in open(profile):
    m = re.match(r"(c?ob)=\((\d+)\)(?: (.*))?$", line.strip())
    if m:
        if m.group(3):
            objects[m.group(2)] = m.group(3)
        if m.group(1) == "ob":
            current = objects[m.group(2)]
        continue
    m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?$", line.strip())
    if m:
        if m.group(3):
            names[m.group(2)] = m.group(3).split("'")[0]
        name = names.get(m.group(2))
        if m.group(1) == "fn" and current == binary and name and name not in order:
            order.append(name)
with open(target, "w") as out:
    out.write("\n".join(sorted(order)) + "\n")
print("%d functions written to %s" % (len(order), target))
PY
