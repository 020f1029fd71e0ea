#!/usr/bin/env bash
# The manual page: clean under both linters (mandoc's and man-db's groff run, in a UTF-8 and
# an ASCII locale, at 80 columns), and naming every option and environment variable that
# `zimbrook --help` names.
# Usage: test_manual.sh <manual page> <zimbrook binary>
set -euo pipefail
page=$1 game=$2

for tool in mandoc man; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing (scripts/test.sh installs it): manual page test skipped"
        exit 77
    fi
done

status=0
lint=$(mandoc -Tlint "$page" 2>&1) || true
if [[ -n $lint ]]; then
    echo "FAIL: mandoc -Tlint:"
    echo "$lint"
    status=1
fi
for locale in C.UTF-8 C; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 MANPAGER=cat man --warnings -l "$page" 2>&1 >/dev/null) || true
    if [[ -n $warnings ]]; then
        echo "FAIL: man --warnings -l in $locale:"
        echo "$warnings"
        status=1
    fi
    wide=$(LC_ALL=$locale MANWIDTH=80 MANPAGER=cat man -l "$page" 2>/dev/null |
        awk '{ n = 0; for (i = 1; i <= length($0); i++) n++; if (n > 80) print }') || true
    if [[ -n $wide ]]; then
        echo "FAIL: lines wider than 80 columns in $locale:"
        echo "$wide"
        status=1
    fi
done
((status == 0)) && echo "PASS: the manual page is clean under mandoc -Tlint and man --warnings"

text=$(LC_ALL=C.UTF-8 MANWIDTH=200 MANPAGER=cat man -l "$page" 2>/dev/null)
help=$("$game" --help)
for word in $(grep -oE -- '(^| )--?[a-z]+|\b[A-Z][A-Z_]{2,}\b' <<<"$help" | sort -u); do
    [[ $word == DIR ]] && continue
    if ! grep -qF -- "$word" <<<"$text"; then
        echo "FAIL: zimbrook --help names $word, the manual page does not"
        status=1
    fi
done
((status == 0)) && echo "PASS: the manual page names every option and variable of --help"
exit "$status"
