#!/usr/bin/env bash
# Fails when a file in src/ includes a header of a layer above its own, or when code outside
# src/platform includes a system interface (POSIX, ncurses, SDL). Layers, lowest first:
# platform; colours; layouts and roster; engine; play; shell. src/game.h, the whole game as
# play and the shell see it, counts as play's; main.cpp and web_main.cpp stand above them all.
# Inside platform/, the floor (its top folder and its rooms) knows no back end, and each back
# end knows the floor and itself: only the terminal's talks to ncurses and SDL, only the web's
# to emscripten.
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
# The rooms of the floor, one library with platform/ itself (CMakeLists.txt's platform_rooms),
# and the back ends, each a library of its own.
floor_rooms=" files keys sound headless "
back_ends=" terminal web "
system='^(unistd|fcntl|dirent|poll|pthread|signal|termios|langinfo|curses|ncurses.*|term|SDL.*|emscripten.*|sys/.*)\.h$'
declare -A only_in=(
    [terminal]='^(curses|ncurses.*|term|SDL.*)\.h$'
    [web]='^emscripten.*\.h$'
)

layerOf() {
    case $1 in
        */*) echo "${1%%/*}" ;;
        game.h) echo play ;;
        *) echo top ;;
    esac
}

# The part of platform/ a path lies in: "floor", a back end's name, or nothing when it has no place.
partOf() {
    local rest=${1#platform/}
    case $rest in
        */*/*) ;;
        */*)
            local room=${rest%%/*}
            if [[ $floor_rooms == *" $room "* ]]; then
                echo floor
            elif [[ $back_ends == *" $room "* ]]; then
                echo "$room"
            fi
            ;;
        *) echo floor ;;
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
    part=
    if [[ $from == platform ]]; then
        part=$(partOf "$rel")
        if [[ -z $part ]]; then
            echo "$rel: neither a room of the platform nor a back end" >&2
            faults=$((faults + 1))
            continue
        fi
    fi
    while IFS= read -r line; do
        if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target=${BASH_REMATCH[1]}
            to=$(layerOf "$target")
            if [[ " ${may[$from]} " != *" $to "* ]]; then
                echo "$rel includes $target: $from may not reach up to $to" >&2
                faults=$((faults + 1))
            elif [[ $to == platform ]]; then
                to_part=$(partOf "$target")
                if [[ -z $to_part ]]; then
                    echo "$rel includes $target: no room of the platform holds it" >&2
                    faults=$((faults + 1))
                elif [[ $to_part != floor && $to_part != "$part" ]]; then
                    echo "$rel includes $target: only its own back end may" >&2
                    faults=$((faults + 1))
                fi
            fi
        elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            header=${BASH_REMATCH[1]}
            if [[ $from != platform && $header =~ $system ]]; then
                echo "$rel includes <$header>: only platform/ talks to the system" >&2
                faults=$((faults + 1))
            fi
            for end in "${!only_in[@]}"; do
                if [[ $from == platform && $part != "$end" && $header =~ ${only_in[$end]} ]]; then
                    echo "$rel includes <$header>: only platform/$end/ talks to it" >&2
                    faults=$((faults + 1))
                fi
            done
        fi
    done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((faults > 0)); then
    echo "$faults include(s) against the layers" >&2
    exit 1
fi
echo "layers: every include points down"
