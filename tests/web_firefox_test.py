#!/usr/bin/python3
"""The browser build in Firefox ESR, driven over WebDriver BiDi, as a student's Firefox shows it:
at device pixel ratios below and above 1, on a small screen and a phone's touch screen, zoomed
while idle and during a run, and walked with Tab into the lesson's controls.

    web_firefox_test.py WEB_BUILD_DIR [unittest options]   (on the X server named by DISPLAY)

Firefox runs in a window of its own there, where its zoom keys are pressed and its accessibility
is heard; the protocol sets the viewport and the device pixel ratio, as a zoom or a screen of that
density does. Skipped, saying why (exit 77), without a browser build in
WEB_BUILD_DIR, without Firefox or without an X display.
"""
import os
import shutil
import subprocess
import sys
import threading
import time
import unittest

BUILD = sys.argv.pop(1)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from browser_build import require_browser_build, skip  # noqa: E402

SITE = require_browser_build(BUILD, browser="firefox")
if not os.environ.get("DISPLAY"):
    skip("no X display (Firefox's own zoom keys are pressed in its window)")
# On a session bus with the accessibility bus up (tests/with-atspi), Firefox is told that a screen
# reader listens, as Orca's desktop tells it.
ACCESSIBILITY = bool(os.environ.get("DBUS_SESSION_BUS_ADDRESS"))
if ACCESSIBILITY:
    os.environ["GNOME_ACCESSIBILITY"] = "1"
from browser import Site, pixel  # noqa: E402
from firefox import TOUCH_SCREEN, Firefox  # noqa: E402
from vebra_page import (BLACK, FOCUS, HEIGHT, RECORDER, WIDTH, WIRES, black_share,  # noqa: E402
                        canvas_state, check_phone_layout, device_pixels, difference,
                        fitted_scale, open_vebra, press, set_pace, tap_through_runs,
                        window_picture, window_pixel)

GREY = (128, 128, 128)
# The signals lit, as the lesson's section lists them, at a phase of the first pass.
LIT = ("[...document.querySelectorAll('#lesson-signals li')].filter(i => i.dataset.lit == "
       "'true').map(i => i.dataset.signal).join('|')")
AT_KB = "Ready|DB, CB, AB|KB"
# Tab and Shift+Tab from the window: (Shift held, the element focused then).
WALK = ((False, "lesson-start"), (False, "lesson-stop"), (False, "lesson-pace"),
        (True, "lesson-stop"), (True, "lesson-start"), (True, "screen"))
RUN = "document.getElementById('lesson-run').textContent"


def setUpModule():
    global site, firefox
    site = Site(SITE).__enter__()
    firefox = Firefox().__enter__()
    print(f"Firefox {firefox.version}", file=sys.stderr)


def tearDownModule():
    firefox.__exit__(None, None, None)
    site.__exit__(None, None, None)


def settled_picture(page, ratio, timeout=15):
    """The window's picture once its buffer has the box's device pixels at `ratio` and two
    pictures in a row are the same."""
    end = time.monotonic() + timeout
    last = None
    while True:
        box, buffer = canvas_state(page)
        sized = buffer == [device_pixels(box[2] * ratio), device_pixels(box[3] * ratio)]
        picture = window_picture(page)
        if sized and picture == last:
            return picture
        if time.monotonic() > end:
            raise AssertionError(f"the buffer {buffer} for a {box[2:]} box at {ratio} did not "
                                 f"settle within {timeout} s")
        last = picture if sized else None
        time.sleep(0.2)


def picture_at(page, lit, take=None, timeout=30):
    """A picture (the window's, or what take() returns) while exactly the signals `lit` are lit
    (the run waits for no one: taken again until the phase held all through)."""
    take = take or (lambda: window_picture(page))
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if page.evaluate(LIT) == lit:
            time.sleep(0.1)  # the phase's picture drawn
            picture = take()
            if page.evaluate(LIT) == lit:
                return picture
        time.sleep(0.02)
    raise AssertionError(f"the run never held {lit} for a picture")


def run_one_pass(page, zoom=None):
    """Starts a run of one pass at 500 ms a step (Stop pressed before Start), from the lesson's
    controls; zoom(), if given, once Ready is lit."""
    page.wait_for("!document.getElementById('lesson').hidden", timeout=10)
    set_pace(page, 500)
    press(page, "lesson-stop")
    press(page, "lesson-start")
    if zoom:
        page.wait_for(f"{LIT} == 'Ready'", timeout=10)
        zoom()


def screen_picture():
    """The X screen's pixels, as the student sees them: (width, height, RGB bytes)."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    kind, width, height, maximum, data = ppm.split(maxsplit=4)
    assert kind == b"P6" and maximum == b"255", ppm[:20]
    return int(width), int(height), data


def press_in_firefox(keys):
    """Keys pressed in Firefox's window on the X server, to Firefox itself (its zoom), not to
    the page."""
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "firefox"],
                             capture_output=True, text=True, check=True).stdout.split()
    subprocess.run(["xdotool", "key", "--window", windows[-1], keys], check=True,
                   stderr=subprocess.DEVNULL)


class Pictures(unittest.TestCase):
    """Each picture as a fresh load at its ratio draws it; the loads are made once."""

    fresh = {}

    @classmethod
    def fresh_picture(cls, ratio):
        if ratio not in cls.fresh:
            page = open_vebra(firefox, site, scale=ratio)
            try:
                cls.fresh[ratio] = settled_picture(page, ratio)
            finally:
                page.close()
        return cls.fresh[ratio]

    def assertWholeAndSharp(self, picture, case):
        # The fault below a ratio of 1 drew the panels as black blocks (15-40 % black); a
        # scrambled store is black or striped nearly all over. Whole, it is 2-3 %.
        share = black_share(picture)
        self.assertGreater(share, 0.012, case)
        self.assertLess(share, 0.045, case)
        self.assertEqual(window_pixel(picture, *WIRES["Ready"]), BLACK, case)
        self.assertEqual(window_pixel(picture, WIRES["Ready"][0], 40), GREY, case)
        # Drawn at the device's pixels, not a bitmap stretched by the browser: across the Ready
        # wire (3 pixels of the window, y 49 to 51) each device pixel is the wire's black or the
        # window's grey, never a blend of the two.
        scale = picture[1] / HEIGHT
        column = [pixel(picture, int(scale * (WIRES["Ready"][0] + 0.5)), y)
                  for y in range(int(scale * 45), int(scale * 56))]
        self.assertEqual(set(column), {BLACK, GREY}, case)
        self.assertLessEqual(abs(column.count(BLACK) - 3 * scale), 1, case)

    def test_fresh_loads_below_and_above_a_ratio_of_one(self):
        for ratio in (0.67, 2):
            with self.subTest(ratio=ratio):
                page = open_vebra(firefox, site, scale=ratio)
                try:
                    self.assertAlmostEqual(page.evaluate("devicePixelRatio"), ratio, places=5)
                    picture = settled_picture(page, ratio)
                    self.fresh[ratio] = picture
                    self.assertEqual(canvas_state(page)[1], [device_pixels(WIDTH * ratio),
                                                             device_pixels(HEIGHT * ratio)])
                    self.assertWholeAndSharp(picture, f"at {ratio}")
                    self.assertEqual(page.problems(), [])
                finally:
                    page.close()

    def test_small_screens_show_the_whole_window(self):
        for width, height, ratio in ((1093, 508, 1.25),  # a 1366x768 laptop at 125 %
                                     (844, 390, 3)):  # a phone held across
            with self.subTest(viewport=f"{width}x{height}", ratio=ratio):
                page = open_vebra(firefox, site, width=width, height=height, scale=ratio)
                try:
                    scale = fitted_scale(width, height)
                    box, buffer = canvas_state(page)
                    self.assertEqual(box[:2], [0, 0])
                    self.assertAlmostEqual(box[2], WIDTH * scale, delta=0.02)
                    self.assertAlmostEqual(box[3], HEIGHT * scale, delta=0.02)
                    self.assertLessEqual(page.evaluate("document.documentElement.scrollWidth"),
                                         width)
                    self.assertEqual(buffer, [device_pixels(box[2] * ratio),
                                              device_pixels(box[3] * ratio)])
                    self.assertWholeAndSharp(settled_picture(page, ratio),
                                             f"{width}x{height} at {ratio}")
                    self.assertEqual(page.problems(), [])
                finally:
                    page.close()

    def test_a_zoom_while_idle_draws_what_a_fresh_load_draws(self):
        fresh = self.fresh_picture(0.67)
        page = open_vebra(firefox, site, scale=1)
        try:
            page.set_viewport(scale=0.67)
            changed = settled_picture(page, 0.67)
            differing, largest, black_in_one = difference(changed, fresh)
            print(f"1 to 0.67 while idle: {differing} pixels differ from a fresh load, by at "
                  f"most {largest} levels; {black_in_one} black in one only", file=sys.stderr)
            self.assertEqual(differing, 0)
            self.assertEqual(page.problems(), [])
        finally:
            page.close()

    def test_a_zoom_during_a_run_draws_what_a_fresh_load_draws(self):
        # The same run on each page: one pass at 500 ms a step (Stop pressed before Start), the
        # picture taken at the same phase and at the end. One page is zoomed from 1 to 2 while
        # Ready is lit; the other was loaded at 2.
        pictures = []
        for ratio, zoom in ((2, None), (1, 2)):
            page = open_vebra(firefox, site, scale=ratio)
            try:
                run_one_pass(page, zoom and (lambda: page.set_viewport(scale=zoom)))
                at_kb = picture_at(page, AT_KB)
                page.wait_for(f"{RUN} == 'Stopped'", timeout=30)
                pictures.append((at_kb, settled_picture(page, 2)))
                self.assertEqual(page.problems(), [])
            finally:
                page.close()
        for phase, fresh, changed in zip(("with KB lit", "at the end"), *pictures):
            with self.subTest(phase):
                differing, largest, black_in_one = difference(changed, fresh)
                print(f"1 to 2 during a run, {phase}: {differing} pixels differ from a fresh "
                      f"load, by at most {largest} levels; {black_in_one} black in one only",
                      file=sys.stderr)
                self.assertEqual(black_in_one, 0)
                self.assertEqual(differing, 0)

    @unittest.skipUnless(shutil.which("xdotool") and shutil.which("import"),
                         "no xdotool or ImageMagick (scripts/setup --screen-reader installs "
                         "xdotool)")
    def test_firefoxs_own_zoom_during_a_run_draws_what_a_reload_draws(self):
        # Ctrl and + as a student presses it, during the same one-pass run as above: the ratio
        # becomes 110 % of the screen's and the viewport narrower in CSS pixels at once. The
        # screen is compared with a reload at that zoom (Firefox keeps a site's zoom), which
        # runs the same pass.
        page = open_vebra(firefox, site, scale=None)
        try:
            screens = []
            for zoom in ("ctrl+plus", None):
                run_one_pass(page, zoom and (lambda: press_in_firefox(zoom)))
                at_kb = picture_at(page, AT_KB, take=screen_picture)
                page.wait_for(f"{RUN} == 'Stopped'", timeout=30)
                ratio = page.evaluate("devicePixelRatio")
                settled_picture(page, ratio)
                screens.append((at_kb, screen_picture()))
                if zoom:
                    self.assertAlmostEqual(ratio, 60 / 55)  # Firefox's 110 %, whole app units
                    self.assertEqual(page.problems(), [])
                    page.call("browsingContext.reload", {"wait": "complete"})
                    page.wait_for("document.body.dataset.vebra == 'running'", timeout=60)
            self.assertAlmostEqual(page.evaluate("devicePixelRatio"), 60 / 55)
        finally:
            press_in_firefox("ctrl+0")  # the site's zoom back to 100 % for the other cases
            page.wait_for("devicePixelRatio == 1", timeout=5)
            page.close()
        for phase, zoomed, reloaded in zip(("with KB lit", "at the end"), *screens):
            with self.subTest(phase):
                differing, largest, black_in_one = difference(zoomed, reloaded)
                print(f"Firefox's zoom to 110 % during a run, {phase}: {differing} pixels of the "
                      f"screen differ from a reload, by at most {largest} levels", file=sys.stderr)
                self.assertEqual(differing, 0)

def heard_while(action, timeout=90):
    """Runs action(heard) in a thread of its own while listening to Firefox on the accessibility
    bus, as a screen reader does; returns what was heard, the list `heard` that grew meanwhile:
    ("focus", role, name) as the focus moved, and ("live", text) for each line added to a live
    region."""
    import pyatspi
    from gi.repository import GLib

    heard = []
    failure = []

    def on_event(event):
        source = event.source
        try:
            if "Firefox" not in source.getApplication().name:
                return
            if event.type.startswith("object:state-changed:focused"):
                if event.detail1:
                    heard.append(("focus", source.getRoleName(), source.name))
            elif "container-live:polite" in (source.getAttributes() or []):
                line = event.any_data
                heard.append(("live", line.queryText().getText(0, -1)))
        except Exception:  # an object gone before it could be read: not a line or a focus
            pass

    def run():
        try:
            action(heard)
        except BaseException as error:
            failure.append(error)

    worker = threading.Thread(target=run, daemon=True)
    events = ("object:state-changed:focused", "object:children-changed:add")
    pyatspi.Registry.registerEventListener(on_event, *events)
    GLib.timeout_add(100, lambda: worker.is_alive() or pyatspi.Registry.stop())
    GLib.timeout_add_seconds(timeout, lambda: pyatspi.Registry.stop())
    worker.start()
    try:
        pyatspi.Registry.start()
    finally:
        pyatspi.Registry.deregisterEventListener(on_event, *events)
    if failure:
        raise failure[0]
    if worker.is_alive():
        raise AssertionError(f"the walk was not over within {timeout} s")
    return heard


class Keyboard(unittest.TestCase):
    @unittest.skipUnless(ACCESSIBILITY, "no accessibility bus: run it under dbus-run-session "
                         "with tests/with-atspi, as its ctest entry does")
    def test_tab_walks_the_lesson_and_a_screen_reader_hears_each_announcement(self):
        page = open_vebra(firefox, site)
        try:
            page.wait_for("!document.getElementById('lesson').hidden", timeout=10)
            page.evaluate(RECORDER)
            self.assertEqual(page.evaluate(FOCUS), "screen")

            names = {"lesson-start": "Start", "lesson-stop": "Stop",
                     "lesson-pace": "milliseconds per step",
                     "screen": page.evaluate("document.getElementById('screen')"
                                             ".getAttribute('aria-label')")}

            def tab(heard, focused, shift=False):
                # Each key as a listener presses it: once the focus it moved has been heard.
                before = len(heard)
                page.key("Tab", shift=shift)
                page.wait_for(f"{FOCUS} == '{focused}'", timeout=5)
                end = time.monotonic() + 5
                while ("focus", names[focused]) not in [(h[0], h[-1]) for h in heard[before:]]:
                    if time.monotonic() > end:
                        raise AssertionError(f"{names[focused]} was focused unheard: {heard}")
                    time.sleep(0.02)

            def walk(heard):
                # From the window, Tab reaches the lesson's Start, Stop and slider, and
                # Shift+Tab comes back to the window.
                for shift, focused in WALK:
                    tab(heard, focused, shift)
                # A run by keyboard alone: Space on the section's Start, then on its Stop.
                tab(heard, "lesson-start")
                page.key("Space")
                page.wait_for(f"{RUN} == 'Running'", timeout=10)
                tab(heard, "lesson-stop")
                page.key("Space")
                page.wait_for(f"{RUN} == 'Stopped'", timeout=30)
                time.sleep(1)  # nothing is said after the run's end

            heard = heard_while(walk)
            recorded = page.evaluate("recorded")
            said = [r[1] for r in recorded if r[0] == "said"]
            lit = [tuple(r[1:]) for r in recorded if r[0] == "lit"]
            # The focus as a screen reader follows it: each control as Tab and Shift+Tab reach
            # it, then Start and Stop for the run.
            focused = [h[2] for h in heard if h[0] == "focus" and h[1] != "document web"]
            expected = [names[f] for _, f in WALK] + ["Start", "Stop"]
            self.assertEqual(focused[-len(expected):], expected, heard)
            # Each announcement is a line of its own in the live region, and reaches the screen
            # reader as a new line of it: the run's start, what was lit, and the end with the
            # counts.
            self.assertEqual(said[0], "Running", said)
            self.assertGreaterEqual(len(said), 4, said)
            self.assertTrue(said[-1].startswith("Stopped"), said)
            self.assertIn("CPU 9, object 1", said[-1])
            self.assertEqual([h[1] for h in heard if h[0] == "live"], said, heard)
            first_pass = ["Ready", "DB, CB, AB", "KB", "STB(b)", "ACK(b)"]
            self.assertEqual(lit, [(name, True) for name in first_pass] +
                             [(name, False) for name in first_pass])
            region = page.evaluate("[...document.getElementById('lesson-announcements')"
                                   ".children].map(line => line.textContent)")
            self.assertEqual(region, said[-5:])
            self.assertEqual(page.problems(), [])
        finally:
            page.close()


class Phone(unittest.TestCase):
    """On a phone's touch screen held across, in a Firefox of its own told its screen is one (a
    coarse pointer, touch events): the whole window and the lesson's finger-sized controls in
    sight together, and a run worked by taps alone."""

    def test_a_run_by_taps_beside_finger_sized_controls(self):
        with Firefox(preferences=TOUCH_SCREEN) as phone:
            page = open_vebra(phone, site, width=844, height=390, scale=3)
            try:
                check_phone_layout(self, page, 844, 390)
                tap_through_runs(self, page)
                self.assertEqual(page.problems(), [])
            finally:
                page.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
