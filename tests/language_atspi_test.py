#!/usr/bin/python3
"""The real vebra binary started under a Russian locale and read through AT-SPI, as a screen
reader reads it: the program finds and installs its translation itself, so every text it adds to
the window is Russian, while the diagram's own names stay as they are.

    language_atspi_test.py VEBRA_BINARY [unittest options]

Run with the accessibility bus that tests/with-atspi starts, on the X server named by DISPLAY.
"""
import os
import re
import subprocess
import sys
import time
import unittest

import pyatspi

VEBRA = sys.argv.pop(1)

CYRILLIC = re.compile("[А-Яа-яЁё]")
SIGNALS = ["Ready", "DB, CB, AB", "KB", "STB(b)", "ACK(b)", "KA", "STB(a)", "ACK(a)"]


def application_of(process, timeout=15.0):
    """The accessible application of `process`, once its window is on the bus."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == process.pid and app.childCount > 0:
                return app
        time.sleep(0.1)
    raise AssertionError(f"no application of process {process.pid} on the accessibility bus")


def tree(obj):
    """`obj` and everything below it."""
    found = [obj]
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            found += tree(child)
    return found


class RussianWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The locale alone, as a Russian desktop sets it: nothing else tells the program.
        env = dict(os.environ, LANG="ru_RU.UTF-8", LANGUAGE="", LC_ALL="", LC_MESSAGES="")
        cls.process = subprocess.Popen([VEBRA], env=env)
        cls.frame = application_of(cls.process).getChildAtIndex(0)

    @classmethod
    def tearDownClass(cls):
        cls.process.kill()
        cls.process.wait()

    def test_the_caption_and_the_diagrams_names_stay(self):
        self.assertEqual(self.frame.name, "Vebra")
        names = [o.name for o in tree(self.frame)]
        for signal in SIGNALS:
            self.assertTrue(any(signal in name for name in names), signal)

    def test_every_text_the_program_adds_is_russian(self):
        # Names and descriptions: the layout's (blocks, buttons, displays, slider, signals) and
        # those the program words as the run goes (the signals' state, the counts, the run's
        # status line).
        below = tree(self.frame)[1:]
        for o in below:
            for text in (o.name, o.description):
                if text:
                    self.assertRegex(text, CYRILLIC, f"{o.getRoleName()} {o.name!r}")
        roles = {o.getRole() for o in below if o.name}
        for role in (pyatspi.ROLE_PANEL, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT,
                     pyatspi.ROLE_SLIDER, pyatspi.ROLE_STATUS_BAR):
            self.assertIn(role, roles, "named in the window")


if __name__ == "__main__":
    unittest.main(verbosity=2)
