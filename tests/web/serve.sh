# Sourced: web_serve DIR serves DIR on a free local port until the shell exits and sets
# WEB_URL. Debian's selenium belongs to the system Python, so that is the one used.
web_python=/usr/bin/python3

web_serve() {
    local port
    port=$("$web_python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "$web_python" -m http.server --bind 127.0.0.1 --directory "$1" "$port" >/dev/null 2>&1 &
    web_server=$!
    trap 'kill "$web_server" 2>/dev/null || true' EXIT
    WEB_URL=http://127.0.0.1:$port/
    local _
    for _ in $(seq 50); do
        "$web_python" -c "import urllib.request; urllib.request.urlopen('$WEB_URL')" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "the page server did not start" >&2
    return 1
}
