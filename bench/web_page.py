#!/usr/bin/python3
"""Figures of the web page in headless Chromium: page weight (gzip), time from navigation to
the main menu, main-thread CPU at the idle menu and while playing KORVA (Chromium's own
performance metrics), and the terminal output per animation frame during play.

Usage: bench/web_page.py URL SITE_DIR [seconds]   (bash bench/web_page.sh runs it)
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import test_page  # noqa: E402  the browser and page helpers of the browser tests

from selenium.webdriver.common.keys import Keys  # noqa: E402


def gzip_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def weights(site):
    rows = []
    for name in ("zimbrook.wasm", "zimbrook.js", "zimbrook.data", "vendor/xterm.js",
                 "vendor/xterm.css", "page.js", "page.css", "index.html", "sw.js"):
        path = os.path.join(site, name)
        rows.append((name, os.path.getsize(path), gzip_size(path)))
    return rows


def metrics(driver):
    got = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return {m["name"]: m["value"] for m in got}


def cpu_share(driver, seconds):
    """Main-thread busy time (TaskDuration) over wall time."""
    before = metrics(driver)
    start = time.monotonic()
    stats0 = driver.execute_script("return window.zimbrook.stats()")
    time.sleep(seconds)
    after = metrics(driver)
    wall = time.monotonic() - start
    stats1 = driver.execute_script("return window.zimbrook.stats()")
    frames = stats1["frames"] - stats0["frames"]
    sent = stats1["bytes"] - stats0["bytes"]
    return ((after["TaskDuration"] - before["TaskDuration"]) / wall * 100,
            (after["ScriptDuration"] - before["ScriptDuration"]) / wall * 100,
            frames / wall, sent / frames if frames else 0.0)


def main():
    url, site = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    print("Page weight (bytes, gzip -9):")
    total = total_gz = 0
    for name, size, gz in weights(site):
        print(f"  {name:18} {size:9,} {gz:9,}")
        total += size
        total_gz += gz
    print(f"  {'all':18} {total:9,} {total_gz:9,}")
    rows = {name: gz for name, _, gz in weights(site)}
    terminal = rows["vendor/xterm.js"] + rows["vendor/xterm.css"]
    game = rows["zimbrook.wasm"] + rows["zimbrook.js"] + rows["zimbrook.data"]
    print(f"Page weight, gzip -9: the whole site {total_gz / 1000:.0f} KB (all a first visit "
          f"loads, xterm.js included); of it the game (wasm, js, data set) {game / 1000:.0f} KB, "
          f"beside xterm.js and its style sheet, the least a page with this terminal loads, "
          f"{terminal / 1000:.0f} KB")

    loads = []
    for _ in range(5):
        driver = test_page.browser()
        try:
            page = test_page.Page(driver, url)
            page.open()
            loads.append(driver.execute_script("return window.zimbrook.menuSeenAt()"))
        finally:
            driver.quit()
    print(f"Navigation to the main menu, fresh profile: median {statistics.median(loads):.0f} ms "
          f"(of {len(loads)}: {', '.join(f'{x:.0f}' for x in loads)})")

    driver = test_page.browser()
    try:
        page = test_page.Page(driver, url)
        page.open()
        driver.execute_cdp_cmd("Performance.enable", {"timeDomain": "timeTicks"})
        time.sleep(1)
        task, script, fps, per_frame = cpu_share(driver, seconds)
        print(f"Idle main menu: main thread busy {task:.2f} % (script {script:.2f} %), "
              f"{fps:.2f} frames/s")
        page.keys("p")
        page.wait_for("Type The Track File")
        page.keys("KORVA", Keys.ENTER)
        page.wait_for("SCORE", row=24)
        time.sleep(1)
        task, script, fps, per_frame = cpu_share(driver, seconds)
        print(f"Playing KORVA, train A, pause 0.2 s, sound on: main thread busy {task:.2f} % "
              f"(script {script:.2f} %), {fps:.2f} frames/s, {per_frame:.1f} bytes/frame")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
