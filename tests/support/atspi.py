"""What the AT-SPI tests share: the signal elements' names and finding the program on the bus."""

import time

import pyatspi

# The signal elements, named as the diagram writes them, in the window's order.
SIGNALS = ["Ready", "DB, CB, AB", "KB", "STB(b)", "ACK(b)", "KA", "STB(a)", "ACK(a)"]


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
