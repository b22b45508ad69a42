"""Firefox ESR driven over WebDriver BiDi, the remote protocol built into it, for the browser
tests: the same shape as browser.py's Chromium, with the site served by its Site.

    with Site(folder) as site, Firefox() as firefox:
        page = firefox.open(site.url, width=1366, height=768, scale=1.25)
        page.evaluate("devicePixelRatio")         # 1.25
        page.set_viewport(scale=2)                # a zoom, as the page sees one

Each page is a tab in a user context of its own: no cache, cookies or storage shared. Firefox
creates no WebGL context when headless on a machine without a graphics card (no GL driver is
tried), so by default it runs in a window on the X server named by DISPLAY, where Mesa's
software renderer draws; the viewport and the device pixel ratio are the protocol's, whatever
the screen. Firefox is the one named by VEBRA_FIREFOX, else firefox-esr or firefox on PATH.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

import websocket

from browser import ProtocolError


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


class Firefox:
    """One Firefox with a fresh profile, ended on exit, on the X server named by DISPLAY (or
    headless, where WebGL is not needed)."""

    def __init__(self, firefox=None, headless=False):
        self.firefox = firefox or find_firefox()
        if not self.firefox:
            raise RuntimeError("no Firefox found (install firefox-esr or set VEBRA_FIREFOX)")
        self.headless = headless
        self.profile = None
        self.process = None
        self.socket = None
        self.next_id = 0
        self.lock = threading.Lock()
        self.replies = {}
        self.listeners = {}  # browsing context -> list of events, for Page objects
        self.version = None

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="vebra-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in PREFERENCES.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        flags = ["--remote-debugging-port=0", "-profile", self.profile, "--no-remote"]
        if self.headless:
            flags.append("--headless")
        self.process = subprocess.Popen([self.firefox, *flags, "about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
        address = None
        end = time.monotonic() + 60
        while time.monotonic() < end:
            line = self.process.stderr.readline()
            if not line:
                break
            match = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if match:
                address = match.group(1)
                break
        if not address:
            self.process.kill()
            self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
            raise RuntimeError("Firefox did not open its WebDriver BiDi endpoint")
        # Firefox keeps writing to its standard error; drained so that it never blocks.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        self.socket = websocket.create_connection(address + "/session", suppress_origin=True,
                                                  timeout=None)
        threading.Thread(target=self._read, daemon=True).start()
        self.version = self.call("session.new", {"capabilities": {}})["capabilities"][
            "browserVersion"]
        self.call("session.subscribe", {"events": ["log.entryAdded"]})
        return self

    def __exit__(self, *exc):
        try:
            self.call("browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except Exception:
                with self.lock:
                    for waiter in self.replies.values():
                        if isinstance(waiter, threading.Event):
                            waiter.set()
                return
            if message.get("type") == "event":
                params = message.get("params", {})
                context = params.get("context") or params.get("source", {}).get("context")
                with self.lock:
                    sink = self.listeners.get(context)
                if sink is not None:
                    sink.append((time.monotonic(), message["method"], params))
            elif "id" in message:
                with self.lock:
                    waiter = self.replies.get(message["id"])
                    self.replies[message["id"]] = message
                if isinstance(waiter, threading.Event):
                    waiter.set()

    def call(self, method, params=None, timeout=60):
        """Sends a protocol command and returns its result; raises ProtocolError on an error."""
        with self.lock:
            self.next_id += 1
            ident = self.next_id
            done = threading.Event()
            self.replies[ident] = done
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        if not done.wait(timeout):
            raise ProtocolError(f"{method}: no answer in {timeout} s")
        with self.lock:
            reply = self.replies.pop(ident)
        if not isinstance(reply, dict):
            raise ProtocolError(f"{method}: the browser went away")
        if reply.get("type") == "error":
            raise ProtocolError(f"{method}: {reply.get('error')}: {reply.get('message')}")
        return reply.get("result", {})

    def open(self, url=None, width=1280, height=1000, scale=1):
        """A new tab in a fresh user context, its viewport width x height CSS pixels at `scale`
        device pixels each; navigates to `url` if given."""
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
        """The viewport's size in CSS pixels and the device pixel ratio, each left as it is
        where not given: a new ratio reaches the page as a browser zoom's does (devicePixelRatio
        and the resolution media queries change) without a change of the viewport's size."""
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

    def wait_for(self, expression, timeout=30, interval=0.05):
        """Waits until `expression` is truthy in the page; returns its value."""
        end = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError(f"not true within {timeout} s: {expression}")
            time.sleep(interval)

    def problems(self):
        """What the page reported as errors or warnings: its console's and uncaught
        exceptions."""
        found = []
        for _, method, params in self.log:
            if method == "log.entryAdded" and params.get("level") in ("error", "warn"):
                found.append(f"{params.get('type')} {params['level']}: {params.get('text')}")
        return found

    def screenshot(self, x=0, y=0, width=None, height=None):
        """A PNG of the page's area in CSS pixels, at the device's pixels."""
        params = {"origin": "viewport", "format": {"type": "image/png"}}
        if width is not None:
            params["clip"] = {"type": "box", "x": x, "y": y, "width": width, "height": height}
        return base64.b64decode(self.call("browsingContext.captureScreenshot", params)["data"])

    def _perform(self, *sources):
        self.call("input.performActions", {"actions": list(sources)})

    def click(self, x, y):
        self._perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                                   {"type": "pointerDown", "button": 0},
                                   {"type": "pointerUp", "button": 0}]})

    def key(self, name, shift=False):
        """Presses and releases a key as a keyboard does, with Shift held if asked."""
        key = self.KEYS[name]
        actions = [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        if shift:
            actions = ([{"type": "keyDown", "value": self.SHIFT}] + actions +
                       [{"type": "keyUp", "value": self.SHIFT}])
        self._perform({"type": "key", "id": "keyboard", "actions": actions})
