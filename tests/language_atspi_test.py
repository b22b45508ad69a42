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
import unittest

import pyatspi

VEBRA = sys.argv.pop(1)

CYRILLIC = re.compile("[А-Яа-яЁё]")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from atspi import SIGNALS, find_application  # noqa: E402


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
        app = find_application(lambda app: app.get_process_id() == cls.process.pid)
        cls.frame = app.getChildAtIndex(0)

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
