#!/usr/bin/python3
"""The browser build heard through the Orca screen reader in Chromium, as a blind student uses
the page: from the window, Tab and Shift+Tab, Space on Start, the lesson's live region, and the
counts read in browse mode, not heard again from the live region.

    web_screen_reader_test.py WEB_BUILD_DIR [unittest options]   (on the X server named by DISPLAY)

Chromium runs in a window with its accessibility on (--force-renderer-accessibility), driven over
its DevTools protocol, so that its keys reach the page and Orca hears no key of its own, but for
the keys of Orca's browse mode (Up and Down, pressed on the X server as a keyboard does); Orca
runs at its default settings, in the screen-reader test's session (its own accessibility bus,
sound server and speech; VEBRA_KEEP_ORCA_LOGS=1 keeps its logs), and its debug log says what it
queued for speech. Skipped, saying why (exit 77), without a browser build in WEB_BUILD_DIR, without
Chromium or without Orca and its speech.
"""
import os
import re
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
SITE = os.path.join(BUILD or "", "site")
LESSON_SCRIPT = os.path.join(HERE, "..", "packaging", "web", "lesson.js")
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, HERE)

import screen_reader_test as orca  # noqa: E402  (its session: bus, sound, speech, Orca)
from browser_build import require_browser_build  # noqa: E402

# Window coordinates of a point on the slider (TrackBar1, 561x45 at 96,584).
SLIDER = (96 + 40, 584 + 12)

# The page's own record of its announcements, in order.
RECORDER = """(() => {
  window.announced = [];
  new MutationObserver(changes => {
    for (const change of changes)
      for (const line of change.addedNodes) announced.push(line.textContent.trim());
  }).observe(document.getElementById('lesson-announcements'), {childList: true});
  return true;
})()"""

# When the counts changed, when Orca's reading point came to them (the page's selection moves with
# it) and when each announcement was made, on the page's clock (seconds, as time.time()).
COUNTS_WATCH = """(() => {
  const counts = document.getElementById('lesson-counts');
  window.countsWatch = {changed: [], reached: [], lines: []};
  const now = () => Date.now() / 1000;
  let inCounts = false;
  document.addEventListener('selectionchange', () => {
    const at = document.getSelection().focusNode;
    const reached = !!at && counts.contains(at);
    if (reached && !inCounts) countsWatch.reached.push(now());
    inCounts = reached;
  });
  new MutationObserver(() => countsWatch.changed.push([now(), counts.textContent]))
      .observe(counts, {childList: true, characterData: true, subtree: true});
  new MutationObserver(changes => {
    for (const change of changes)
      for (const line of change.addedNodes) countsWatch.lines.push([now(), line.textContent]);
  }).observe(document.getElementById('lesson-announcements'), {childList: true});
  return true;
})()"""

# The functions the program calls to fill the lesson's section (lesson.js), loaded into the page
# beside the program's own copy, acting on the same elements: lessonScript.page_announce(text)
# announces as the program does.
LESSON = """(() => {
  const LibraryManager = {library: {}};
  const mergeInto = (library, functions) => Object.assign(library, functions);
  const UTF8ToString = text => text;
  %s
  window.lessonScript = LibraryManager.library;
  return true;
})()"""


class PageHeard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from browser import Browser, Site
        cls.session = orca.Session()
        try:
            cls.session.orca(orca.ENGLISH)
            cls.site = Site(SITE).__enter__()
            cls.browser = Browser(headless=False,
                                  extra_flags=["--force-renderer-accessibility"]).__enter__()
            cls.page = cls.browser.open(cls.site.url)
            cls.page.call("Page.bringToFront")
            cls.page.wait_for("document.body.dataset.vebra == 'running' && "
                              "!document.getElementById('lesson').hidden", timeout=60)
            cls.page.evaluate(RECORDER)
            cls.session.wait_for_silence("Orca went on speaking after the page loaded")
            # Where Orca read the page aloud as it loaded (it does when it sees the load finish
            # in time), that reading stays under way until a key Orca sees interrupts it: the
            # keys sent to the page never reach Orca, and the first Up would then take Orca back
            # to where the reading stopped. Control, as a student silences Orca.
            cls.session.press_key("ctrl")
            cls.session.wait_for_silence("Orca went on speaking after Control")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        for name in ("browser", "site"):
            if hasattr(cls, name):
                getattr(cls, name).__exit__(None, None, None)
        cls.session.close()

    def test_1_tab_reaches_the_lesson_controls_and_shift_tab_comes_back(self):
        page = self.page
        self.assertEqual(page.evaluate("document.activeElement.id"), "screen")
        # Each step: the key, the element focused, and words Orca says of it.
        steps = [(False, "lesson-start", "Start"), (False, "lesson-stop", "Stop"),
                 (False, "lesson-pace", "milliseconds per step"), (True, "lesson-stop", "Stop"),
                 (True, "lesson-start", "Start"),
                 # Back in the window, which says what its keys act on.
                 (True, "screen", "The keys act on Start")]
        for shift, focused, words in steps:
            with self.subTest(("Shift+Tab to " if shift else "Tab to ") + focused):
                pressed = time.time()
                page.key("Tab", shift=shift)
                page.wait_for(f"document.activeElement.id == '{focused}'", timeout=5)
                self.session.wait_to_hear(pressed, words)
        # The mouse gives the window's slider the focus: the window says so at once, before a
        # key acts on it (End: back to the slowest pace).
        clicked = time.time()
        page.click(*SLIDER)
        self.session.wait_to_hear(clicked, "The keys act on milliseconds per step")
        page.key("End")
        page.wait_for("document.getElementById('lesson-pace').value == '1000'", timeout=5)
        self.session.wait_for_silence("the speech went on")

    def test_2_the_live_region_is_spoken(self):
        page = self.page
        page.key("Tab")
        page.wait_for("document.activeElement.id == 'lesson-start'", timeout=5)
        heard_from = time.time()
        page.key("Space")  # a run at the slowest pace, heard step by step
        page.wait_for("announced.length >= 4", timeout=30)
        page.evaluate("document.getElementById('lesson-stop').click()")
        page.wait_for("announced.some(text => text.startsWith('Stopped'))", timeout=30)
        announced = page.evaluate("announced")
        for text in announced:
            self.session.wait_to_hear(heard_from, text.rstrip("."), timeout=20)
        self.session.wait_for_silence("the speech went on")

        # An announcement that reads as the one before it is spoken again.
        with open(LESSON_SCRIPT, encoding="utf-8") as f:
            page.evaluate(LESSON % f.read())
        again = page.evaluate("announced[announced.length - 1]").rstrip(".")
        for repeat in range(3):
            with self.subTest(repeat=repeat + 1):
                said_before = sum(again in text for text in self.session.said_since(heard_from))
                repeated = time.time()
                page.evaluate("lessonScript.page_announce(announced[announced.length - 1])")
                self.session.wait_to_hear(repeated, again, timeout=10)
                self.session.wait_for_silence("the speech went on")
                said = sum(again in text for text in self.session.said_since(heard_from))
                self.assertEqual(said, said_before + 1, self.session.said_since(repeated))

    def test_3_counts_read_in_browse_mode_are_not_heard_again(self):
        """The student reads the counts with Up just after a unit moved: the live region does not
        say that count again, and says the next one, which the student has not read."""
        page = self.page
        page.evaluate(COUNTS_WATCH)
        # Each key once Orca has said what the one before brought, as a student waits to hear it.
        focused = time.time()
        page.evaluate("document.getElementById('screen').focus()")
        self.session.wait_to_hear(focused, "The keys act on")
        pressed = time.time()
        page.key("Tab")
        self.session.wait_to_hear(pressed, "Start")
        pressed = time.time()
        page.key("Space")  # a run at the slowest pace
        self.session.wait_to_hear(pressed, "Running")
        # Up from Start: the run's state, the line below the counts.
        self.session.press_key("Up")
        page.wait_for("getSelection().focusNode && "
                      "document.getElementById('lesson-run').contains(getSelection().focusNode)",
                      timeout=5)
        tried = []
        for attempt in range(3):
            changes = page.evaluate("countsWatch.changed.length")
            page.wait_for(f"countsWatch.changed.length > {changes}", timeout=20)
            self.session.press_key("Up")  # to the counts, as soon as the unit moved
            page.wait_for(f"countsWatch.reached.length > {attempt}", timeout=5)
            reached = page.evaluate("countsWatch.reached[countsWatch.reached.length - 1]")
            text = page.evaluate("document.getElementById('lesson-counts').textContent")
            count = re.search(r"\d+", text).group()
            self.session.wait_to_hear(reached - 0.5, text)
            # The next unit moved, and its count heard.
            page.wait_for(f"countsWatch.changed.length > {changes + 1}", timeout=20)
            moved = page.evaluate("countsWatch.changed[countsWatch.changed.length - 1]")
            following = re.search(r"\d+", moved[1]).group()
            self.session.wait_to_hear(moved[0], following)
            lines = page.evaluate("countsWatch.lines")
            told_before = [line for at, line in lines
                           if at < reached and re.search(rf"\b{count}\b", line)]
            if told_before:  # announced before it could be read: no case of it; once again
                tried.append(f"{count} announced before the counts were read: {told_before}")
                self.session.press_key("Down")
                continue
            heard = self.session.lines(orca.SAY, reached - 0.5)
            again = [said for at, said in heard if at < moved[0] + 0.5 and
                     re.search(rf"\b{count}\b", said) and "object" not in said]
            self.assertEqual(again, [], f"CPU {count} heard again after the counts were read: "
                             f"{[said for _, said in heard]}")
            break
        else:
            self.fail("the counts were never read before their announcement: " + "; ".join(tried))
        page.evaluate("document.getElementById('lesson-stop').click()")


def main():
    if not BUILD:
        print(__doc__, file=sys.stderr)
        return 2
    require_browser_build(BUILD)
    orca.require_tools()
    return orca.run_in_session(__file__, BUILD)

if __name__ == "__main__":
    sys.exit(main())
