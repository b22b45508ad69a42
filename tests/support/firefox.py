"""Firefox ESR driven over WebDriver BiDi, the remote protocol built into it, for the browser
tests: the same shape as browser.py's Chromium, with the site served by its Site.

    with Site(folder) as site, Firefox() as firefox:
        page = firefox.open(site.url, width=1366, height=768, scale=1.25)
        page.evaluate("devicePixelRatio")         # 1.25
        page.set_viewport(scale=2)                # a zoom, as the page sees one

Each page is a tab in a user context of its own: no cache, cookies or storage shared. By default
Firefox runs in a window on the X server named by DISPLAY, as a student's does, so that keys
pressed on that server (its own zoom) and its accessibility reach it; the viewport and the device
pixel ratio are the protocol's, whatever the screen. Firefox is the one named by VEBRA_FIREFOX, else firefox-esr or firefox on PATH.
"""
import base64
import json
import os
import shutil
import tempfile
import time

from browser import Connection, ProtocolError
from browser import Page as ChromiumPage


def find_firefox():
    """The Firefox to drive, or None."""
    named = os.environ.get("VEBRA_FIREFOX")
    if named:
        return shutil.which(named) or (named if os.access(named, os.X_OK) else None)
    for name in ("firefox-esr", "firefox"):
        found = shutil.which(name)
        if found:
            return found
    return None


# Set in the fresh profile beside what Firefox sets itself for remote control: nothing fetched
# in the background, and a tab's timers never slowed for a window it thinks hidden.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "dom.min_background_timeout_value": 4,
}


# A touch screen, as a phone's: the primary and every pointer coarse, touch events and points.
TOUCH_SCREEN = {
    "ui.primaryPointerCapabilities": 1,
    "ui.allPointerCapabilities": 1,
    "dom.w3c_touch_events.enabled": 1,
    "dom.maxtouchpoints.testing.value": 5,
}


def write_preferences(profile, preferences):
    """Sets `preferences` (name: value) in the profile folder `profile`, as its user.js."""
    with open(os.path.join(profile, "user.js"), "w") as f:
        for name, value in preferences.items():
            f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")


class Firefox(Connection):
    """One Firefox with a fresh profile, ended on exit, on the X server named by DISPLAY (or
    headless, where no key is pressed on a display), with `preferences` (name: value) set in
    it beside this module's."""

    def __init__(self, firefox=None, headless=False, preferences=None):
        self.firefox = firefox or find_firefox()
        self.preferences = {**PREFERENCES, **(preferences or {})}
        if not self.firefox:
            raise RuntimeError("no Firefox found (install firefox-esr or set VEBRA_FIREFOX)")
        self.headless = headless
        self.listeners = {}  # browsing context -> list of events, for Page objects
        self.version = None

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="vebra-firefox-")
        write_preferences(self.profile, self.preferences)
        flags = ["--remote-debugging-port=0", "-profile", self.profile, "--no-remote"]
        if self.headless:
            flags.append("--headless")
        address = self._launch([self.firefox, *flags, "about:blank"],
                               r"WebDriver BiDi listening on (ws://\S+)",
                               "Firefox did not open its WebDriver BiDi endpoint")
        self._connect(address + "/session")
        self.version = self.call("session.new", {"capabilities": {}})["capabilities"][
            "browserVersion"]
        self.call("session.subscribe", {"events": ["log.entryAdded"]})
        return self

    def __exit__(self, *exc):
        self._end("browser.close")

    def _event(self, message):
        params = message.get("params", {})
        context = params.get("context") or params.get("source", {}).get("context")
        with self.lock:
            sink = self.listeners.get(context)
        if sink is not None:
            sink.append((time.monotonic(), message["method"], params))

    def call(self, method, params=None, timeout=60):
        """Sends a protocol command and returns its result; raises ProtocolError on an error."""
        reply = self._send({"method": method, "params": params or {}}, timeout)
        if reply.get("type") == "error":
            raise ProtocolError(f"{method}: {reply.get('error')}: {reply.get('message')}")
        return reply.get("result", {})

    def open(self, url=None, width=1280, height=1000, scale=1):
        """A new tab in a fresh user context, its viewport width x height CSS pixels at `scale`
        device pixels each (None: the browser's own, which its zoom changes); navigates to `url`
        if given."""
        user_context = self.call("browser.createUserContext")["userContext"]
        context = self.call("browsingContext.create",
                            {"type": "tab", "userContext": user_context})["context"]
        page = Page(self, user_context, context)
        with self.lock:
            self.listeners[context] = page.log
        page.set_viewport(width, height, scale)
        if url:
            page.navigate(url)
        return page


def _value(remote):
    """A value as Python has it, from the protocol's serialisation of a script's value."""
    kind = remote.get("type")
    value = remote.get("value")
    if kind == "array":
        return [_value(v) for v in value]
    if kind == "object":
        return {(k if isinstance(k, str) else _value(k)): _value(v) for k, v in value}
    if kind == "number" and isinstance(value, str):
        return float(value)  # NaN, Infinity, -0
    if kind in ("undefined", "null"):
        return None
    return value


class Page:
    """One tab of the browser, with what it logged."""

    # The keys by the names browser.py's Page uses, as WebDriver codes them.
    KEYS = {
        "Tab": "\ue004", "Space": " ", "Enter": "\ue007", "Home": "\ue011", "End": "\ue010",
        "PageUp": "\ue00e", "PageDown": "\ue00f", "ArrowLeft": "\ue012", "ArrowUp": "\ue013",
        "ArrowRight": "\ue014", "ArrowDown": "\ue015", "n": "n",
    }
    SHIFT = "\ue008"

    def __init__(self, firefox, user_context, context):
        self.firefox = firefox
        self.user_context = user_context
        self.context = context
        self.log = []  # (time, method, params) of every event of the tab

    def call(self, method, params=None, timeout=60):
        return self.firefox.call(method, {"context": self.context, **(params or {})}, timeout)

    def close(self):
        self.call("browsingContext.close")
        self.firefox.call("browser.removeUserContext", {"userContext": self.user_context})

    def set_viewport(self, width=None, height=None, scale=None):
        """The viewport's size and the device pixel ratio, each left as it is where not given.
        A new ratio reaches the page as on a move to a screen of another density: the ratio and
        the resolution media queries change, the viewport's size in CSS pixels does not.
        (Firefox's own zoom changes both; a ratio set here holds whatever the zoom.)"""
        params = {}
        if width is not None:
            params["viewport"] = {"width": width, "height": height}
        if scale is not None:
            params["devicePixelRatio"] = scale
        self.call("browsingContext.setViewport", params)

    def navigate(self, url):
        self.call("browsingContext.navigate", {"url": url, "wait": "complete"})

    def evaluate(self, expression, await_promise=False):
        result = self.firefox.call("script.evaluate", {"expression": expression,
                                                       "target": {"context": self.context},
                                                       "awaitPromise": await_promise})
        if result["type"] == "exception":
            raise ProtocolError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return _value(result["result"])

    # Waits until an expression is truthy in the page, as Chromium's pages do.
    wait_for = ChromiumPage.wait_for

    def problems(self):
        """What the page reported as errors or warnings: its console's and uncaught
        exceptions."""
        found = []
        for _, method, params in self.log:
            if method == "log.entryAdded" and params.get("level") in ("error", "warn"):
                found.append(f"{params.get('type')} {params['level']}: {params.get('text')}")
        return found

    def screenshot(self, x=0, y=0, width=None, height=None):
        """A PNG of the page's area in CSS pixels, at the ratio set by set_viewport (where none
        is, at the screen's, whatever the zoom). Where the area's edge falls inside a device
        pixel, that pixel is left out."""
        params = {"origin": "viewport", "format": {"type": "image/png"}}
        if width is not None:
            params["clip"] = {"type": "box", "x": x, "y": y, "width": width, "height": height}
        return base64.b64decode(self.call("browsingContext.captureScreenshot", params)["data"])

    def _perform(self, *sources):
        self.call("input.performActions", {"actions": list(sources)})

    def _press_at(self, pointer, x, y):
        self._perform({"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer},
                       "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                                   {"type": "pointerDown", "button": 0},
                                   {"type": "pointerUp", "button": 0}]})

    def click(self, x, y):
        self._press_at("mouse", x, y)

    def tap(self, x, y):
        """A finger's tap at x, y (CSS pixels), in a Firefox with TOUCH_SCREEN set."""
        self._press_at("touch", x, y)

    def key(self, name, shift=False):
        """Presses and releases a key as a keyboard does, with Shift held if asked."""
        key = self.KEYS[name]
        actions = [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        if shift:
            actions = ([{"type": "keyDown", "value": self.SHIFT}] + actions +
                       [{"type": "keyUp", "value": self.SHIFT}])
        self._perform({"type": "key", "id": "keyboard", "actions": actions})
