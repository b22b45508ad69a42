#!/usr/bin/python3
"""The real vebra binary read as a screen reader reads it: through AT-SPI, on the X server named
by DISPLAY, with the accessibility bus that tests/with-atspi starts.

    accessibility_test.py VEBRA_BINARY [unittest options]
"""
import os
import subprocess
import sys
import time
import unittest

import pyatspi
from gi.repository import GLib

VEBRA = sys.argv.pop(1)

SIGNALS = ["Ready", "DB, CB, AB", "KB", "STB(b)", "ACK(b)", "KA", "STB(a)", "ACK(a)"]


def find_application(name, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.1)
    raise AssertionError(f"no application {name!r} on the accessibility bus")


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
        self.frame = children(find_application("vebra"))[0]

    def close(self):
        self.process.kill()
        self.process.wait()

    def blocks(self):
        return children(self.frame, pyatspi.ROLE_PANEL)

    def signals(self):
        return children(self.frame, pyatspi.ROLE_CHECK_BOX)

    def lit(self):
        return tuple(s.name for s in self.signals() if s.getState().contains(pyatspi.STATE_CHECKED))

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
        self.assertEqual([s.name for s in v.signals()], SIGNALS)
        descriptions = {s.name: s.description for s in v.signals()}
        self.assertEqual(descriptions["STB(b)"],
                         "STB(b): the PPI strobes the object from PC(5): the unit on port B is "
                         "ready to take.")
        self.assertTrue(descriptions["DB, CB, AB"].startswith("DB, the data bus: "))
        for bus in ("CB, the control bus: ", "AB, the address bus: ", "CS: the decoder DC 1"):
            self.assertIn(bus, descriptions["DB, CB, AB"])
        for s in v.signals():
            self.assertTrue(s.getState().contains(pyatspi.STATE_READ_ONLY), s.name)
            self.assertFalse(s.getState().contains(pyatspi.STATE_FOCUSABLE), s.name)
            extents = s.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            self.assertGreater(extents.width * extents.height, 0, s.name)
        self.assertEqual(v.lit(), ())
        # Each display is named and lies in its block.
        cpu, obj = v.blocks()[0], v.blocks()[2]
        self.assertEqual([t.name for t in children(cpu, pyatspi.ROLE_TEXT)], ["CPU units"])
        self.assertEqual([t.name for t in children(obj, pyatspi.ROLE_TEXT)], ["object units"])
        self.assertEqual(v.counts(), ("10", "0"))
        self.assertEqual(v.run_state(), "Idle")

    def test_two_runs_as_a_listener_hears_them(self):
        v = self.vebra
        heard = []  # (announcement, signals lit, counts, run state, [(signal, on)...])
        changes = []

        def on_event(event):
            if event.type.startswith("object:state-changed:checked"):
                changes.append((event.source.name, event.detail1))
                return
            if not event.type.startswith("object:state-changed:showing"):
                return
            if event.source.getRole() != pyatspi.ROLE_NOTIFICATION or not event.detail1:
                return
            heard.append((event.source.name, v.lit(), v.counts(), v.run_state(), changes[:]))
            changes.clear()
            if event.source.name.startswith("KB on") and len(heard) > 8:
                press(v.button("Stop"))  # in the second run, as KB lights
            if heard[-1][0].startswith("Stopped") and len(heard) > 8:
                pyatspi.Registry.stop()

        def begin():
            v.slider().queryValue().currentValue = 500
            press(v.button("Stop"))  # remembered while idle: the first run stops after one pass
            press(v.button("Start"))
            return False

        def begin_second_run():
            if heard and heard[-1][0].startswith("Stopped"):
                press(v.button("Start"))
                return False
            return True

        # Listening to name changes, as a screen reader does, keeps the client's cache of names
        # up to date.
        events = ("object:state-changed:showing", "object:state-changed:checked",
                  "object:property-change:accessible-name")
        pyatspi.Registry.registerEventListener(on_event, *events)
        GLib.timeout_add(500, begin)
        GLib.timeout_add(100, begin_second_run)
        GLib.timeout_add_seconds(40, lambda: pyatspi.Registry.stop())
        try:
            pyatspi.Registry.start()
        finally:
            pyatspi.Registry.deregisterEventListener(on_event, *events)

        bus = "DB, CB, AB"
        stopping = "Stopping at the end of this pass"
        expected = [
            # Start with a Stop remembered: one output pass.
            (stopping, (), ("10", "0"), stopping, []),
            ("Ready on", ("Ready",), ("10", "0"), stopping, [("Ready", 1)]),
            ("DB, CB, AB on", ("Ready", bus), ("10", "0"), stopping, [(bus, 1)]),
            ("KB on", ("Ready", bus, "KB"), ("10", "0"), stopping, [("KB", 1)]),
            ("STB(b) on", ("Ready", bus, "KB", "STB(b)"), ("10", "0"), stopping, [("STB(b)", 1)]),
            ("ACK(b) on. CPU 9, object 1", ("Ready", bus, "KB", "STB(b)", "ACK(b)"), ("9", "1"),
             stopping, [("ACK(b)", 1)]),
            ("Stopped. All signals off", (), ("9", "1"), "Stopped",
             [("Ready", 0), (bus, 0), ("KB", 0), ("STB(b)", 0), ("ACK(b)", 0)]),
            # Start again; Stop pressed as KB lights.
            ("Running", (), ("9", "1"), "Running", []),
            ("Ready on", ("Ready",), ("9", "1"), "Running", [("Ready", 1)]),
            ("DB, CB, AB on", ("Ready", bus), ("9", "1"), "Running", [(bus, 1)]),
            ("KB on", ("Ready", bus, "KB"), ("9", "1"), "Running", [("KB", 1)]),
            (stopping, ("Ready", bus, "KB"), ("9", "1"), stopping, []),
            ("STB(b) on", ("Ready", bus, "KB", "STB(b)"), ("9", "1"), stopping, [("STB(b)", 1)]),
            ("ACK(b) on. CPU 8, object 2", ("Ready", bus, "KB", "STB(b)", "ACK(b)"), ("8", "2"),
             stopping, [("ACK(b)", 1)]),
            ("Stopped. All signals off", (), ("8", "2"), "Stopped",
             [("Ready", 0), (bus, 0), ("KB", 0), ("STB(b)", 0), ("ACK(b)", 0)]),
        ]
        self.assertEqual(len(heard), len(expected), heard)
        for step, (got, want) in enumerate(zip(heard, expected)):
            self.assertEqual(got, want, f"announcement {step + 1}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
