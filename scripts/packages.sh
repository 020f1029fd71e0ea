# Shared by the set-up scripts: makes sure the Debian packages the build needs are there.
# Installs the missing ones when running as root; otherwise prints the apt-get line and stops.

# What the game itself needs to build.
zimbrook_packages=(cmake g++ make libncurses-dev libsdl2-dev pkg-config)
# What the tests need on top: GoogleTest, tmux and python3 for the end-to-end tests, and both
# manual-page linters.
zimbrook_test_packages=(libgtest-dev tmux python3 mandoc man-db)

need_packages() {
    local missing=() p
    for p in "${zimbrook_packages[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    ((${#missing[@]} == 0)) && return 0
    if [[ $(id -u) == 0 ]]; then
        echo "Installing ${missing[*]} ..."
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
        return 0
    fi
    echo "Zimbrook needs a few packages first. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
}
