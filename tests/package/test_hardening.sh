#!/usr/bin/env bash
# The built game carries the hardening every build asks for: a position-independent
# executable, a relocation table made read-only (RELRO) and bound at start (BIND_NOW), the
# stack protector and, where the optimiser runs without the sanitizers, glibc's checked
# functions (_FORTIFY_SOURCE).
# Usage: test_hardening.sh <zimbrook binary> <fortify: yes or no>
set -euo pipefail
game=$1 fortify=$2

if ! command -v readelf >/dev/null 2>&1; then
    echo "readelf is missing: hardening test skipped"
    exit 77
fi
faults=()
header=$(readelf -h "$game")
[[ $header =~ Type:[[:space:]]+DYN ]] || faults+=("not a position-independent executable")
grep -q GNU_RELRO <<<"$(readelf -l "$game")" || faults+=("no RELRO segment")
dynamic=$(readelf -d "$game")
grep -qE 'BIND_NOW|FLAGS.*[[:space:]]NOW' <<<"$dynamic" || faults+=("no BIND_NOW")
symbols=$(readelf --dyn-syms -W "$game")
grep -q '__stack_chk_fail' <<<"$symbols" || faults+=("no stack protector")
if [[ $fortify == yes ]]; then
    grep -qE '__[a-z_]+_chk(@|[[:space:]]|$)' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
        faults+=("no checked glibc functions (_FORTIFY_SOURCE)")
fi
if ((${#faults[@]})); then
    printf 'FAIL: %s:' "$game"
    printf ' %s;' "${faults[@]}"
    echo
    exit 1
fi
checked=
[[ $fortify == yes ]] && checked=", _FORTIFY_SOURCE"
echo "PASS: $game is PIE with full RELRO, BIND_NOW and the stack protector$checked"
