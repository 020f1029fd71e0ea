# A small layout FIX and its three companion files for the save tests, written without the
# game; an edit that changes all four; and their checksums. Source it after lib.sh.

# layout_set_write <dir>: FIX.TRK all open ground (no switches), its empty switch files and
# route file, the default trains, and colour and monitor files that need no rewriting.
layout_set_write() {
    local dir=$1
    head -c $((23 * 79)) /dev/zero | tr '\0' '\372' >"$dir/FIX.TRK"
    head -c $((23 * 158)) /dev/zero >"$dir/FIX.SW1"
    : >"$dir/FIX.SW2"
    printf ' 0 \r\n' >"$dir/FIX.RT"
    cp "$E2E_SRC"/data/KORVA?.CAR "$dir/"
    printf '\017\000\001\000\017\000\001\000\017\000\001\000\017\000\001\000' >"$dir/KORVACLR"
    : >"$dir/KORVACMP"
}

# layout_set_sums <dir>: one line per file of the set, its checksum and name.
layout_set_sums() {
    (cd "$1" && sha256sum FIX.TRK FIX.SW1 FIX.SW2 FIX.RT)
}

# layout_set_edit: from the main menu, opens FIX in the editor, puts a switch where the
# cursor starts (so that all four files change) and presses F10.
layout_set_edit() {
    e2e_send s
    e2e_wait_for "Type The Track File To Load" 10
    e2e_send -l FIX
    e2e_send Enter
    e2e_wait_for "·········" 10 1
    e2e_send -l '<'
    e2e_wait_for "········<" 10 1
    e2e_send F10
}

# layout_set_leftovers <dir>: prints the temporary files and journal left in dir.
layout_set_leftovers() {
    find "$1" -maxdepth 1 -name '.zb-*' -printf '%f\n'
}
