#!/usr/bin/env bash
# Fails when a file in src/ includes a header of a layer above its own, or when code outside
# src/platform includes a system interface (POSIX, ncurses, SDL). Layers, lowest first:
# platform; colours; layouts and roster; engine; play; shell. src/game.h, the whole game as
# play and the shell see it, counts as play's; main.cpp and web_main.cpp stand above them all.
set -euo pipefail

src=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}

declare -A may=(
    [platform]="platform"
    [colours]="platform colours"
    [layouts]="platform colours layouts"
    [roster]="platform colours roster"
    [engine]="platform colours layouts roster engine"
    [play]="platform colours layouts roster engine play"
    [shell]="platform colours layouts roster engine play shell"
)
system='^(unistd|fcntl|dirent|poll|pthread|signal|termios|langinfo|curses|ncurses.*|term|SDL.*|emscripten.*|sys/.*)\.h$'

layerOf() {
    case $1 in
        */*) echo "${1%%/*}" ;;
        game.h) echo play ;;
        *) echo top ;;
    esac
}

faults=0
while IFS= read -r file; do
    rel=${file#"$src"/}
    from=$(layerOf "$rel")
    [[ $from == top ]] && continue
    if [[ -z ${may[$from]+set} ]]; then
        echo "$rel: folder '$from' has no place in the layers" >&2
        faults=$((faults + 1))
        continue
    fi
    while IFS= read -r line; do
        if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target=${BASH_REMATCH[1]}
            to=$(layerOf "$target")
            if [[ " ${may[$from]} " != *" $to "* ]]; then
                echo "$rel includes $target: $from may not reach up to $to" >&2
                faults=$((faults + 1))
            fi
        elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            if [[ $from != platform && ${BASH_REMATCH[1]} =~ $system ]]; then
                echo "$rel includes <${BASH_REMATCH[1]}>: only platform/ talks to the system" >&2
                faults=$((faults + 1))
            fi
        fi
    done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((faults > 0)); then
    echo "$faults include(s) against the layers" >&2
    exit 1
fi
echo "layers: every include points down"
