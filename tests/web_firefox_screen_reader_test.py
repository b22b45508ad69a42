#!/usr/bin/python3
"""The browser build heard through the Orca screen reader in Firefox ESR, as a blind student uses
the page, with real keys only: from the window, Tab and Shift+Tab through the lesson's Start,
Stop and slider, Space on Start, the lesson's live region, Tab and Space on Stop, and the counts
read with Up in Orca's browse mode, not heard again from the live region.

    web_firefox_screen_reader_test.py WEB_BUILD_DIR [unittest options]  (on the X server in DISPLAY)

Firefox runs on a fresh profile in a window on that server, in the screen-reader test's session
(its own accessibility bus, sound server and speech; VEBRA_KEEP_ORCA_LOGS=1 keeps Orca's logs);
the keys are pressed on the X server (xdotool), so that Orca hears each before the page, as it
does a keyboard's. Firefox opens the page with the keyboard in the window (Orca's focus mode). What
the page shows is read from Firefox's accessibility tree, what Orca said from its debug log.
Skipped, saying why (exit 77), without a browser build in WEB_BUILD_DIR, without Firefox ESR or
without Orca and its speech.
"""
import os
import re
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
SITE = os.path.join(BUILD or "", "site")
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, HERE)

import screen_reader_test as orca  # noqa: E402  (its session: bus, sound, speech, Orca)
from browser_build import require_browser_build  # noqa: E402

# A fresh profile that opens the page alone: no first-run tabs, questions or updates.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionPolicyBypassNotification": True,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "datareporting.policy.firstRunURL": "",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "browser.startup.homepage_override.once": "",
    "browser.newtabpage.enabled": False,
}


class FirefoxHeard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from browser import Site
        from firefox import find_firefox, write_preferences
        cls.session = orca.Session()
        try:
            cls.session.orca(orca.ENGLISH)
            cls.site = Site(SITE).__enter__()
            profile = os.path.join(cls.session.work, "firefox")
            os.makedirs(profile)
            write_preferences(profile, PREFERENCES)
            opened = time.time()
            cls.session.start("firefox", [find_firefox(), "--no-remote", "--new-instance",
                                          "--profile", profile, cls.site.url])
            # The page loaded and the program running: the window, which has the keyboard, says
            # what its keys act on.
            cls.session.wait_to_hear(opened, "The keys act on Start in the window", timeout=120)
            cls.session.wait_for_silence("Orca went on speaking after the page loaded")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        for process in [p for p in cls.session.processes if p.label == "firefox"]:
            cls.session.stop(process)
        if hasattr(cls, "site"):
            cls.site.__exit__(None, None, None)
        cls.session.close()

    def page_element(self, element_id):
        """The page's element of this id in Firefox's accessibility tree."""
        import pyatspi  # only here: the accessibility bus of the session must exist first
        desktop = pyatspi.Registry.getDesktop(0)
        for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
            if app is None or app.name != "Firefox":
                continue
            found = pyatspi.utils.findDescendant(
                app, lambda obj: f"id:{element_id}" in obj.getAttributes())
            if found:
                return found
        raise AssertionError(f"no #{element_id} in Firefox's accessibility tree")

    def browse_to(self, element, key):
        """Moves Orca's reading point with `key` (Up or Down) until Orca reads `element`'s
        line; the other way where three presses do not come to it."""
        back = {"Up": "Down", "Down": "Up"}
        for direction in [key] * 3 + [back[key]] * 6:
            pressed = time.time()
            self.session.press_key(direction)
            time.sleep(1)
            if any(self.text_of(element) in text for text in self.session.said_since(pressed)):
                return
        self.fail(f"Orca's browse mode did not come to {self.text_of(element)!r}")

    @staticmethod
    def text_of(element):
        text = element.queryText()
        return text.getText(0, text.characterCount)

    def test_1_tab_reaches_the_lesson_controls_and_shift_tab_comes_back(self):
        # Each step: the key, and words Orca says of the control it brings the focus to, before
        # the next key is pressed.
        steps = [("Tab", "Start push button"), ("Tab", "Stop push button"),
                 ("Tab", "milliseconds per step slider"), ("shift+Tab", "Stop push button"),
                 ("shift+Tab", "Start push button"),
                 # Back in the window, which says what its keys act on.
                 ("shift+Tab", "The keys act on Start in the window")]
        for key, words in steps:
            with self.subTest(f"{key} to {words}"):
                pressed = time.time()
                self.session.press_key(key)
                self.session.wait_to_hear(pressed, words)
                self.session.wait_for_silence("the speech went on")

    def test_2_space_on_start_runs_and_the_live_region_is_spoken(self):
        pressed = time.time()
        self.session.press_key("Tab")
        self.session.wait_to_hear(pressed, "Start push button")
        self.session.wait_for_silence("the speech went on")
        started = time.time()
        self.session.press_key("space")  # on the Start the student heard
        self.session.wait_to_hear(started, "Running")
        # The log's lines as they are once the run has made five: each heard (before a key is
        # pressed, which cuts Orca's speech short).
        log = self.page_element("lesson-announcements")
        self.session.wait(lambda: log.childCount >= 5, 30, "the run announced too little")
        lines = [self.text_of(log.getChildAtIndex(i)).strip().rstrip(".")
                 for i in range(log.childCount)]
        for line in lines:
            with self.subTest(line=line):
                self.session.wait_to_hear(started, line)
        pressed = time.time()
        self.session.press_key("Tab")
        self.session.wait_to_hear(pressed, "Stop push button")
        self.session.press_key("space")
        self.session.wait_to_hear(pressed, "Stopp", timeout=60)
        self.session.wait_for_silence("the speech went on")
        said = self.session.said_since(started)
        self.assertFalse([text for text in said if "Stop noted" in text],
                         f"a key acted on Stop before it was heard focused: {said}")

    def test_3_counts_read_in_browse_mode_are_not_heard_again(self):
        """The student reads the counts with Up just after a unit moved: the live region does not
        say that count again, and says the next one, which the student has not read."""
        counts = self.page_element("lesson-counts")
        run_state = self.page_element("lesson-run")
        # Shift+Tab from Stop to Start, in browse mode; Space; Up to the run's state, the line below
        # the counts.
        pressed = time.time()
        self.session.press_key("shift+Tab")
        self.session.wait_to_hear(pressed, "Start push button")
        self.session.wait_for_silence("the speech went on")
        started = time.time()
        self.session.press_key("space")
        self.session.wait_to_hear(started, "Running")
        time.sleep(1)
        self.browse_to(run_state, "Up")
        tried = []
        for _ in range(3):
            before = self.text_of(counts)
            self.session.wait(lambda: self.text_of(counts) != before, 20, "no unit moved")
            moved = time.time()
            text = self.text_of(counts)
            count = re.search(r"\d+", text).group()
            told_first = [said for said in self.session.said_since(moved - 0.2)
                          if re.search(rf"\b{count}\b", said)]
            self.session.press_key("Up")  # to the counts, as soon as the unit moved
            self.session.wait_to_hear(moved, text)
            read = self.session.lines(orca.SAY, moved)
            read_at = next(at for at, said in read if text in said)
            told_first += [said for at, said in read
                           if at < read_at and re.search(rf"\b{count}\b", said)]
            self.session.wait(lambda: self.text_of(counts) != text, 20, "no unit moved")
            following = re.search(r"\d+", self.text_of(counts)).group()
            self.session.wait_to_hear(time.time() - 0.5, following)
            if told_first:  # announced before the student could read it: no case; once again
                tried.append(f"{count} announced first: {told_first}")
                self.session.press_key("Down")
                continue
            again = [said for at, said in self.session.lines(orca.SAY, read_at)
                     if re.search(rf"\b{count}\b", said) and text not in said]
            self.assertEqual(again, [], f"CPU {count} heard again after the counts were read: "
                             f"{self.session.said_since(moved)}")
            break
        else:
            self.fail("the counts were never read before their announcement: " + "; ".join(tried))


def main():
    if not BUILD:
        print(__doc__, file=sys.stderr)
        return 2
    require_browser_build(BUILD, browser="firefox")
    orca.require_tools()
    return orca.run_in_session(__file__, BUILD)

if __name__ == "__main__":
    sys.exit(main())
