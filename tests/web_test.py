#!/usr/bin/python3
"""The browser build in headless Chromium, driven from outside over the DevTools protocol, as a
student's browser shows it: served on 127.0.0.1 by the same server as scripts/web --serve.

    web_test.py WEB_BUILD_DIR SCREENSHOT_TOOL [unittest options]

WEB_BUILD_DIR is where scripts/web builds (its site/ is served); without a build there, or
without Chromium, the test says so and exits with 77 (skipped). SCREENSHOT_TOOL is the Linux
build's vebra-screenshot, whose first picture the page's is compared with.
"""
import base64
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

BUILD = sys.argv.pop(1)
SCREENSHOT_TOOL = sys.argv.pop(1)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from browser_build import require_browser_build  # noqa: E402

SITE = require_browser_build(BUILD)
from browser import Browser, Site, pixel, pixels, touch_screen  # noqa: E402
from vebra_page import (BLACK, FOCUS, HEIGHT, RECORDER, SLIDER, START, STOP, WIDTH,  # noqa: E402
                        WIRES, black_share, canvas_state, check_phone_layout, device_pixels,
                        difference, fitted_scale, lit_wires, open_vebra, press, set_pace,
                        tap_through_runs, wait_for_wires, window_picture, window_pixel)

def setUpModule():
    global site, browser
    site = Site(SITE).__enter__()
    browser = Browser().__enter__()


def tearDownModule():
    browser.__exit__(None, None, None)
    site.__exit__(None, None, None)


class PageAndPicture(unittest.TestCase):
    """One page as it comes up, looked at and not touched."""

    @classmethod
    def setUpClass(cls):
        cls.page = open_vebra(browser, site)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def test_loads_without_errors_or_warnings(self):
        # Once every request the page made is answered (the favicon's comes after the load), and
        # the program has filled the lesson's section, nothing is left that could still fail.
        end = time.monotonic() + 30
        while self.page.unanswered_requests():
            self.assertLess(time.monotonic(), end, self.page.unanswered_requests())
            time.sleep(0.05)
        self.page.wait_for("!document.getElementById('lesson').hidden", timeout=10)
        self.assertEqual(self.page.problems(), [])

    def test_the_page_is_vebras_own(self):
        page = self.page
        self.assertEqual(page.evaluate("document.title"), "Vebra")
        self.assertEqual(page.evaluate("document.documentElement.lang"), "en")
        self.assertEqual(page.evaluate("document.querySelector('link[rel=icon]').href"),
                         site.url + "favicon.svg")
        self.assertEqual(page.evaluate("document.getElementById('licenses').href"),
                         site.url + "licenses.html")
        self.assertTrue(page.evaluate("document.getElementById('status').hidden"))
        # The page's grey is the window's: the picture's corner, below the slider.
        page_grey = page.evaluate("getComputedStyle(document.body).backgroundColor")
        self.assertEqual(page_grey, "rgb(%d, %d, %d)" % pixel(window_picture(page), 2, HEIGHT - 2))
        # Everything the licences page links to is there.
        for link in page.evaluate("""fetch('licenses.html').then(r => r.text()).then(text =>
              [...new DOMParser().parseFromString(text, 'text/html').querySelectorAll('a')]
              .map(a => a.getAttribute('href')))""", await_promise=True):
            status = page.evaluate(f"fetch('{link}').then(r => r.status)", await_promise=True)
            self.assertEqual(status, 200, link)

    def test_the_window_is_917x626_css_pixels_at_the_page_top_left(self):
        rect = self.page.evaluate("(() => { const r = document.getElementById('screen')"
                                  ".getBoundingClientRect(); return [r.x, r.y, r.width, "
                                  "r.height]; })()")
        self.assertEqual(rect, [0, 0, WIDTH, HEIGHT])
        self.assertEqual(self.page.evaluate("(c => [c.width, c.height])"
                                            "(document.getElementById('screen'))"),
                         [WIDTH, HEIGHT])

    def test_first_picture_matches_the_linux_builds(self):
        with tempfile.TemporaryDirectory() as work:
            reference = os.path.join(work, "linux.png")
            subprocess.run([SCREENSHOT_TOOL, reference, "0"], check=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="C.UTF-8"))
            with open(reference, "rb") as f:
                linux = pixels(f.read())
        web = window_picture(self.page)
        self.assertEqual(web[:2], (WIDTH, HEIGHT))
        self.assertEqual(linux[:2], (WIDTH, HEIGHT))
        differing, largest, black_in_one = difference(linux, web)
        print(f"first picture: {differing} pixels differ, by at most {largest} levels; "
              f"{black_in_one} black in one picture only", file=sys.stderr)
        self.assertEqual(black_in_one, 0)
        # The same faces, files, hinting and rasteriser: at most a few glyph rims' pixels of the
        # window's 574 042 differ (1 when measured).
        self.assertLessEqual(differing, 50)


class HighDensity(unittest.TestCase):
    def test_crisp_at_device_pixel_ratio_two(self):
        page = open_vebra(browser, site, scale=2)
        try:
            canvas = "document.getElementById('screen')"
            self.assertEqual(page.evaluate(f"[{canvas}.width, {canvas}.height]"),
                             [2 * WIDTH, 2 * HEIGHT])
            self.assertEqual(page.evaluate(f"{canvas}.getBoundingClientRect().width"), WIDTH)
            picture = window_picture(page)
            self.assertEqual(picture[:2], (2 * WIDTH, 2 * HEIGHT))
            # The Ready wire (y 49 to 51) drawn at the device's own pixels: six rows of black
            # between rows of the window's grey, none of them a blend.
            x = 2 * WIRES["Ready"][0]
            column = [pixel(picture, x, y) for y in range(2 * 49 - 2, 2 * 52 + 2)]
            self.assertEqual(column[2:8], [BLACK] * 6)
            self.assertEqual(column[0], column[1])
            self.assertEqual(column[8], column[9])
            self.assertEqual(column[1], column[8])
            self.assertNotEqual(column[1], BLACK)
        finally:
            page.close()


class SmallScreens(unittest.TestCase):
    """Where the viewport is smaller than the window, the page shows the whole window scaled
    down to fit, drawn by Qt into a buffer of the box's device pixels (no bitmap stretched by the
    browser), whole: no block left undrawn, the wires where they belong."""

    def test_the_whole_window_fits_and_is_drawn_at_the_devices_pixels(self):
        cases = [
            # (viewport width, height in CSS pixels, device pixel ratio)
            (1366, 768, 1),  # fits: the designed size
            (1093, 508, 1.25),  # a Chromebook's 1366x768 at 125 %
            (1280, 600, 1),
            (1024, 540, 1),
            (600, 400, 1),
            (844, 390, 3),  # a phone held across
            (390, 844, 3),  # a phone held upright
        ]
        for width, height, ratio in cases:
            with self.subTest(viewport=f"{width}x{height}", ratio=ratio):
                scale = fitted_scale(width, height)
                page = open_vebra(browser, site, width=width, height=height, scale=ratio)
                try:
                    box, buffer = canvas_state(page)
                    self.assertEqual(box[:2], [0, 0])
                    # (the browser lays boxes out in 64ths of a CSS pixel)
                    self.assertAlmostEqual(box[2], WIDTH * scale, delta=0.02)
                    self.assertAlmostEqual(box[3], HEIGHT * scale, delta=0.02)
                    self.assertLessEqual(box[2], width)
                    self.assertLessEqual(box[3], height)
                    # No horizontal scrolling: the whole window is in sight.
                    self.assertLessEqual(page.evaluate("document.documentElement.scrollWidth"),
                                         width)
                    self.assertEqual(buffer, [device_pixels(box[2] * ratio),
                                              device_pixels(box[3] * ratio)])
                    picture = window_picture(page)
                    self.assertLess(black_share(picture), 0.045)
                    self.assertGreater(black_share(picture), 0.012)
                    self.assertEqual(window_pixel(picture, *WIRES["Ready"]), BLACK)
                    self.assertEqual(window_pixel(picture, WIRES["Ready"][0], 40), (128, 128, 128))
                    self.assertEqual(page.problems(), [])
                finally:
                    page.close()

    def test_start_by_a_click_on_the_fitted_window(self):
        scale = fitted_scale(600, 400)
        page = open_vebra(browser, site, width=600, height=400)
        try:
            page.click(START[0] * scale, START[1] * scale)
            page.wait_for("document.getElementById('lesson-run').textContent == 'Running'",
                          timeout=10)
        finally:
            page.close()


class Phone(unittest.TestCase):
    """On a phone's touch screen, held across and upright: the whole window and the lesson's
    finger-sized controls in sight together, and a run worked by taps alone."""

    def test_the_window_and_finger_sized_controls_are_in_sight_together(self):
        for width, height in ((844, 390), (390, 844)):
            with self.subTest(viewport=f"{width}x{height}"):
                page = open_vebra(browser, site, width=width, height=height, scale=3,
                                  before=touch_screen)
                try:
                    check_phone_layout(self, page, width, height)
                    self.assertEqual(page.problems(), [])
                finally:
                    page.close()

    def test_taps_start_pace_and_stop_runs(self):
        page = open_vebra(browser, site, width=844, height=390, scale=3, before=touch_screen)
        try:
            tap_through_runs(self, page)
            self.assertEqual(page.problems(), [])
        finally:
            page.close()


class Running(unittest.TestCase):
    def setUp(self):
        self.page = open_vebra(browser, site)

    def tearDown(self):
        self.assertEqual(self.page.problems(), [])
        self.page.close()

    def test_start_lights_ready_one_period_later(self):
        page = self.page
        page.click(*START)
        clicked = time.monotonic()
        self.assertEqual(lit_wires(page), set())
        self.assertEqual(wait_for_wires(page, bool, timeout=15), {"Ready"})
        # At the slider's 1000 ms, not at once (a generous bound: the picture is polled).
        self.assertGreater(time.monotonic() - clicked, 0.5)

    def test_stop_ends_the_run_at_the_end_of_its_pass(self):
        page = self.page
        page.click(*START)
        wait_for_wires(page, lambda lit: "KB" in lit, timeout=20)
        page.click(*STOP)
        self.assertNotIn("ACK(b)", lit_wires(page))
        # The pass goes on to its acknowledge, and only then does everything go dark.
        self.assertIn("ACK(b)", wait_for_wires(page, lambda lit: "ACK(b)" in lit, timeout=10))
        wait_for_wires(page, lambda lit: lit == set(), timeout=10)
        time.sleep(2.5)  # two and a half periods: no further step
        self.assertEqual(lit_wires(page), set())

    def test_the_keyboard_sets_the_pace_and_starts(self):
        page = self.page
        # The keys go to the window at once. Tab leaves it for the lesson's Start, Stop and
        # slider, which a screen reader follows, and Shift+Tab comes back.
        self.assertEqual(page.evaluate(FOCUS), "screen")
        for shift, focused in ((False, "lesson-start"), (False, "lesson-stop"),
                               (False, "lesson-pace"), (True, "lesson-stop"),
                               (True, "lesson-start"), (True, "screen")):
            page.key("Tab", shift=shift)
            page.wait_for(f"{FOCUS} == '{focused}'", timeout=5)
        for _ in range(3):
            page.key("Tab")
        page.key("Home")  # the slider, to 100 ms per step
        page.key("Tab", shift=True)
        page.key("Tab", shift=True)  # back to Start, which Space presses
        page.key("Space")
        started = time.monotonic()
        # ACK(b) lights on the fifth step: half a second at 100 ms, five seconds at 1000.
        wait_for_wires(page, lambda lit: "ACK(b)" in lit, timeout=10)
        self.assertLess(time.monotonic() - started, 3)

    def test_n_performs_one_phase_a_press_and_start_goes_on(self):
        page = self.page
        page.key("n")
        self.assertEqual(wait_for_wires(page, bool, timeout=5), {"Ready"})
        page.key("n")  # the CPU bus, which no watched wire shows
        page.key("n")
        self.assertEqual(wait_for_wires(page, lambda lit: "KB" in lit, timeout=5), {"Ready", "KB"})
        time.sleep(2.5)  # two and a half periods of the slider's 1000 ms: no step by itself
        self.assertEqual(lit_wires(page), {"Ready", "KB"})
        page.key("Space")  # Start, which has the window's focus: the timed run goes on
        self.assertIn("STB(b)", wait_for_wires(page, lambda lit: "STB(b)" in lit, timeout=5))


TOOLTIP = (255, 255, 220)  # Fusion's tooltip background


def hover(page, x, y):
    """Moves the pointer onto (x, y) as a hand does, from 40 pixels to its left."""
    for step in range(x - 40, x + 1, 4):
        page.call("Input.dispatchMouseEvent",
                  {"type": "mouseMoved", "x": step, "y": y, "button": "none", "buttons": 0})
        time.sleep(0.05)


def hint_picture(page, timeout=10):
    """Waits for a hint to show; returns its rows of the window's picture as bytes."""
    end = time.monotonic() + timeout
    while True:
        picture = window_picture(page)
        rows = [y for y in range(HEIGHT)
                if sum(window_pixel(picture, x, y) == TOOLTIP for x in range(0, WIDTH, 4)) > 10]
        if rows:
            width = picture[0]
            return picture[2][3 * width * rows[0]:3 * width * (rows[-1] + 1)]
        if time.monotonic() > end:
            raise AssertionError(f"no hint shown within {timeout} s")
        time.sleep(0.1)


class Hints(unittest.TestCase):
    def test_a_wire_shows_its_hint_in_the_browsers_language(self):
        pictures = {}
        for language in (None, "ru-RU,ru"):
            page = open_vebra(browser, site, language=language)
            try:
                before = window_picture(page)
                self.assertFalse(any(window_pixel(before, x, y) == TOOLTIP
                                     for x in range(0, WIDTH, 8) for y in range(0, HEIGHT, 8)))
                hover(page, *WIRES["Ready"])
                pictures[language] = hint_picture(page)
                self.assertEqual(page.problems(), [])
            finally:
                page.close()
        # The same hint in other words: its text differs.
        self.assertNotEqual(pictures[None], pictures["ru-RU,ru"])


class Russian(unittest.TestCase):
    def test_the_page_and_the_program_in_russian_under_a_russian_browser(self):
        page = open_vebra(browser, site, language="ru-RU,ru")
        try:
            self.assertEqual(page.evaluate("navigator.language"), "ru-RU")
            self.assertEqual(page.evaluate("document.documentElement.lang"), "ru")
            self.assertEqual(page.evaluate("document.getElementById('licenses').textContent"),
                             "Лицензии")
            # The program's own texts, as its Russian translation has them; the signals' names
            # are the diagram's, the same in every language.
            side = accessible_side(page)
            self.assertEqual(side["region"], ["Урок для программ экранного доступа"])
            self.assertEqual(side["signals"][:2], ["Снят сигнал Ready", "Сняты сигналы DB, CB, AB"])
            self.assertEqual([p[0] for p in side["paragraphs"]],
                             ["У процессора 10, у объекта 0", "Обмен не запущен"])
            self.assertEqual([b[0] for b in side["buttons"]], ["Пуск", "Стоп"])
            self.assertEqual(side["sliders"][0][0], "миллисекунд на шаг")
            self.assertEqual(page.problems(), [])
        finally:
            page.close()


def accessible_side(page):
    """The lesson's section as the browser gives it to a screen reader, from its accessibility
    tree: the region's name; the signals' texts; the paragraphs' texts with their descriptions;
    the buttons and sliders with their properties; the live regions."""
    nodes = page.ax_tree()
    by_id = {n["nodeId"]: n for n in nodes}

    def value(node, key):
        return node.get(key, {}).get("value")

    def text(node):
        """The text of a node's static text children, as a screen reader reads it."""
        return "".join(value(by_id[c], "name") or "" for c in node.get("childIds", [])
                       if value(by_id[c], "role") == "StaticText")

    def properties(node):
        return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}

    shown = [n for n in nodes if not n.get("ignored")]
    side = {"region": [value(n, "name") for n in shown if value(n, "role") == "region"],
            "signals": [], "paragraphs": [], "buttons": [], "sliders": [], "live": []}
    for n in shown:
        role = value(n, "role")
        if role == "list":
            items = [by_id[c] for c in n["childIds"] if value(by_id[c], "role") == "listitem"]
            side["signals"] = [text(item) for item in items]
            side["signal descriptions"] = [value(item, "description") for item in items]
            side["signals label"] = value(n, "name")
            side["signals description"] = value(n, "description")
        elif role == "paragraph" and not properties(by_id[n["parentId"]]).get("live"):
            side["paragraphs"].append((text(n), value(n, "description")))
        elif role == "button":
            side["buttons"].append((value(n, "name"), value(n, "description")))
        elif role == "slider":
            props = properties(n)
            side["sliders"].append((value(n, "name"), value(n, "value"), props["valuemin"],
                                    props["valuemax"]))
        elif properties(n).get("live"):
            side["live"].append((role, properties(n)["live"], [text(by_id[c])
                                 for c in n.get("childIds", [])]))
    return side


SIGNALS = ["Ready", "DB, CB, AB", "KB", "STB(b)", "ACK(b)", "KA", "STB(a)", "ACK(a)"]


class ScreenReader(unittest.TestCase):
    """The lesson's accessible side in the page, as Chrome gives it to a screen reader."""

    def setUp(self):
        self.page = open_vebra(browser, site)
        self.page.evaluate(RECORDER)

    def tearDown(self):
        self.assertEqual(self.page.problems(), [])
        self.page.close()

    def test_the_tree_holds_signals_counts_run_state_and_live_region(self):
        side = accessible_side(self.page)
        self.assertEqual(side["region"], ["The lesson, for screen readers"])
        self.assertEqual(side["signals label"], "Signals")
        self.assertEqual(side["signals"], [f"{name} off" for name in SIGNALS])
        # What each signal does is said of its own item, not of the list: each item's
        # description is its wires' hints, which begin with the signal's first wire's name.
        self.assertFalse(side["signals description"])
        for signal, description in zip(SIGNALS, side["signal descriptions"]):
            name = re.escape(signal.split(",")[0])
            self.assertRegex(description or "", f"^{name}(?!\\w)")
        self.assertEqual(side["paragraphs"], [
            ("CPU 10, object 0", "How many of the ten units the CPU and the object hold"),
            ("Idle", "The state of the run")])
        self.assertEqual(side["buttons"], [
            ("Start", "Starts moving units between the CPU and the object, step by step. "
                      "N performs one phase at a time, and Start goes on from there."),
            ("Stop", "Stops the exchange once the unit on its way has arrived.")])
        self.assertEqual(side["sliders"], [("milliseconds per step", 1000, 100, 1000)])
        self.assertEqual(side["live"], [("log", "polite", [])])

    def test_a_run_from_the_page_as_a_listener_follows_it(self):
        page = self.page
        set_pace(page, 500)
        press(page, "lesson-stop")  # while idle: the next run stops after its first pass
        press(page, "lesson-start")
        # The window runs: the program's own handlers took the page's controls.
        wait_for_wires(page, lambda lit: "Ready" in lit, timeout=10)
        page.wait_for("recorded.some(r => r[0] == 'said' && r[1].startsWith('Stopped'))",
                      timeout=30)
        changes = [tuple(r[1:]) for r in page.evaluate("recorded") if r[0] == "lit"]
        first_pass = ["Ready", "DB, CB, AB", "KB", "STB(b)", "ACK(b)"]
        self.assertEqual(changes, [(name, True) for name in first_pass] +
                         [(name, False) for name in first_pass])
        said = [r[1] for r in page.evaluate("recorded") if r[0] == "said"]
        # The narrator's own words, first for the Stop pressed while idle, last for the run's
        # end with the counts.
        self.assertTrue(said[0].startswith("Stop noted"), said)
        self.assertTrue(said[-1].startswith("Stopped"), said)
        self.assertIn("CPU 9, object 1", said[-1])
        side = accessible_side(page)
        self.assertEqual(side["signals"], [f"{name} off" for name in SIGNALS])
        self.assertEqual([p[0] for p in side["paragraphs"]], ["CPU 9, object 1", "Stopped"])
        self.assertEqual(side["sliders"][0][1], 500)
        self.assertEqual(side["live"][0][2][-1], said[-1])
        self.assertEqual(lit_wires(page), set())

    def test_the_live_region_keeps_only_the_latest_lines(self):
        # A long lesson: a run at the slowest pace, told step by step, until it has made three
        # times as many announcements as the region keeps.
        page = self.page
        press(page, "lesson-start")
        page.wait_for("recorded.filter(r => r[0] == 'said').length >= 15", timeout=90)
        # Reviewing the region reads the last five announcements, no more (read again should one
        # arrive while the tree is read).
        while True:
            said = [r[1] for r in page.evaluate("recorded") if r[0] == "said"]
            live = accessible_side(page)["live"][0][2]
            if said == [r[1] for r in page.evaluate("recorded") if r[0] == "said"]:
                break
        self.assertEqual(live, said[-5:])

    def test_the_section_follows_the_window(self):
        page = self.page
        # The window says what its keys act on: Start at first, the slider once clicked.
        described = "document.getElementById('screen').getAttribute('aria-description')"
        self.assertIn("Start", page.evaluate(described))
        page.click(*SLIDER)
        page.wait_for(f"{described}.includes('milliseconds per step')", timeout=5)
        page.key("Home")  # the window's slider, to 100 ms
        page.wait_for("document.getElementById('lesson-pace').value == '100'", timeout=5)
        page.click(*START)
        page.wait_for("document.getElementById('lesson-run').textContent == 'Running'",
                      timeout=5)
        page.wait_for("recorded.some(r => r[0] == 'lit' && r[1] == 'ACK(b)' && r[2])",
                      timeout=10)


# Browser zoom as Chromium makes it: the browser's window keeps its device pixels, and the page's
# viewport in CSS pixels is them divided by the ratio. This window holds the whole window at its
# designed size at every ratio up to 3 (920x630 CSS pixels there), so the page never fits it.
ZOOMED_WINDOW = (2760, 1890)


def zoom_metrics(ratio):
    """The page's viewport and device pixel ratio at a browser zoom of `ratio`."""
    return {"width": round(ZOOMED_WINDOW[0] / ratio), "height": round(ZOOMED_WINDOW[1] / ratio),
            "scale": ratio}


def zoom(page, ratio, viewport_follows=True):
    """Changes the device pixel ratio of a page that is open, as the browser's zoom does (its
    viewport in CSS pixels changes with it, and the page gets a resize), or else the ratio alone,
    as a move to a display of another density does; waits until the canvas has its new size."""
    metrics = zoom_metrics(ratio) if viewport_follows else dict(zip(
        ("width", "height"), page.evaluate("[innerWidth, innerHeight]")))
    page.call("Emulation.setDeviceMetricsOverride",
              {"width": metrics["width"], "height": metrics["height"],
               "deviceScaleFactor": ratio, "mobile": False})
    buffer = [device_pixels(WIDTH * ratio), device_pixels(HEIGHT * ratio)]
    end = time.monotonic() + 15
    while canvas_state(page)[1] != buffer:
        if time.monotonic() > end:
            raise AssertionError(f"the canvas is {canvas_state(page)[1]}, not {buffer}, 15 s "
                                 f"after the ratio became {ratio}")
        if not viewport_follows:
            # Headless Chromium tells the page of an emulated ratio alone (no resize, no media
            # query's change) only at its next frame that recomputes the page's style, which
            # nothing asks for in a page whose only drawing is its canvas; a screenshot does, as a
            # browser on a display draws frames.
            window_picture(page)
        time.sleep(0.05)


def drawn_picture(page):
    """What Qt drew: the canvas's drawing buffer, read back, in its own pixels."""
    png = page.evaluate("""(c => { const copy = document.createElement('canvas');
        copy.width = c.width; copy.height = c.height; copy.getContext('2d').drawImage(c, 0, 0);
        return copy.toDataURL('image/png').split(',')[1]; })(document.getElementById('screen'))""")
    return pixels(base64.b64decode(png))


def settled_picture(page, timeout=15):
    """The window's picture once two taken a fifth of a second apart are the same."""
    end = time.monotonic() + timeout
    last = window_picture(page)
    while True:
        time.sleep(0.2)
        now = window_picture(page)
        if now == last:
            return now
        if time.monotonic() > end:
            raise AssertionError(f"the picture still changed after {timeout} s")
        last = now


# Counts the changes of the lesson's signals: the steps of a run, whatever the picture's ratio.
STEP_COUNTER = """(() => {
  window.stepsSeen = 0;
  new MutationObserver(() => { stepsSeen += 1; }).observe(document.getElementById('lesson'),
      {subtree: true, attributes: true, attributeFilter: ['data-lit']});
  return true;
})()"""


def open_zoomed(ratio):
    """A page with Vebra started in it at a browser zoom of `ratio`, its window drawn whole."""
    page = browser.open(site.url, **zoom_metrics(ratio))
    page.wait_for("document.body.dataset.vebra == 'running'", timeout=60)
    page.wait_for("!document.getElementById('lesson').hidden", timeout=30)
    settled_picture(page)
    return page


def one_pass(page, during=None):
    """Runs one pass of the exchange at 200 ms a step from the page's controls (a Stop pressed
    while idle ends the next run after its first pass), calls `during()` once it has begun and
    waits until it has ended; returns the counts it left."""
    set_pace(page, 200)
    press(page, "lesson-stop")
    press(page, "lesson-start")
    run_state = "document.getElementById('lesson-run').textContent"
    page.wait_for(f"{run_state}.startsWith('Stopping')", timeout=10)
    if during:
        page.evaluate(STEP_COUNTER)
        during()
        # A step drawn at the new ratio, still within the pass.
        after_change = page.evaluate("stepsSeen")
        page.wait_for(f"stepsSeen > {after_change}", timeout=5)
        if not page.evaluate(f"{run_state}.startsWith('Stopping')"):
            raise AssertionError("the pass ended before a step was drawn at the new ratio")
    page.wait_for(f"{run_state} == 'Stopped'", timeout=15)
    return page.evaluate("document.getElementById('lesson-counts').textContent")


def three_phases(page):
    """Performs three phases by the N key (the window has the keys): Ready, the CPU's buses and
    KB lit."""
    for _ in range(3):
        page.key("n")
    page.wait_for("[...document.querySelectorAll('#lesson [data-lit=true]')]"
                  ".map(e => e.dataset.signal).join('|') == 'Ready|DB, CB, AB|KB'", timeout=5)


class AnyZoomAnyTime(unittest.TestCase):
    """A change of the device pixel ratio while the page is open (the browser's zoom, a move to
    another display), during a run and while idle, draws the window as a page loaded at the new
    ratio draws it: the whole window at the device's pixels, no stale, scrambled or black area."""

    def test_a_changed_ratio_draws_as_a_fresh_load_at_it(self):
        chains = [
            # (loaded at, changed to during a run, then while idle to..., each with whether the
            # viewport follows: False for a move to another display). Once the run has ended,
            # N performs three phases, so that the changes while idle are made with wires lit.
            (1, (2, True), [(0.67, True), (1.75, True)]),
            # From 1 straight to 3: glyphs cached at 1 at subpixel positions must leave no
            # trace in the large ones drawn as outlines at 3.
            (1.25, (0.8, True), [(1, True), (3, True), (1, False)]),
        ]
        after_the_run = {during[0] for _, during, _ in chains}
        references = {}
        for ratio in {step[0] for _, during, idle in chains for step in [during, *idle]}:
            page = open_zoomed(ratio)
            try:
                counts = one_pass(page)
                if ratio not in after_the_run:
                    three_phases(page)
                references[ratio] = (counts, settled_picture(page), drawn_picture(page))
                self.assertEqual(page.problems(), [])
            finally:
                page.close()
        for loaded, (during, follows), idle in chains:
            page = open_zoomed(loaded)
            try:
                counts = one_pass(page, lambda: zoom(page, during, follows))
                self.compare(page, f"{loaded} to {during} during a run", during, counts,
                             references)
                three_phases(page)
                for ratio, follows in idle:
                    zoom(page, ratio, follows)
                    self.compare(page, f"then to {ratio} while idle, wires lit" +
                                 ("" if follows else ", the ratio alone"), ratio, counts,
                                 references)
                self.assertEqual(page.problems(), [])
            finally:
                page.close()

    def test_at_a_devices_own_fractional_ratio_the_browser_shows_what_qt_drew(self):
        # A screen's own scale factor, not the protocol's emulation of one (which shows the
        # canvas resampled at fractional ratios, a box of 917x626 device pixels holding the
        # buffer of 1146x783 at 1.25): the buffer is the box's device pixels, shown pixel for
        # pixel, with the wires on whole device pixels.
        for ratio in (0.67, 0.8, 1.25):
            with self.subTest(ratio=ratio), \
                    Browser(extra_flags=[f"--force-device-scale-factor={ratio}"]) as own:
                page = own.open()
                try:
                    page.call("Emulation.clearDeviceMetricsOverride")
                    page.navigate(site.url)
                    page.wait_for("document.body.dataset.vebra == 'running'", timeout=60)
                    page.wait_for("!document.getElementById('lesson').hidden", timeout=30)
                    self.assertAlmostEqual(page.evaluate("devicePixelRatio"), ratio, places=5)
                    buffer = [device_pixels(WIDTH * ratio), device_pixels(HEIGHT * ratio)]
                    self.assertEqual(canvas_state(page)[1], buffer)
                    shown = settled_picture(page)
                    self.assertEqual(shown, drawn_picture(page))
                    x = int(ratio * WIRES["Ready"][0])
                    column = [pixel(shown, x, y) for y in range(int(ratio * 44), int(ratio * 57))]
                    self.assertIn(BLACK, column)
                    self.assertEqual(set(column), {BLACK, (128, 128, 128)})
                    self.assertEqual(page.problems(), [])
                finally:
                    page.close()

    def compare(self, page, name, ratio, counts, references):
        with self.subTest(name):
            reference_counts, shown_there, drawn_there = references[ratio]
            self.assertEqual(counts, reference_counts)
            # What the browser shows, and what Qt drew into the canvas.
            for what, picture, reference in (("shown", settled_picture(page), shown_there),
                                             ("drawn", drawn_picture(page), drawn_there)):
                self.assertEqual(picture[:2], reference[:2], what)
                differing, largest, black_in_one = difference(picture, reference)
                print(f"{name}, {what}: {differing} pixels differ from a page loaded at {ratio}, "
                      f"by at most {largest} levels; {black_in_one} black in one only",
                      file=sys.stderr)
                self.assertEqual(black_in_one, 0, what)
                # Pixel for pixel where measured, but from 1 to 3 the antialiased rims of some
                # arrowheads, up to 6 levels apart (about 3,300 of 5.2 million pixels).
                self.assertLessEqual(largest, 8, what)
                self.assertLessEqual(differing, len(picture[2]) // 3 // 1000, what)

# A browser without WebGL, whatever the machine has: no WebGL context for any canvas.
NO_WEBGL = """
const getContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
  return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
};
"""


class WithoutWebGL(unittest.TestCase):
    """Where the browser offers no WebGL (no graphics card, or its driver blocklisted, as on old
    school computers), Vebra runs all the same, and draws what it draws with WebGL at hand."""

    @staticmethod
    def first_and_after_a_pass(chromium, before=None):
        """The window's first picture, the counts a pass leaves and the picture after it."""
        page = open_vebra(chromium, site, before=before)
        try:
            first = settled_picture(page)
            counts = one_pass(page)
            return first, counts, settled_picture(page), page.problems()
        finally:
            page.close()

    def test_a_run_draws_as_in_a_browser_with_webgl(self):
        first_there, counts_there, last_there, _ = self.first_and_after_a_pass(browser)
        # The GPU turned off (no SwiftShader either), and WebGL refused to the page besides.
        with Browser(webgl=False) as without:
            first, counts, last, problems = self.first_and_after_a_pass(
                without, lambda p: p.call("Page.addScriptToEvaluateOnNewDocument",
                                          {"source": NO_WEBGL}))
        self.assertEqual(problems, [])
        self.assertEqual(counts, counts_there)
        for what, picture, reference in (("first", first, first_there),
                                         ("after a pass", last, last_there)):
            differing, largest, _ = difference(picture, reference)
            print(f"without WebGL, {what}: {differing} pixels differ from the page with it")
            self.assertEqual(picture[:2], reference[:2], what)
            self.assertEqual(differing, 0, what)


class BadWaysIn(unittest.TestCase):
    """Where Vebra cannot run, the page says why in plain words, and reports no errors."""

    def test_each_says_why(self):
        from_file = "file://" + os.path.join(os.path.abspath(SITE), "index.html")
        cases = [
            # (case, how the page is reached, script run first, language, words expected)
            ("from a file", from_file, None, None, "must be opened from a web server"),
            ("from a file, in Russian", from_file, None, "ru-RU,ru",
             "нужно открывать с веб-сервера"),
            ("no WebAssembly", None, "delete window.WebAssembly;", None,
             "does not run WebAssembly"),
        ]
        for case, url, script, language, words in cases:
            with self.subTest(case):
                before = None
                if script:
                    before = lambda p, s=script: p.call(  # noqa: E731
                        "Page.addScriptToEvaluateOnNewDocument", {"source": s})
                page = browser.open(url or site.url, language=language, before=before)
                try:
                    page.wait_for("document.body.dataset.vebra == 'refused'", timeout=10)
                    status = page.evaluate("document.getElementById('status').textContent")
                    self.assertIn(words, status)
                    self.assertFalse(page.evaluate("document.getElementById('status').hidden"))
                    self.assertTrue(page.evaluate("document.getElementById('screen').hidden"))
                    self.assertEqual(page.problems(), [])
                finally:
                    page.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
