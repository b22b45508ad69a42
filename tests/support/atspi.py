"""What the AT-SPI tests share: the signal elements' names and finding the program on the bus."""

import re
import time

import pyatspi

# The signal elements, named as the diagram writes them, in the window's order.
SIGNALS = ["Ready", "DB, CB, AB", "KB", "STB(b)", "ACK(b)", "KA", "STB(a)", "ACK(a)"]

# The signals as announcements name them (their letters apart, a strobe or an acknowledge
# without its port, which the data line before says), with the elements each name may stand for.
SPOKEN = {"Ready": ["Ready"], "buses": ["DB, CB, AB"], "шины": ["DB, CB, AB"], "K B": ["KB"],
          "S T B": ["STB(b)", "STB(a)"], "AC K": ["ACK(b)", "ACK(a)"], "K A": ["KA"]}


def told_lit(text):
    """The spoken names an announcement tells as lit: the items of its sentences that are lists of
    signal names ("K B, S T B"; "AC K, 9", the count after the acknowledge)."""
    named = []
    for sentence in re.split(r"\. (?=\w\w)", text.rstrip(".")):
        items = sentence.split(", ")
        if all(item in SPOKEN or item.isdigit() for item in items):
            named += [item for item in items if item in SPOKEN]
    return named


def told_cpu_count(text):
    """The CPU's count an announcement tells ("CPU 9", "AC K, 9", "ЦП 9"), or None."""
    match = re.search(r"(?:\bCPU |\bЦП |AC K, )(\d+)\b", text)
    return int(match[1]) if match else None


def find_application(matches, timeout=15.0):
    """The first application on the accessibility bus for which `matches(app)` holds, once its
    window is there; fails after `timeout` seconds."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.childCount > 0 and matches(app):
                return app
        time.sleep(0.1)
    raise AssertionError("the program's window did not appear on the accessibility bus")
