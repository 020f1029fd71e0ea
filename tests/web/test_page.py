#!/usr/bin/python3
"""The web page as a player meets it, in headless Chromium: the main menu, play on KORVA with
sound and the mute control, steering, a crash and the new game on a loaded layout set, a
missing file reported by the error trap, a load that asks before it replaces a layout, a
layout drawn in the editor that is still there
after a reload, a second tab refused, the page offline, and no error or warning in the
browser console.

Usage: test_page.py URL [--screenshot PNG]
"""
import argparse
import os
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

LOCOS = "►◄▲▼"
SET_PARTS = ("TRK", "SW1", "SW2", "RT")


def browser(window="1280,900"):
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    flags = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--autoplay-policy=user-gesture-required", f"--window-size={window}",
             "--user-data-dir=" + tempfile.mkdtemp(prefix="zimbrook-web-")]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    for flag in flags:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Page:
    def __init__(self, driver, url):
        self.d = driver
        self.url = url
        self.console = []

    def open(self):
        self.d.get(self.url)
        self.wait_for("Main Menu", timeout=30)

    def rows(self):
        return self.d.execute_script("return window.zimbrook ? window.zimbrook.screenText() : []") or []

    def text(self):
        return "\n".join(self.rows())

    def wait_for(self, needle, row=None, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            rows = self.rows()
            hay = rows[row - 1] if row and len(rows) >= row else "\n".join(rows)
            if needle in hay:
                return rows
            time.sleep(0.05)
        fail(f"{needle!r} never showed" + (f" on row {row}" if row else ""), self)

    def keys(self, *keys):
        box = self.d.find_element(By.CSS_SELECTOR, "#screen textarea")
        for k in keys:
            box.send_keys(k)
            time.sleep(0.05)

    def drain_console(self):
        self.console += self.d.get_log("browser")

    def stats(self):
        return self.d.execute_script("return window.zimbrook.stats()")


def fail(message, page=None):
    print("FAIL:", message)
    if page:
        print(page.text())
        for entry in page.console + page.d.get_log("browser"):
            print("console:", entry.get("level"), entry.get("message"))
    sys.exit(1)


def loco_cells(rows):
    return {(r, c) for r, line in enumerate(rows[:23], 1) for c, ch in enumerate(line, 1) if ch in LOCOS}


def tiny_parts(crash_column=30):
    """TINY's four files: row 1 straight track with a crash cell."""
    row1 = bytearray([205]) * 79
    row1[crash_column - 1] = ord("X")
    trk = bytes(row1) + bytes([250]) * (22 * 79)
    return dict(zip(SET_PARTS, (trk, bytes(23 * 158), b"", b" .5 \r\n")))


def tiny_set(crash_column=30):
    """TINY as a layout set."""
    out = b"ZIMBROOK LAYOUT SET 1\r\nTINY\r\n"
    for ext, data in tiny_parts(crash_column).items():
        out += f"{ext} {len(data)}\r\n".encode() + data
    return out


def play_file(page, name):
    """A file's bytes in the page's play directory, or None when it is not there."""
    found = page.d.execute_script(
        "const path = '/play/' + arguments[0];"
        "return FS.analyzePath(path).exists ? Array.from(FS.readFile(path)) : null", name)
    return None if found is None else bytes(found)


def test_menu(page):
    rows = page.wait_for("Main Menu")
    if len(rows) != 25:
        fail(f"the screen has {len(rows)} rows", page)
    if not any("P  Play Zimbrook" in r for r in rows):
        fail("no play item on the menu", page)


def test_play_korva(page, screenshot):
    page.keys("p")
    page.wait_for("Type The Track File")
    page.keys("KORVA", Keys.ENTER)
    end = time.time() + 10
    while not loco_cells(page.rows()) and time.time() < end:
        time.sleep(0.05)
    first = loco_cells(page.rows())
    if not first:
        fail("no locomotive on KORVA", page)
    time.sleep(1.5)
    moved = loco_cells(page.rows())
    if moved == first:
        fail("train A did not move", page)
    if screenshot:
        page.d.save_screenshot(screenshot)
    # The first key allowed sound: the steps are heard; the mute control silences them.
    tones = page.stats()["tones"]
    if tones == 0:
        fail("no step tones while train A ran", page)
    mute = page.d.find_element(By.ID, "mute")
    mute.click()
    if mute.text != "Sound: off":
        fail(f"the mute control shows {mute.text!r}", page)
    time.sleep(0.3)
    muted = page.stats()["tones"]
    time.sleep(1.0)
    if page.stats()["tones"] != muted:
        fail("tones still played while muted", page)
    mute.click()
    time.sleep(1.0)
    if page.stats()["tones"] == muted:
        fail("sound did not come back after unmuting", page)
    page.keys(Keys.ESCAPE)
    page.wait_for("Abandon This Session?", row=23)
    page.keys("y")
    page.wait_for("Main Menu")


def load_set(page, data, name, answer=None):
    """Loads a set through the page's file chooser and returns the page's message and the
    question asked. answer None: the page must not ask; True or False: it must, and the player
    says yes or no."""
    path = os.path.join(tempfile.mkdtemp(prefix="zimbrook-set-"), name)
    with open(path, "wb") as f:
        f.write(data)
    page.d.execute_script("document.getElementById('message').textContent = ''")
    chooser = page.d.find_element(By.ID, "load-file")
    page.d.execute_script("arguments[0].hidden = false", chooser)
    chooser.send_keys(path)
    question = None
    if answer is not None:
        try:
            alert = WebDriverWait(page.d, 5).until(expected_conditions.alert_is_present())
        except TimeoutException:
            fail(f"loading {name} over a layout asked nothing", page)
        question = alert.text
        if answer:
            alert.accept()
        else:
            alert.dismiss()
    # An unexpected question makes this fail.
    page.d.execute_script("arguments[0].hidden = true", chooser)
    end = time.time() + 5
    while time.time() < end:
        message = page.d.find_element(By.ID, "message").text
        if message:
            return message, question
        time.sleep(0.05)
    fail("loading a layout set said nothing", page)


def test_bad_set_refused(page):
    message, _ = load_set(page, b"ZIMBROOK LAYOUT SET 1\r\n../EVIL\r\n", "evil.zls")
    if "no usable layout name" not in message:
        fail(f"a hostile set was not refused clearly: {message!r}", page)


def test_crash_new_game_and_steering(page):
    message, _ = load_set(page, tiny_set(), "TINY.zls")
    if "TINY loaded" not in message:
        fail(f"the layout set was not loaded: {message!r}", page)
    page.keys("p")
    page.wait_for("Type The Track File")
    page.keys("TINY", Keys.ENTER)
    page.wait_for("►", row=1)
    page.wait_for("°", timeout=30)
    page.wait_for("SCORE =", row=24, timeout=10)
    page.keys("x")
    end = time.time() + 10
    while "°" in page.text() and time.time() < end:
        time.sleep(0.05)
    if "°" in page.text():
        fail("the explosion stayed after the key", page)
    page.wait_for("►", row=1)
    # Steered up, train A leaves the straight track for the open ground above it (the screen
    # wraps, so its cars show on other rows).
    end = time.time() + 10
    while time.time() < end and not any(c >= 8 for _, c in loco_cells(page.rows())):
        time.sleep(0.02)
    page.keys(Keys.ARROW_UP)
    end = time.time() + 3
    while time.time() < end:
        rows = page.rows()
        if "►" not in rows[0] and any(ch in row for row in rows[1:23] for ch in "█▓▒░"):
            break
        time.sleep(0.05)
    else:
        fail("steering up did not take train A off its row", page)
    page.keys(Keys.ESCAPE)
    page.wait_for("Abandon This Session?", row=23)
    page.keys("y")
    page.wait_for("Main Menu")


def test_missing_file_trapped(page):
    """A file error deep in play start reaches the error trap across the game's earlier waits
    (C++ exceptions through the sleeping stack), and a key returns to the menu."""
    page.d.execute_script("FS.unlink('/play/TINY.RT')")
    page.keys("p")
    page.wait_for("Type The Track File")
    page.keys("TINY", Keys.ENTER)
    page.wait_for("A FILE NOT FOUND, START CHECKING THESE:", timeout=10)
    page.keys("x")
    page.wait_for("Main Menu")


def test_load_asks_before_replacing(page):
    """TINY is there (without its route file since the test before): a load of another TINY
    asks first; no keeps every file as it was, yes writes all four."""
    before = {ext: play_file(page, "TINY." + ext) for ext in SET_PARTS}
    if before["TRK"] is None:
        fail("TINY's track is not there to replace", page)
    other = tiny_set(crash_column=40)
    message, question = load_set(page, other, "other.zls", answer=False)
    if question != "Replace your layout TINY with the one in other.zls?":
        fail(f"the question was {question!r}", page)
    if message != "TINY kept: nothing was loaded.":
        fail(f"saying no showed {message!r}", page)
    if {ext: play_file(page, "TINY." + ext) for ext in SET_PARTS} != before:
        fail("saying no changed TINY's files", page)
    message, _ = load_set(page, other, "other.zls", answer=True)
    if "TINY loaded" not in message:
        fail(f"saying yes did not load the set: {message!r}", page)
    for ext, data in tiny_parts(crash_column=40).items():
        if play_file(page, "TINY." + ext) != data:
            fail(f"saying yes left TINY.{ext} unreplaced", page)


def test_editor_save_survives_reload(page):
    page.keys("s")
    page.wait_for("Your Track Files Are:", row=2)
    page.keys("DRAWN", Keys.ENTER)
    page.wait_for("·········", row=1)
    # Down then "-": straight track one row below the start cursor (row 2, column 9).
    page.keys(Keys.ARROW_DOWN, "-")
    rows = page.wait_for("═", row=2)
    if rows[1][8] != "═":
        fail(f"the drawn cell is not at row 2 column 9: {rows[1]!r}", page)
    page.keys(Keys.F10)
    page.wait_for("Main Menu", timeout=15)
    end = time.time() + 10
    while page.stats()["syncPending"] and time.time() < end:
        time.sleep(0.05)
    if page.stats()["syncErrors"]:
        fail("saving to browser storage failed", page)
    page.drain_console()
    page.open()
    page.keys("s")
    page.wait_for("DRAWN   .TRK", timeout=10)
    page.keys("DRAWN", Keys.ENTER)
    rows = page.wait_for("═", row=2)
    if rows[1][8] != "═":
        fail(f"the saved cell moved or vanished: {rows[1]!r}", page)
    page.keys(Keys.ESCAPE)


def test_second_tab_refused(page):
    first = page.d.current_window_handle
    page.d.switch_to.new_window("tab")
    page.d.get(page.url)
    end = time.time() + 10
    message = ""
    while time.time() < end and "already open" not in message:
        message = page.d.find_element(By.ID, "message").text
        time.sleep(0.05)
    if "already open" not in message:
        fail(f"a second tab did not refuse to play: {message!r}", page)
    if any("Main Menu" in row for row in page.rows()):
        fail("a second tab started a game of its own", page)
    page.drain_console()
    page.d.close()
    page.d.switch_to.window(first)


def test_offline_after_load(page):
    """The stored copy of the page starts the game with the network gone, saves and all."""
    page.d.set_network_conditions(offline=True, latency=0, download_throughput=0,
                                  upload_throughput=0)
    try:
        page.drain_console()
        page.open()
        page.keys("s")
        page.wait_for("DRAWN   .TRK", timeout=10)
        page.keys("Q", Keys.ENTER)
        page.wait_for("Main Menu")
    finally:
        page.d.set_network_conditions(offline=False, latency=0, download_throughput=-1,
                                      upload_throughput=-1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    driver = browser()
    try:
        page = Page(driver, args.url)
        page.open()
        for test in (test_menu, lambda p: test_play_korva(p, args.screenshot), test_bad_set_refused,
                     test_crash_new_game_and_steering, test_missing_file_trapped,
                     test_load_asks_before_replacing, test_editor_save_survives_reload,
                     test_second_tab_refused, test_offline_after_load):
            test(page)
        page.drain_console()
        # Warnings count too: the page has none when all is well.
        errors = [e for e in page.console if e.get("level") in ("SEVERE", "WARNING")]
        if errors:
            fail(f"console errors: {errors}")
        print("PASS: the web page: menu, play, sound and mute, steering, crash, new game, layout "
              "sets, error trap, asking before a load replaces a layout, editor save and reload, "
              "one tab per game, offline")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
