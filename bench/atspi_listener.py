#!/usr/bin/python3
"""A client on the accessibility bus that listens as a screen reader does: to every object,
window and focus event, asking each event's source for its name, role and state.

    atspi_listener.py READY_FILE

Writes READY_FILE once it listens; runs until it is terminated.
"""
import signal
import sys

import pyatspi


def on_event(event):
    try:
        source = event.source
        (source.name, source.getRole(), source.getState())
    except Exception:  # a source that went away meanwhile
        pass


def main():
    pyatspi.Registry.registerEventListener(on_event, "object:", "window:", "focus:")
    with open(sys.argv[1], "w") as ready:
        ready.write("listening\n")
    signal.signal(signal.SIGTERM, lambda *_: pyatspi.Registry.stop())
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
