#!/usr/bin/python3
"""Figures of the web page in headless Chromium, side by side with a page that only runs
xterm.js on the same bytes: page weight (gzip) of each, time from navigation to the main menu,
main-thread CPU at the idle menu and while playing KORVA (Chromium's own performance metrics),
the terminal output per animation frame during play; then the game at pace 0 with three
trains, its terminal output recorded, and that recording replayed with its own timing by the
xterm.js-only page with each of xterm.js's renderers (DOM, canvas, WebGL).

Usage: bench/web_page.py URL SITE_DIR ADDONS_DIR [seconds]   (bash bench/web_page.sh runs it)
"""
import functools
import gzip
import http.server
import json
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import test_page  # noqa: E402  the browser and page helpers of the browser tests

from selenium.webdriver.common.keys import Keys  # noqa: E402

GAME_FILES = ("zimbrook.wasm", "zimbrook.js", "zimbrook.data", "vendor/xterm.js",
              "vendor/xterm.css", "vendor/addon-webgl.js", "page.js", "layout_sets.js", "page.css",
              "index.html", "favicon.svg", "sw.js")
RENDERERS = {"dom": None, "canvas": "addon-canvas.js", "webgl": "addon-webgl.js"}

# The reference page: xterm.js with the game page's options, writing each recorded chunk at
# the first animation frame at or after the time it was written in the game.
REPLAY_HTML = """<!doctype html>
<html><head><meta charset="utf-8"><link rel="stylesheet" href="xterm.css">
<style>html, body { margin: 0; background: #000; } .xterm .xterm-viewport { overflow-y: hidden; }
</style></head>
<body><div id="screen"></div>
<script src="xterm.js"></script>
ADDON
<script src="replay.js"></script></body></html>
"""
REPLAY_JS = """
(async function () {
  const setup = await (await fetch('setup.json')).json();
  const term = new Terminal(setup.options);
  term.open(document.getElementById('screen'));
  if (window.CanvasAddon) term.loadAddon(new CanvasAddon.CanvasAddon());
  if (window.WebglAddon) term.loadAddon(new WebglAddon.WebglAddon());
  const chunks = setup.chunks;
  let next = 0;
  const start = performance.now();
  let drawn = 0;
  term.onRender(() => drawn++);
  window.replay = { drawn: () => drawn, elapsed: () => performance.now() - start, done: () => next >= chunks.length,
                    // What draws the grid: DOM rows, or canvases with a WebGL or 2D context.
                    renderer: () => {
                      if (document.querySelector('.xterm-rows')) return 'DOM rows';
                      const canvases = [...document.querySelectorAll('.xterm-screen canvas')];
                      return canvases.some((c) => c.getContext('webgl2')) ? 'WebGL 2' : '2D canvas';
                    } };
  function frame() {
    const now = performance.now() - start;
    let text = '';
    while (next < chunks.length && chunks[next][0] <= now) text += chunks[next++][1];
    if (text) term.write(text);
    if (next < chunks.length) requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
"""


def gzip_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def weights(folder, names):
    return [(name, os.path.getsize(os.path.join(folder, name)),
             gzip_size(os.path.join(folder, name))) for name in names]


def print_weights(title, rows):
    print(title)
    total = total_gz = 0
    for name, size, gz in rows:
        print(f"  {name:18} {size:9,} {gz:9,}")
        total += size
        total_gz += gz
    print(f"  {'all':18} {total:9,} {total_gz:9,}")
    return total_gz


def metrics(driver):
    got = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return {m["name"]: m["value"] for m in got}


def browser_cpu(driver):
    """CPU seconds used so far by every process of the browser (renderer, GPU, browser...),
    from /proc: the processes below the driver's."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(entry), fields))
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0.0
    todo = [driver.service.process.pid]
    while todo:
        for pid, fields in children.get(todo.pop(), []):
            total += (int(fields[11]) + int(fields[12])) / ticks
            todo.append(pid)
    return total


def busy_share(driver, seconds, during=None):
    """Main-thread busy time (TaskDuration), script time, and the CPU of all the browser's
    processes, each over wall time, in %."""
    before = metrics(driver)
    cpu = browser_cpu(driver)
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        if during:
            during()
        time.sleep(0.25)
    after = metrics(driver)
    wall = time.monotonic() - start
    return ((after["TaskDuration"] - before["TaskDuration"]) / wall * 100,
            (after["ScriptDuration"] - before["ScriptDuration"]) / wall * 100,
            (browser_cpu(driver) - cpu) / wall * 100)


def cpu_share(driver, seconds):
    stats0 = driver.execute_script("return window.zimbrook.stats()")
    start = time.monotonic()
    task, script, _ = busy_share(driver, seconds)
    wall = time.monotonic() - start
    stats1 = driver.execute_script("return window.zimbrook.stats()")
    frames = stats1["frames"] - stats0["frames"]
    sent = stats1["bytes"] - stats0["bytes"]
    return task, script, frames / wall, sent / frames if frames else 0.0


def start_korva(page):
    page.keys("p")
    page.wait_for("Type The Track File")
    page.keys("KORVA", Keys.ENTER)
    page.wait_for("SCORE", row=24)


def record_pace_zero(url, warmup, seconds):
    """The game at pace 0 with trains A, B and C: its busy shares over `seconds` after
    `warmup`, and every chunk written to its terminal from the start of play, timed."""
    driver = test_page.browser(gpu=True)
    try:
        page = test_page.Page(driver, url)
        page.open()
        driver.execute_cdp_cmd("Performance.enable", {"timeDomain": "timeTicks"})
        page.keys("p")
        page.wait_for("Type The Track File")
        page.keys("KORVA")
        driver.execute_script("""
            const term = Module.terminal, write = term.write.bind(term);
            const start = performance.now();
            window.zbChunks = [];
            window.zbElapsed = () => performance.now() - start;
            term.write = (data, done) => { window.zbChunks.push([performance.now() - start, data]);
                                           return write(data, done); };""")
        page.keys(Keys.ENTER)
        page.wait_for("SCORE", row=24)

        # F3 until the pause is gone, then trains B and C sent out a moment apart, so that
        # they do not meet at the start.
        def set_going():
            page.keys(*[Keys.F3] * 5)
            time.sleep(1.0)
            page.keys("2")
            time.sleep(1.0)
            page.keys("3")
        set_going()
        while driver.execute_script("return zbElapsed()") < warmup * 1000:
            time.sleep(0.05)
        begin = driver.execute_script("return zbElapsed()")
        crashes = []

        # A crash waits for a key; a key starts the next game, which is set going the same way.
        def next_game():
            if "°" in page.text():
                crashes.append(1)
                page.keys("x")
                set_going()
        task, script, cpu = busy_share(driver, seconds, next_game)
        chunks = driver.execute_script("return zbChunks")
        options = driver.execute_script("""
            const o = Module.terminal.options;
            return {cols: o.cols, rows: o.rows, scrollback: o.scrollback, fontSize: o.fontSize,
                    lineHeight: o.lineHeight, fontFamily: o.fontFamily, theme: o.theme,
                    cursorBlink: o.cursorBlink, cursorStyle: o.cursorStyle,
                    allowTransparency: o.allowTransparency,
                    drawBoldTextInBrightColors: o.drawBoldTextInBrightColors};""")
        frames = sum(1 for t, _ in chunks if begin <= t <= begin + seconds * 1000)
        sent = sum(len(d.encode()) for t, d in chunks if begin <= t <= begin + seconds * 1000)
        renderer = driver.execute_script("return window.zimbrook.renderer()")
        return {"task": task, "script": script, "cpu": cpu, "chunks": chunks, "options": options,
                "begin": begin, "frames": frames / seconds, "sent": sent / seconds,
                "crashes": len(crashes), "renderer": renderer}
    finally:
        driver.quit()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def replay_site(site, addons, renderer, chunks, options):
    folder = tempfile.mkdtemp(prefix="zimbrook-replay-")
    shutil.copy(os.path.join(site, "vendor", "xterm.js"), folder)
    shutil.copy(os.path.join(site, "vendor", "xterm.css"), folder)
    addon = RENDERERS[renderer]
    tag = ""
    if addon:
        shutil.copy(os.path.join(addons, addon), folder)
        tag = f'<script src="{addon}"></script>'
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(REPLAY_HTML.replace("ADDON", tag))
    with open(os.path.join(folder, "replay.js"), "w") as f:
        f.write(REPLAY_JS)
    with open(os.path.join(folder, "setup.json"), "w") as f:
        json.dump({"options": options, "chunks": chunks}, f)
    return folder


def replay(folder, begin, seconds):
    """The xterm.js-only page's busy share over the same stretch of the recording."""
    server = serve(folder)
    driver = test_page.browser(gpu=True)
    try:
        driver.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        driver.execute_cdp_cmd("Performance.enable", {"timeDomain": "timeTicks"})
        end = time.time() + 30
        while not driver.execute_script("return window.replay && true") and time.time() < end:
            time.sleep(0.05)
        while driver.execute_script("return replay.elapsed()") < begin:
            time.sleep(0.01)
        drawn = driver.execute_script("return replay.drawn()")
        start = time.monotonic()
        task, script, cpu = busy_share(driver, seconds)
        fps = (driver.execute_script("return replay.drawn()") - drawn) / (time.monotonic() - start)
        drawn_by = driver.execute_script("return replay.renderer()")
        return task, script, cpu, fps, drawn_by
    finally:
        driver.quit()
        server.shutdown()


def main():
    url, site, addons = sys.argv[1], sys.argv[2], sys.argv[3]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 10
    game_gz = print_weights("The game's page, weight (bytes, gzip -9):", weights(site, GAME_FILES))
    xterm_rows = weights(os.path.join(site, "vendor"), ("xterm.js", "xterm.css"))
    xterm_gz = print_weights("xterm.js alone (its DOM renderer):", xterm_rows)
    for renderer, addon in RENDERERS.items():
        if addon:
            gz = gzip_size(os.path.join(addons, addon))
            print(f"  with the {renderer} renderer's addon: {gz:,} more, {xterm_gz + gz:,} in all")
    print(f"The game's page over xterm.js alone: {game_gz - xterm_gz:,} bytes gzip more")

    loads = []
    for _ in range(5):
        driver = test_page.browser(gpu=True)
        try:
            page = test_page.Page(driver, url)
            page.open()
            seen = None
            while seen is None:
                seen = driver.execute_script("return window.zimbrook.menuSeenAt()")
            loads.append(seen)
        finally:
            driver.quit()
    print(f"Navigation to the main menu, fresh profile: median {statistics.median(loads):.0f} ms "
          f"(of {len(loads)}: {', '.join(f'{x:.0f}' for x in loads)})")

    driver = test_page.browser(gpu=True)
    try:
        page = test_page.Page(driver, url)
        page.open()
        driver.execute_cdp_cmd("Performance.enable", {"timeDomain": "timeTicks"})
        time.sleep(1)
        task, script, fps, per_frame = cpu_share(driver, seconds)
        print(f"Idle main menu: main thread busy {task:.2f} % (script {script:.2f} %), "
              f"{fps:.2f} frames/s")
        start_korva(page)
        time.sleep(1)
        task, script, fps, per_frame = cpu_share(driver, seconds)
        print(f"Playing KORVA, train A, pause 0.2 s, sound on: main thread busy {task:.2f} % "
              f"(script {script:.2f} %), {fps:.2f} frames/s, {per_frame:.1f} bytes/frame")
    finally:
        driver.quit()

    # Software WebGL here, which the page leaves alone: its DOM renderer draws.
    warmup = 3.0
    print(f"Pace 0, trains A, B and C on KORVA, {seconds:.0f} s after {warmup:.0f} s "
          "(main thread busy, its script, all the browser's processes, frames a second):")
    recorded = record_pace_zero(url, warmup, seconds)
    print(f"  the game's page, {recorded['renderer']:6}   {recorded['task']:5.1f} % "
          f"{recorded['script']:5.1f} % {recorded['cpu']:6.1f} % {recorded['frames']:5.1f} "
          f"({recorded['sent'] / 1000:.1f} kB/s to the terminal, {recorded['crashes']} crashes, "
          f"font {recorded['options']['fontSize']} px)")
    for renderer in RENDERERS:
        folder = replay_site(site, addons, renderer, recorded["chunks"], recorded["options"])
        try:
            task, script, cpu, fps, drawn_by = replay(folder, recorded["begin"], seconds)
        finally:
            shutil.rmtree(folder)
        print(f"  xterm.js alone, {renderer:6}   {task:5.1f} % {script:5.1f} % {cpu:6.1f} % {fps:5.1f} "
              f"(drawn by {drawn_by})")


if __name__ == "__main__":
    main()
