#!/usr/bin/python3
"""The real vebra binary read as a screen reader reads it: through AT-SPI, on the X server named
by DISPLAY, with the accessibility bus that tests/with-atspi starts.

    accessibility_test.py VEBRA_BINARY [unittest options]
"""
import os
import subprocess
import sys
import unittest

import pyatspi
from gi.repository import GLib

VEBRA = sys.argv.pop(1)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from atspi import SIGNALS, SPOKEN, find_application, told_cpu_count, told_lit  # noqa: E402


def children(obj, role=None):
    found = []
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if role is None or child.getRole() == role:
            found.append(child)
    return found


def descendants(obj, role):
    found = [c for c in children(obj) if c.getRole() == role]
    for c in children(obj):
        found += descendants(c, role)
    return found


def text_of(obj):
    text = obj.queryText()
    return text.getText(0, text.characterCount)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


class Vebra:
    """The program running in the given language, and its window as AT-SPI shows it."""

    def __init__(self, lang):
        env = dict(os.environ, LANG=lang, LANGUAGE="", LC_ALL="", LC_MESSAGES="")
        self.process = subprocess.Popen([VEBRA], env=env)
        self.frame = children(find_application(lambda app: app.name == "vebra"))[0]

    def close(self):
        self.process.kill()
        self.process.wait()

    def blocks(self):
        return children(self.frame, pyatspi.ROLE_PANEL)

    def signals(self):
        """The signal elements: texts named "KB on" or "KB off"."""
        return [c for c in children(self.frame)
                if c.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
                and c.name.endswith((" on", " off"))]

    @staticmethod
    def signal_name(element):
        return element.name.rsplit(" ", 1)[0]

    def lit(self):
        return tuple(self.signal_name(s) for s in self.signals() if s.name.endswith(" on"))

    def counts_line(self):
        return next(c.name for c in children(self.frame)
                    if c.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
                    and c.name.startswith("CPU "))

    def display(self, name):
        return next(t for t in descendants(self.frame, pyatspi.ROLE_TEXT) if t.name == name)

    def counts(self):
        return (text_of(self.display("CPU units")), text_of(self.display("object units")))

    def run_state(self):
        return children(self.frame, pyatspi.ROLE_STATUS_BAR)[0].name

    def button(self, name):
        return next(b for b in descendants(self.frame, pyatspi.ROLE_PUSH_BUTTON) if b.name == name)

    def slider(self):
        return children(self.frame, pyatspi.ROLE_SLIDER)[0]


class EnglishTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.vebra = Vebra("en_GB.UTF-8")

    @classmethod
    def tearDownClass(cls):
        cls.vebra.close()

    def test_the_window_its_blocks_signals_displays_and_run_state(self):
        v = self.vebra
        self.assertEqual(v.frame.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(v.frame.name, "Vebra")
        self.assertEqual([b.name for b in v.blocks()], ["CPU", "PPI 8255", "Object", "Decoder DC 1"])
        self.assertEqual([s.name for s in v.signals()], [f"{name} off" for name in SIGNALS])
        descriptions = {v.signal_name(s): s.description for s in v.signals()}
        self.assertEqual(descriptions["STB(b)"],
                         "STB(b): the PPI strobes the object from PC(5): the unit on port B is "
                         "ready to take.")
        self.assertTrue(descriptions["DB, CB, AB"].startswith("DB, the data bus: "))
        for bus in ("CB, the control bus: ", "AB, the address bus: ", "CS: the decoder DC 1"):
            self.assertIn(bus, descriptions["DB, CB, AB"])
        for s in v.signals():
            self.assertTrue(s.getState().contains(pyatspi.STATE_READ_ONLY), s.name)
            self.assertFalse(s.getState().contains(pyatspi.STATE_FOCUSABLE), s.name)
            # Its name says lit or dark; a checked state would be read as "checked".
            self.assertFalse(s.getState().contains(pyatspi.STATE_CHECKABLE), s.name)
            extents = s.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            self.assertGreater(extents.width * extents.height, 0, s.name)
        self.assertEqual(v.lit(), ())
        # Each display is named and lies in its block.
        cpu, obj = v.blocks()[0], v.blocks()[2]
        self.assertEqual([t.name for t in children(cpu, pyatspi.ROLE_TEXT)], ["CPU units"])
        self.assertEqual([t.name for t in children(obj, pyatspi.ROLE_TEXT)], ["object units"])
        self.assertEqual(v.counts(), ("10", "0"))
        self.assertEqual(v.counts_line(), "CPU 10, object 0")
        self.assertEqual(v.run_state(), "Idle")
        # The run's status line holds the notification of its news, whose text is a label inside.
        status = children(v.frame, pyatspi.ROLE_STATUS_BAR)[0]
        news = children(status)
        self.assertEqual([n.getRole() for n in news], [pyatspi.ROLE_NOTIFICATION])
        self.assertEqual(news[0].childCount, 1)
        self.assertIn(news[0].getChildAtIndex(0).getRole(), (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC))

    def test_then_a_run_as_a_listener_hears_it(self):
        """Stop while idle, a new pace, then a run: each announcement is the text inside a
        notification of the status line, true of the moment it comes, and the run ends with
        "Stopped". Start is pressed as soon as the new pace has been announced, wherever the
        listener then is in hearing it."""
        v = self.vebra
        pace = "990 milliseconds per step"
        heard = []  # (announcement, signals lit, counts, run state)

        def on_event(event):
            if not event.type.startswith("object:state-changed:showing") or not event.detail1:
                return
            if event.source.getRole() != pyatspi.ROLE_NOTIFICATION:
                return
            self.assertEqual(event.source.parent.getRole(), pyatspi.ROLE_STATUS_BAR)
            text = event.source.getChildAtIndex(0).name
            heard.append((text, v.lit(), v.counts(), v.run_state()))
            if text == pace:
                GLib.idle_add(lambda: press(v.button("Start")) and False)
            if text.startswith("Stopped"):
                pyatspi.Registry.stop()

        def begin():
            press(v.button("Stop"))  # remembered while idle: the run stops after one pass
            v.slider().queryValue().currentValue = 990
            return False

        # Listening to name changes, as a screen reader does, keeps the client's cache of names
        # up to date.
        events = ("object:state-changed:showing", "object:property-change:accessible-name")
        pyatspi.Registry.registerEventListener(on_event, *events)
        GLib.timeout_add(500, begin)
        GLib.timeout_add_seconds(60, lambda: pyatspi.Registry.stop())
        try:
            pyatspi.Registry.start()
        finally:
            pyatspi.Registry.deregisterEventListener(on_event, *events)

        texts = [h[0] for h in heard]
        noted = "Stop noted. The next run stops after its first pass"
        self.assertEqual(texts[:2], [noted, pace], texts)
        self.assertIn("Stopping after this pass", texts[2:-1])
        self.assertEqual(texts[-1], "Stopped. All signals off. CPU 9, object 1", texts)
        self.assertEqual(heard[-1][1:], ((), ("9", "1"), "Stopped"))
        lit_told = []
        for text, lit, counts, state in heard:
            for name in told_lit(text):
                self.assertTrue(set(SPOKEN[name]) & set(lit), text)
                lit_told.append(name)
            if told_cpu_count(text) is not None and not text.startswith("Stopped"):
                self.assertEqual(str(told_cpu_count(text)), counts[0], text)
        self.assertTrue(lit_told, f"no signal was told lit at almost a second per step: {texts}")

    def test_what_review_meets_lies_where_it_is_shown(self):
        """Mouse review and highlight find each signal where its wires are on the screen; flat
        review meets the lesson, never the status line's news, which is heard, not shown. Run
        after a run, so that the news holds the last announcement."""
        v = self.vebra
        frame = v.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertNotEqual((frame.x, frame.y), (0, 0), "the window away from the screen's corner")
        # A wire of each of two signals, in the window's layout: left, top, width, height.
        wires = {"Ready": (512, 49, 265, 3), "DB, CB, AB": (144, 97, 233, 3)}
        elements = {v.signal_name(s): s for s in v.signals()}
        for name, (x, y, width, height) in wires.items():
            e = elements[name].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.assertLessEqual((e.x, e.y), (frame.x + x, frame.y + y), name)
            self.assertLessEqual(frame.x + x + width, e.x + e.width, name)
            self.assertLessEqual(frame.y + y + height, e.y + e.height, name)
        for name, element in elements.items():
            e = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.assertTrue(frame.x <= e.x and e.x + e.width <= frame.x + frame.width and
                            frame.y <= e.y and e.y + e.height <= frame.y + frame.height,
                            f"{name} at {e.x},{e.y} {e.width}x{e.height} lies in the window")

        def shown(obj):
            state = obj.getState()
            return state.contains(pyatspi.STATE_VISIBLE) or state.contains(pyatspi.STATE_SHOWING)

        for element in elements.values():
            self.assertTrue(shown(element), element.name)
        status = children(v.frame, pyatspi.ROLE_STATUS_BAR)[0]
        self.assertTrue(shown(status))
        news = status.getChildAtIndex(0)
        self.assertTrue(news.getChildAtIndex(0).name.startswith("Stopped"), "the last news")
        for part in (news, news.getChildAtIndex(0)):
            self.assertFalse(shown(part), f"{part.getRoleName()} {part.name!r}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
