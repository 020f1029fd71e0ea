#!/usr/bin/python3
"""Layouts carried between the terminal game and the web page, and between browsers, in
headless Chromium: a terminal export loaded in the page, downloaded again and imported by the
terminal, every file byte-identical; a link copied in one browser profile opening the layout
in a fresh one, which plays it; asking before a link replaces a layout; hostile files and
links refused with nothing changed.

Usage: test_layout_travel.py URL GAME   (GAME: the terminal game's binary)
"""
import argparse
import base64
import os
import subprocess
import sys
import tempfile
import time
import zlib

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_page import LOCOS, SET_PARTS, Page, browser, fail, load_set, loco_cells, play_file  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# A layout the data set does not ship, so that a fresh play directory has none of its name.
NAME = "FARM"


def run_game(game, *args):
    """The terminal game outside a terminal; fails the test unless it succeeds."""
    done = subprocess.run([game, *args], stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"zimbrook {' '.join(args)} ended with {done.returncode}: {done.stderr}")
    return done.stdout


def farm_files(directory):
    """FARM's four files (the shipped MEADOWS under another name) in directory."""
    files = {}
    for ext in SET_PARTS:
        with open(os.path.join(SOURCE, "data", "MEADOWS." + ext), "rb") as f:
            files[ext] = f.read()
        with open(os.path.join(directory, f"{NAME}.{ext}"), "wb") as f:
            f.write(files[ext])
    return files


def stored_files(page):
    """Every file of the page's play directory with its bytes."""
    return page.d.execute_script(
        "const out = {};"
        "for (const n of FS.readdir('/play')) {"
        "  const p = '/play/' + n;"
        "  if (FS.isFile(FS.stat(p).mode)) out[n] = Array.from(FS.readFile(p)).join(',');"
        "}"
        "return out;")


def message(page):
    return page.d.find_element(By.ID, "message").text


def wait_message(page, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        text = message(page)
        if text:
            return text
        time.sleep(0.05)
    fail("the page said nothing", page)


def answer_question(page, accept, timeout=10):
    """The question the page asks, answered; None when it asks nothing within timeout."""
    try:
        alert = WebDriverWait(page.d, timeout).until(expected_conditions.alert_is_present())
    except TimeoutException:
        return None
    question = alert.text
    if accept:
        alert.accept()
    else:
        alert.dismiss()
    return question


def check_console(page):
    """Warnings count too: the page has none when all is well."""
    page.drain_console()
    errors = [e for e in page.console if e.get("level") in ("SEVERE", "WARNING")]
    if errors:
        fail(f"console errors: {errors}", page)


def choose(page, name):
    page.d.find_element(By.ID, "layouts").click()
    Select(page.d.find_element(By.ID, "layouts")).select_by_value(name)


def test_terminal_export_round_trip(page, game, work):
    """Exported by the terminal, loaded by the page, downloaded and imported by the terminal."""
    source = os.path.join(work, "terminal")
    os.mkdir(source)
    files = farm_files(source)
    exported = os.path.join(work, f"{NAME}.zls")
    run_game(game, "--dir", source, "--export", NAME, exported)
    with open(exported, "rb") as f:
        set_bytes = f.read()
    said, question = load_set(page, set_bytes, f"{NAME}.zls")
    if not said.startswith(f"{NAME} loaded"):
        fail(f"the page did not load the terminal's export: {said!r}", page)
    for ext, data in files.items():
        if play_file(page, f"{NAME}.{ext}") != data:
            fail(f"{NAME}.{ext} differs in the page from the terminal's", page)

    downloads = os.path.join(work, "downloads")
    os.mkdir(downloads)
    page.d.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    choose(page, NAME)
    page.d.find_element(By.ID, "download").click()
    path = os.path.join(downloads, f"{NAME}.zls")
    end = time.time() + 10
    while not os.path.exists(path) and time.time() < end:
        time.sleep(0.05)
    time.sleep(0.2)
    with open(path, "rb") as f:
        downloaded = f.read()
    if downloaded != set_bytes:
        fail("the page's download differs from the terminal's export of the same layout", page)
    fresh = os.path.join(work, "fresh")
    os.mkdir(fresh)
    run_game(game, "--dir", fresh, "--import", path)
    for ext, data in files.items():
        with open(os.path.join(fresh, f"{NAME}.{ext}"), "rb") as f:
            if f.read() != data:
                fail(f"{NAME}.{ext} differs after the terminal, the page and the terminal again")


def copy_link(page, name):
    """The link the page copies for a layout, read back from the clipboard."""
    origin = page.url.split("/", 3)
    page.d.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": origin[0] + "//" + origin[2],
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    choose(page, name)
    page.d.execute_script("document.getElementById('message').textContent = ''")
    page.d.find_element(By.ID, "copy-link").click()
    said = wait_message(page)
    if not said.startswith(f"Link to {name} copied"):
        fail(f"copying the link said {said!r}", page)
    link = page.d.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.clipboard.readText().then(done, (e) => done('failed: ' + e));")
    if not link.startswith(page.url + "#layout="):
        fail(f"the clipboard holds {link[:80]!r}", page)
    return link


def test_link_in_a_fresh_profile(page, work):
    """A link copied here opens the layout in a browser that has never seen the page."""
    korva = copy_link(page, "KORVA")
    farm = copy_link(page, NAME)
    print(f"KORVA's link: {len(korva)} characters; FARM's (MEADOWS): {len(farm)}")
    if len(korva) > 4096:
        fail(f"KORVA's link takes {len(korva)} characters")
    files = {ext: play_file(page, f"{NAME}.{ext}") for ext in SET_PARTS}

    other = Page(browser(), page.url)
    try:
        # Opened as a link is: the page loads with the fragment.
        other.d.get(farm)
        question = answer_question(other, accept=True, timeout=30)
        if question != f"Add the layout {NAME} from this link to your layouts?":
            fail(f"opening the link asked {question!r}", other)
        said = wait_message(other)
        if not said.startswith(f"{NAME} added from the link"):
            fail(f"adding the linked layout said {said!r}", other)
        for ext, data in files.items():
            if play_file(other, f"{NAME}.{ext}") != data:
                fail(f"{NAME}.{ext} differs in the fresh profile", other)
        if "#" in other.d.current_url:
            fail("the fragment stays in the address, to be asked again on reload", other)
        other.keys("p")
        other.wait_for("Type The Track File")
        other.keys(NAME, Keys.ENTER)
        end = time.time() + 10
        while not loco_cells(other.rows()) and time.time() < end:
            time.sleep(0.05)
        if not loco_cells(other.rows()):
            fail(f"{NAME} does not play in the fresh profile", other)
        other.keys(Keys.ESCAPE)
        other.wait_for("Abandon This Session?", row=23)
        other.keys("y")
        other.wait_for("Main Menu")

        # The same link again, followed into the open page: it asks to add, then before it
        # replaces; no keeps every file. KORVA, which every profile has, asks both at once.
        # Followed away from the main menu, a link waits for it.
        before = stored_files(other)
        for link, name in ((farm, NAME), (korva, "KORVA")):
            other.d.execute_script("document.getElementById('message').textContent = ''")
            if name == NAME:
                other.keys("s")
                other.wait_for("Type The Track File")
            other.d.execute_script("location.href = arguments[0]", link)
            if name == NAME:
                if answer_question(other, accept=False, timeout=2) is not None:
                    fail("a link followed in the layout chooser asked at once", other)
                said = wait_message(other)
                if said != "This link's layout is offered at the main menu: leave this screen first.":
                    fail(f"a link followed in the layout chooser said {said!r}", other)
                other.keys(Keys.ENTER)
            if answer_question(other, accept=True) != f"Add the layout {name} from this link to your layouts?":
                fail(f"following the link to {name} again did not ask to add it", other)
            question = answer_question(other, accept=False)
            if question != f"You already have a layout {name}. Replace it with the one in this link?":
                fail(f"the link to {name} replaced without asking: {question!r}", other)
            said = wait_message(other)
            if said != f"{name} kept: nothing was added.":
                fail(f"saying no showed {said!r}", other)
        if stored_files(other) != before:
            fail("saying no to a link changed files", other)
        check_console(other)
    finally:
        other.d.quit()


def deflated(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def test_hostile_links_refused(page, set_bytes):
    """Damaged, oversized and hostile fragments: a message, no question, nothing changed."""
    evil = set_bytes.replace(f"\r\n{NAME}\r\n".encode(), b"\r\n../EVIL\r\n", 1)
    cases = [
        ("not base64url", "@@not*base64", "is not base64url"),
        ("one character too many", "A" * 5, "is not base64url"),
        # A block of the reserved type 3: no inflater takes it.
        ("not deflate", b64url(b"\xff" * 200), "does not unpack"),
        ("cut short", b64url(deflated(set_bytes))[:-40], "does not unpack"),
        ("not a layout set", b64url(deflated(b"<html>hello</html>")), "This is not a layout set."),
        ("a path for a name", b64url(deflated(evil)), "no usable layout name"),
        ("a bomb of zeros", b64url(deflated(bytes(20_000_000))), "holds more than a layout set can"),
        ("longer than any link", "A" * 60000, "longer than any layout link"),
    ]
    before = stored_files(page)
    for what, data, reason in cases:
        page.d.execute_script("document.getElementById('message').textContent = ''")
        page.d.execute_script("location.href = arguments[0]", page.url + "#layout=" + data)
        question = answer_question(page, accept=False, timeout=1)
        if question is not None:
            fail(f"{what}: the page asked {question!r}", page)
        said = wait_message(page)
        if reason not in said or "nothing was added." not in said.lower():
            fail(f"{what}: the page said {said!r}", page)
        if stored_files(page) != before:
            fail(f"{what}: the play directory changed", page)
    page.wait_for("Main Menu")


def test_hostile_files_refused(page, set_bytes):
    before = stored_files(page)
    cases = [
        ("truncated", set_bytes[:-1], "damaged"),
        ("oversized", set_bytes + bytes(40000), "larger than a layout set can be"),
        ("slash in the name", set_bytes.replace(f"\r\n{NAME}\r\n".encode(), b"\r\nA/B\r\n", 1), "no usable layout name"),
    ]
    for what, data, reason in cases:
        said, _ = load_set(page, data, "hostile.zls")
        if reason not in said:
            fail(f"{what}: loading said {said!r}", page)
        if stored_files(page) != before:
            fail(f"{what}: the play directory changed", page)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("game")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="zimbrook-travel-")
    page = Page(browser(), args.url)
    try:
        page.open()
        test_terminal_export_round_trip(page, os.path.abspath(args.game), work)
        with open(os.path.join(work, f"{NAME}.zls"), "rb") as f:
            set_bytes = f.read()
        test_hostile_files_refused(page, set_bytes)
        test_link_in_a_fresh_profile(page, work)
        test_hostile_links_refused(page, set_bytes)
        check_console(page)
        print("PASS: layouts carried: a terminal export through the page and back byte for byte, "
              "a link opening the layout in a fresh profile, asking before a link replaces one, "
              "hostile files and links refused")
    finally:
        page.d.quit()


if __name__ == "__main__":
    main()
