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
from gi.repository import GLib

VEBRA = sys.argv.pop(1)

CYRILLIC = re.compile("[А-Яа-яЁё]")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from atspi import SIGNALS, find_application  # noqa: E402


# Every plural form of each Russian text with a number, as the running program words it: the pace
# for numbers ending in 1, in 2 to 4 and in the rest (11 to 14 among them), and a signal element
# naming one signal or the CPU bus's three, off and on.
PACES = [
    (991, "991 миллисекунда на шаг"),
    (992, "992 миллисекунды на шаг"),
    (995, "995 миллисекунд на шаг"),
    (911, "911 миллисекунд на шаг"),
    (914, "914 миллисекунд на шаг"),
    (101, "101 миллисекунда на шаг"),
    (104, "104 миллисекунды на шаг"),
    (1000, "1000 миллисекунд на шаг"),
]
SIGNAL_NAMES = {
    False: ["Снят сигнал Ready", "Сняты сигналы DB, CB, AB"],
    True: ["Выставлен сигнал Ready", "Выставлены сигналы DB, CB, AB"],
}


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

    def signal_names(self):
        return [o.name for o in tree(self.frame)
                if o.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
                and any(o.name.endswith(" " + s) for s in SIGNALS[:2])]

    def test_every_plural_form_of_the_pace_and_the_signals(self):
        self.assertEqual(self.signal_names(), SIGNAL_NAMES[False])
        slider = next(o for o in tree(self.frame) if o.getRole() == pyatspi.ROLE_SLIDER)
        start = next(o for o in tree(self.frame) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON
                     and o.name == "Пуск")
        heard = []
        paces = iter(PACES)

        def next_pace():
            pace = next(paces, None)
            if pace is None:  # then a run, slow enough to light one group at a time
                action = start.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                action.doAction(names.index("Press"))
            else:
                slider.queryValue().currentValue = pace[0]
            return False

        def on_event(event):
            if event.type.startswith("object:state-changed:showing") and event.detail1 and \
                    event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                heard.append(event.source.getChildAtIndex(0).name)
                if heard[-1].endswith(" на шаг"):
                    GLib.idle_add(next_pace)
            if self.signal_names() == SIGNAL_NAMES[True]:
                pyatspi.Registry.stop()

        events = ("object:state-changed:showing", "object:property-change:accessible-name")
        pyatspi.Registry.registerEventListener(on_event, *events)
        GLib.idle_add(next_pace)
        GLib.timeout_add_seconds(60, lambda: pyatspi.Registry.stop())
        try:
            pyatspi.Registry.start()
        finally:
            pyatspi.Registry.deregisterEventListener(on_event, *events)
        self.assertEqual([h for h in heard if h.endswith(" на шаг")], [p[1] for p in PACES])
        self.assertEqual(self.signal_names(), SIGNAL_NAMES[True], heard)


if __name__ == "__main__":
    unittest.main(verbosity=2)
