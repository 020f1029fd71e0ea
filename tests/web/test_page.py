#!/usr/bin/python3
"""The web page as a player meets it, in headless Chromium: the main menu, play on KORVA with
sound and the mute control, Esc not kept waiting by a held Space, steering, a crash and the
new game on a loaded layout set, a missing file reported by the error trap, a load that asks
before it replaces a layout, a layout drawn in the editor that is still there after a reload,
a second tab refused, the page offline, and no error or warning in the browser console.

Usage: test_page.py URL [--screenshot PNG]
"""
import argparse
import os
import re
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
from selenium.webdriver.support.ui import Select, WebDriverWait

LOCOS = "►◄▲▼"
SET_PARTS = ("TRK", "SW1", "SW2", "RT")


def browser(window="1280,900", gpu=False, webgl=True):
    """Headless Chromium; gpu draws WebGL in software (SwiftShader) instead of having none."""
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    graphics = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"] if gpu else ["--disable-gpu"]
    if not webgl:
        graphics += ["--disable-webgl", "--disable-webgl2"]
    flags = graphics + ["--headless=new", "--disable-quic", "--no-first-run",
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


def tiny_set(crash_column=30, name=b"TINY"):
    """TINY as a layout set, under the name given."""
    out = b"ZIMBROOK LAYOUT SET 1\r\n" + name + b"\r\n"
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
    # The browser's WebGL is drawn in software here: the page leaves it alone.
    if page.d.execute_script("return window.zimbrook.renderer()") != "dom":
        fail("the screen is drawn with WebGL in software", page)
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


def test_held_space_does_not_pile_up(page):
    """Space held in play (its repeats far faster than the steps take them) never makes Esc
    wait behind it: the abandon question comes within about a second; N plays on, then Y ends
    the game."""
    page.keys("p")
    page.wait_for("Type The Track File")
    page.keys("KORVA", Keys.ENTER)
    end = time.time() + 10
    while not loco_cells(page.rows()) and time.time() < end:
        time.sleep(0.05)
    box = page.d.find_element(By.CSS_SELECTOR, "#screen textarea")
    # Held for a while: more repeats than a minute of steps at the start pace takes.
    for _ in range(6):
        box.send_keys(" " * 50)
    box.send_keys(Keys.ESCAPE)
    typed = time.time()
    while "Abandon This Session?" not in (page.rows() or [""] * 23)[22]:
        if time.time() - typed > 10:
            fail("Esc after a held Space never brought the abandon question", page)
        time.sleep(0.02)
    took = time.time() - typed
    if took > 1.2:
        fail(f"Esc after a held Space waited {took:.2f} s for the abandon question", page)
    page.keys("n")
    end = time.time() + 3
    while "Abandon This Session?" in page.rows()[22] and time.time() < end:
        time.sleep(0.05)
    if "Abandon This Session?" in page.rows()[22]:
        fail("N did not take the abandon question away", page)
    if not train_moves(page, seconds=3.0):
        fail("play did not go on after N", page)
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
    # Written in lower case, the set is still TINY's, and is called so.
    other = tiny_set(crash_column=40, name=b"tiny")
    message, question = load_set(page, other, "other.zls", answer=False)
    if question != "Replace your layout TINY with the one in other.zls?":
        fail(f"the question was {question!r}", page)
    if message != "TINY kept: nothing was loaded.":
        fail(f"saying no showed {message!r}", page)
    if {ext: play_file(page, "TINY." + ext) for ext in SET_PARTS} != before:
        fail("saying no changed TINY's files", page)
    message, _ = load_set(page, other, "other.zls", answer=True)
    if not message.startswith("TINY loaded"):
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
    page.wait_for("Abandon This Session?", row=23)
    page.keys("y")
    page.wait_for("Main Menu")


def test_second_tab_refused(page):
    """A second tab neither plays nor writes: its load is refused and nothing reaches the
    stored files; once the first tab has gone it plays, on the files the first one saved."""
    first = page.d.current_window_handle
    page.drain_console()
    page.d.switch_to.new_window("tab")
    second = page.d.current_window_handle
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
    if page.d.find_element(By.ID, "load").is_enabled():
        fail("a second tab offers to load a layout", page)
    stored = stored_names(page)
    message, _ = load_set(page, tiny_set(name=b"NEWONE"), "NEWONE.zls")
    if not message.startswith("Loading is off in this tab"):
        fail(f"a second tab's load showed {message!r}", page)
    time.sleep(0.5)
    if stored_names(page) != stored or not any(n.startswith("DRAWN") for n in stored):
        fail(f"a second tab changed the stored files: {stored} became {stored_names(page)}", page)
    page.drain_console()
    page.d.switch_to.window(first)
    page.d.close()
    page.d.switch_to.window(second)
    page.wait_for("Main Menu", timeout=15)
    if not page.d.find_element(By.ID, "load").is_enabled():
        fail("the tab left playing cannot load layouts", page)
    page.keys("s")
    page.wait_for("DRAWN   .TRK", timeout=10)
    page.keys("Q", Keys.ENTER)
    page.wait_for("Main Menu")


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


def viewport(page, width, height, phone=False):
    """The page's viewport at that size; a phone has touch and the device's orientation."""
    landscape = width > height
    page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 3 if phone else 1, "mobile": phone,
        "screenOrientation": {"type": "landscapePrimary" if landscape else "portraitPrimary",
                              "angle": 90 if landscape else 0}})
    page.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": phone, "maxTouchPoints": 5})


def desktop(page):
    page.d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    page.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


def grid_fit(page):
    """The drawn grid, its box and the viewport once the fit has settled, and whether one font
    size more would still have fitted."""
    time.sleep(0.4)
    return page.d.execute_script("""
        const term = Module.terminal, box = document.getElementById('screen-box');
        const rect = () => document.querySelector('#screen .xterm-screen').getBoundingClientRect();
        const grid = rect(), size = term.options.fontSize;
        const fits = (r) => r.width <= box.clientWidth && r.height <= box.clientHeight;
        term.options.fontSize = size + 1;
        const larger = fits(rect());
        term.options.fontSize = size;
        const b = box.getBoundingClientRect();
        return {size, larger, grid: [grid.left, grid.top, grid.right, grid.bottom],
                box: [b.left, b.top, b.right, b.bottom], view: [innerWidth, innerHeight]};""")


def check_grid_fits(page, what):
    fit = grid_fit(page)
    left, top, right, bottom = fit["grid"]
    width, height = fit["view"]
    b_left, b_top, b_right, b_bottom = fit["box"]
    if left < 0 or top < 0 or right > width or bottom > height:
        fail(f"{what}: the grid {fit['grid']} leaves the {width} x {height} viewport", page)
    if left < b_left - 0.5 or top < b_top - 0.5 or right > b_right + 0.5 or bottom > b_bottom + 0.5:
        fail(f"{what}: the grid {fit['grid']} overshoots its box {fit['box']}", page)
    if fit["larger"]:
        fail(f"{what}: font {fit['size']} px, but one size more fits as well", page)
    rows = page.rows()
    if len(rows) != 25:
        fail(f"{what}: {len(rows)} rows", page)
    return fit


def test_grid_fits_every_window(page):
    """Resized without a reload, and a phone turned both ways: the whole grid shows, as large
    as the space allows."""
    sizes = [(1280, 800, False), (700, 420, False), (1920, 1080, False), (500, 900, False),
             (390, 844, True), (844, 390, True), (390, 844, True)]
    try:
        for width, height, phone in sizes:
            viewport(page, width, height, phone)
            check_grid_fits(page, f"{width} x {height}" + (" phone" if phone else ""))
    finally:
        desktop(page)
    check_grid_fits(page, "back at the desktop window")


def train_moves(page, seconds=3.0):
    """Whether a locomotive shows in two places within the time given."""
    seen = set()
    end = time.time() + seconds
    while time.time() < end:
        cells = frozenset(loco_cells(page.rows()))
        if cells:
            seen.add(cells)
        if len(seen) > 1:
            return True
        time.sleep(0.1)
    return False


def tap(page, element):
    """A finger's tap on the element, as a touch screen delivers it."""
    rect = page.d.execute_script(
        "const r = arguments[0].getBoundingClientRect();"
        "return [r.left + r.width / 2, r.top + r.height / 2]", element)
    point = [{"x": rect[0], "y": rect[1]}]
    page.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
    page.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    time.sleep(0.05)


def screen_key(page, label):
    return page.d.find_element(By.CSS_SELECTOR, f'.keypad button[data-key="{label}"]')


def sent_bytes(page, act):
    """What act() hands the game, the game itself seeing none of it."""
    page.d.execute_script("""
        const b = Module.zimbrookBackend;
        window.zbSent = [];
        b.realType = b.type;
        b.type = (text) => window.zbSent.push(text);""")
    try:
        act()
        time.sleep(0.1)
    finally:
        sent = page.d.execute_script("""
            const b = Module.zimbrookBackend;
            b.type = b.realType;
            return window.zbSent;""")
    return sent


# Each on-screen key and the real key it stands for.
SCREEN_KEYS = [("Esc", Keys.ESCAPE), ("F1", Keys.F1), ("F2", Keys.F2), ("F3", Keys.F3),
               ("F4", Keys.F4), ("F5", Keys.F5), ("F6", Keys.F6), ("F7", Keys.F7),
               ("F8", Keys.F8), ("F9", Keys.F9), ("F10", Keys.F10), ("Ctrl Y", Keys.CONTROL + "y"),
               ("Ins", Keys.INSERT), ("Home", Keys.HOME), ("PgUp", Keys.PAGE_UP),
               ("Del", Keys.DELETE), ("End", Keys.END), ("PgDn", Keys.PAGE_DOWN),
               ("↑", Keys.ARROW_UP), ("←", Keys.ARROW_LEFT), ("↓", Keys.ARROW_DOWN),
               ("→", Keys.ARROW_RIGHT), ("Bksp", Keys.BACKSPACE), ("Space", Keys.SPACE),
               ("Enter", Keys.ENTER)]


def test_phone_plays_by_touch(page):
    """A phone shows the keys a phone keyboard lacks, each the size of a finger and sending
    what its real key sends; a game on KORVA is started and steered by tapping them, with the
    letters from the phone's own keyboard; turned on its side, the keys go to the sides."""
    page.d.execute_script("localStorage.removeItem('zimbrook-screen-keys')")
    viewport(page, 390, 844, phone=True)
    try:
        page.open()
        pads = [page.d.find_element(By.ID, side) for side in ("keys-left", "keys-right")]
        if not all(pad.is_displayed() for pad in pads):
            fail("a touch screen shows no on-screen keys", page)
        for label, key in SCREEN_KEYS:
            button = screen_key(page, label)
            size = button.size
            if size["width"] < 40 or size["height"] < 40:
                fail(f"the {label} key is {size['width']} x {size['height']} px", page)
            real = sent_bytes(page, lambda: page.keys(key))
            tapped = sent_bytes(page, lambda: tap(page, button))
            if not real or tapped != real:
                fail(f"the {label} key sends {tapped!r}, the keyboard's {real!r}", page)
        portrait = grid_fit(page)
        # The letters come from the phone's keyboard, the rest from the screen.
        page.keys("p")
        page.wait_for("Type The Track File")
        page.keys("KORVA")
        tap(page, screen_key(page, "Enter"))
        page.wait_for("SCORE", row=24, timeout=10)
        # Steered the way it runs, east from its start, train A keeps to its track.
        tap(page, screen_key(page, "→"))
        if not train_moves(page):
            fail("train A stood still in a game started by touch", page)
        tap(page, screen_key(page, "Esc"))
        page.wait_for("Abandon This Session?", row=23)
        page.keys("n")
        end = time.time() + 5
        while "Abandon This Session?" in page.rows()[22] and time.time() < end:
            time.sleep(0.05)
        if "Abandon" in page.rows()[22] or not train_moves(page):
            fail("N did not go on with the game", page)
        viewport(page, 844, 390, phone=True)
        landscape = check_grid_fits(page, "the phone on its side, in play")
        if landscape["size"] <= portrait["size"]:
            fail(f"on its side the font stays {landscape['size']} px", page)
        sides = page.d.execute_script("""
            const r = (id) => document.getElementById(id).getBoundingClientRect();
            const grid = document.querySelector('#screen .xterm-screen').getBoundingClientRect();
            return [r('keys-left').right <= grid.left, r('keys-right').left >= grid.right];""")
        if sides != [True, True]:
            fail(f"on its side the keys are not beside the grid: {sides}", page)
        tap(page, screen_key(page, "Esc"))
        page.wait_for("Abandon This Session?", row=23)
        page.keys("y")
        page.wait_for("Main Menu")
    finally:
        desktop(page)
    # A keyboard and mouse need no keys unless asked; asked once, they stay.
    page.d.execute_script("localStorage.removeItem('zimbrook-screen-keys')")
    page.open()
    toggle = page.d.find_element(By.ID, "keys-toggle")
    if page.d.find_element(By.ID, "keys-left").is_displayed():
        fail("on-screen keys shown without a touch screen", page)
    toggle.click()
    page.open()
    if not page.d.find_element(By.ID, "keys-right").is_displayed():
        fail("the keys asked for did not stay after a reload", page)
    page.d.find_element(By.ID, "keys-toggle").click()


def test_browser_keys_and_dropdown(page):
    """F11 and F12 are the browser's, F10 the game's; a layout chosen in the dropdown hands the
    keys back to the game."""
    # Seen first, and looked at once the terminal has had the key.
    page.d.execute_script("""
        window.zbKeys = [];
        addEventListener('keydown', (e) => window.zbKeys.push(e), true);""")
    for key, name, browsers in ((Keys.F11, "F11", True), (Keys.F12, "F12", True),
                                (Keys.F10, "F10", False)):
        sent = sent_bytes(page, lambda: page.keys(key))
        seen = page.d.execute_script(
            "const e = window.zbKeys.pop(); return e && [e.key, e.defaultPrevented]")
        if browsers and (sent or seen != [name, False]):
            fail(f"{name} went to the game ({sent!r}, {seen!r})", page)
        if not browsers and (not sent or seen != [name, True]):
            fail(f"{name} did not reach the game ({sent!r}, {seen!r})", page)
    select = page.d.find_element(By.ID, "layouts")
    select.click()
    choice = Select(select)
    names = [option.text for option in choice.options]
    if len(names) < 2:
        fail(f"the dropdown lists {names}", page)
    choice.select_by_visible_text(names[-1] if choice.first_selected_option.text == names[0] else names[0])
    if page.d.execute_script("return document.activeElement === arguments[0]", select):
        fail("the layout dropdown kept the focus", page)
    page.d.switch_to.active_element.send_keys("p")
    page.wait_for("Type The Track File")
    page.keys("Q", Keys.ENTER)
    page.wait_for("Main Menu")


def test_play_again(page):
    """Esc at the main menu ends the game; a key, or the Play again control, starts another
    without a reload, on the same files."""
    for again in ("key", "control"):
        page.keys(Keys.ESCAPE)
        page.wait_for("press a key to play again")
        control = page.d.find_element(By.ID, "again")
        if not control.is_displayed():
            fail("no Play again control once the game ended", page)
        if again == "key":
            page.keys("x")
        else:
            control.click()
        page.wait_for("Main Menu")
        if control.is_displayed():
            fail("the Play again control stayed", page)
    page.keys("s")
    page.wait_for("DRAWN   .TRK", timeout=10)
    page.keys("Q", Keys.ENTER)
    page.wait_for("Main Menu")


def test_fallbacks(page):
    """Without JavaScript, and without WebAssembly, the page says what the browser lacks."""
    first = page.d.current_window_handle
    for lack, setup, needle in (
            ("JavaScript", ("Emulation.setScriptExecutionDisabled", {"value": True}), "needs JavaScript"),
            ("WebAssembly", ("Page.addScriptToEvaluateOnNewDocument",
                             {"source": "delete window.WebAssembly"}), "lacks WebAssembly")):
        page.d.switch_to.new_window("tab")
        try:
            page.d.execute_cdp_cmd(*setup)
            page.d.get(page.url)
            time.sleep(1.0)
            shown = page.d.execute_cdp_cmd("Runtime.evaluate", {
                "expression": "document.body.innerText", "returnByValue": True})["result"]["value"]
            if needle not in shown:
                fail(f"without {lack} the page shows {shown!r}", page)
            if "Main Menu" in shown or "Load layout" in shown:
                fail(f"without {lack} the page offers a game or its controls", page)
        finally:
            page.d.close()
            page.d.switch_to.window(first)


def test_renderers(url):
    """Without WebGL the terminal's own renderer draws; with WebGL on a graphics processor
    (here software WebGL under a hardware name) the WebGL renderer does. The game plays on
    either."""
    hardware = """
        const real = WebGL2RenderingContext.prototype.getParameter;
        WebGL2RenderingContext.prototype.getParameter = function (name) {
          const value = real.call(this, name);
          return typeof value === 'string' && /SwiftShader/i.test(value) ? 'A graphics card' : value;
        };"""
    for expected, kind, script in (("dom", dict(webgl=False), None),
                                   ("webgl", dict(gpu=True), hardware)):
        driver = browser(**kind)
        try:
            if script:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            page = Page(driver, url)
            page.open()
            drawn_by = driver.execute_script("return window.zimbrook.renderer()")
            if drawn_by != expected:
                fail(f"drawn by {drawn_by}, not {expected}", page)
            page.keys("p")
            page.wait_for("Type The Track File")
            problems = [e for e in driver.get_log("browser") if e.get("level") in ("SEVERE", "WARNING")
                        and "GL Driver Message" not in e.get("message", "")]
            if problems:
                fail(f"drawn by {expected}, the console shows {problems}", page)
        finally:
            driver.quit()


def test_site_alone(site):
    """The site folder holds what the page loads and nothing else: no build tree, no npm."""
    with open(os.path.join(site, "sw.js")) as f:
        listed = set(re.findall(r"'([^']+)'", re.search(r"files = \[(.*?)\]", f.read(), re.S)[1]))
    listed = {name for name in listed if name != "./"} | {"sw.js"}
    present = {os.path.relpath(os.path.join(top, name), site)
               for top, _, names in os.walk(site) for name in names}
    if present != listed:
        fail(f"the site holds {sorted(present - listed)} beyond what the page loads "
             f"and lacks {sorted(listed - present)}")


def stored_names(page):
    """The names of the files in the browser's stored play directory (IndexedDB)."""
    return page.d.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const open = indexedDB.open('/play');
        open.onerror = () => done(null);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done([]); return; }
          const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => { db.close(); done(keys.result.map((k) => k.split('/').pop())); };
        };""")


def test_load_waits_for_main_menu(page):
    """Over a layout open in the editor a load is refused, so that the editor's F10 cannot
    write its drawing over the set, nor the set over the drawing; at the main menu it loads."""
    page.keys("s")
    page.wait_for("Your Track Files Are:", row=2)
    page.keys("TINY", Keys.ENTER)
    page.wait_for("·", row=2)
    before = {ext: play_file(page, "TINY." + ext) for ext in SET_PARTS}
    message, _ = load_set(page, tiny_set(crash_column=50), "tiny.zls")
    if not message.startswith("Layout sets load at the main menu"):
        fail(f"a load over the layout in the editor showed {message!r}", page)
    if {ext: play_file(page, "TINY." + ext) for ext in SET_PARTS} != before:
        fail("a refused load changed TINY's files", page)
    page.keys(Keys.ESCAPE)
    page.wait_for("Abandon This Session?", row=23)
    page.keys("y")
    page.wait_for("Main Menu")
    message, _ = load_set(page, tiny_set(crash_column=50), "tiny.zls", answer=True)
    if not message.startswith("TINY loaded"):
        fail(f"at the main menu the load showed {message!r}", page)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("--site", help="the folder served, checked to hold the site alone")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    if args.site:
        test_site_alone(args.site)
    test_renderers(args.url)
    driver = browser(gpu=True)
    try:
        page = Page(driver, args.url)
        page.open()
        for test in (test_menu, test_grid_fits_every_window, test_phone_plays_by_touch,
                     test_browser_keys_and_dropdown,
                     lambda p: test_play_korva(p, args.screenshot), test_held_space_does_not_pile_up,
                     test_bad_set_refused,
                     test_crash_new_game_and_steering, test_missing_file_trapped,
                     test_load_asks_before_replacing, test_load_waits_for_main_menu,
                     test_editor_save_survives_reload, test_play_again, test_fallbacks,
                     test_second_tab_refused, test_offline_after_load):
            test(page)
        page.drain_console()
        # Warnings count too: the page has none when all is well. The software GL driver's
        # performance notes are the browser's, not the page's.
        errors = [e for e in page.console if e.get("level") in ("SEVERE", "WARNING")
                  and "GL Driver Message" not in e.get("message", "")]
        if errors:
            fail(f"console errors: {errors}")
        print("PASS: the web page: the site alone, drawn with WebGL and without, the grid fitted to every window, a phone "
              "played by touch, F11 and F12 left to the browser, menu, play, sound and mute, "
              "a held Space that never delays Esc, steering, crash, new game, layout sets, error "
              "trap, asking before a load replaces a layout, no load over an open layout, editor "
              "save and reload, play again, the fallbacks without JavaScript or WebAssembly, one "
              "tab per game, offline")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
