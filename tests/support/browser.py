"""Headless Chromium driven over the DevTools protocol, and the browser build's site served on
127.0.0.1, for the browser tests and the browser figures.

    with Site(folder) as site, Browser() as browser:
        page = browser.open(site.url)          # a fresh browser context: no cache, no storage
        page.evaluate("document.title")

Chromium is the one named by VEBRA_CHROMIUM, else the first of chromium, chromium-browser,
google-chrome on PATH.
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

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE_SITE = os.path.join(HERE, "..", "..", "scripts", "lib", "serve-site")


def find_chromium():
    """The Chromium to drive, or None."""
    named = os.environ.get("VEBRA_CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.access(named, os.X_OK) else None)
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    return None


def pixels(png):
    """The RGB pixels of a PNG, by ImageMagick: (width, height, bytes)."""
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        f.write(png)
        f.flush()
        size = subprocess.run(["identify", "-format", "%w %h", f.name], check=True,
                              capture_output=True, text=True).stdout.split()
        data = subprocess.run(["convert", f.name, "-depth", "8", "rgb:-"], check=True,
                              capture_output=True).stdout
    return int(size[0]), int(size[1]), data


def pixel(image, x, y):
    """The (r, g, b) of one pixel of what pixels() returned."""
    width, _, data = image
    i = 3 * (y * width + x)
    return tuple(data[i:i + 3])


class Site:
    """The folder served over HTTP on 127.0.0.1 by scripts/lib/serve-site, on a free port."""

    def __init__(self, folder):
        self.folder = folder
        self.process = None
        self.url = None

    def __enter__(self):
        self.process = subprocess.Popen(["/usr/bin/python3", SERVE_SITE, "--quiet", self.folder,
                                         "0"], stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.match(r"port (\d+)", line)
        if not match:
            self.process.kill()
            raise RuntimeError(f"serve-site did not start: {line!r}")
        self.url = f"http://127.0.0.1:{match.group(1)}/"
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


class ProtocolError(RuntimeError):
    pass


class Connection:
    """One websocket to a browser's remote protocol: each command sent with an id and its answer
    handed back to its caller, each event (a message without an id) to _event(); and the
    browser's process and profile, ended and removed by _end()."""

    process = None
    profile = None

    def _launch(self, command, announcement, failure):
        """Starts the browser and returns the address its standard error announces (the group
        of the pattern `announcement`); raises RuntimeError saying `failure` where it announces
        none within a minute. Its standard error is drained from then on, so that the browser
        never blocks writing to it."""
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        end = time.monotonic() + 60
        while time.monotonic() < end:
            line = self.process.stderr.readline()
            if not line:
                break
            match = re.search(announcement, line)
            if match:
                threading.Thread(target=self.process.stderr.read, daemon=True).start()
                return match.group(1)
        self.process.kill()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
        raise RuntimeError(failure)

    def _connect(self, address):
        self.next_id = 0
        self.lock = threading.Lock()
        self.replies = {}
        self.socket = websocket.create_connection(address, suppress_origin=True, timeout=None)
        threading.Thread(target=self._read, daemon=True).start()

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
            if "id" in message:
                with self.lock:
                    waiter = self.replies.get(message["id"])
                    self.replies[message["id"]] = message
                if isinstance(waiter, threading.Event):
                    waiter.set()
            else:
                self._event(message)

    def _event(self, message):
        raise NotImplementedError

    def _send(self, message, timeout):
        """Sends a command (a message without its id) and returns the browser's answer."""
        with self.lock:
            self.next_id += 1
            ident = self.next_id
            done = threading.Event()
            self.replies[ident] = done
        self.socket.send(json.dumps({"id": ident, **message}))
        if not done.wait(timeout):
            raise ProtocolError(f"{message['method']}: no answer in {timeout} s")
        with self.lock:
            reply = self.replies.pop(ident)
        if not isinstance(reply, dict):
            raise ProtocolError(f"{message['method']}: the browser went away")
        return reply

    def _end(self, close_command):
        """Asks the browser to close, ends it if it does not, and removes its profile."""
        try:
            self.call(close_command, timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Browser(Connection):
    """One Chromium with a fresh profile, ended on exit: headless, or else in a window on the X
    server named by DISPLAY; with WebGL drawn on the CPU where there is no GPU, or else
    (webgl=False) with the GPU turned off and no WebGL, as a browser whose graphics card is
    missing or blocklisted."""

    def __init__(self, chromium=None, extra_flags=(), headless=True, webgl=True):
        self.chromium = chromium or find_chromium()
        self.headless = headless
        self.webgl = webgl
        if not self.chromium:
            raise RuntimeError("no Chromium found (install chromium or set VEBRA_CHROMIUM)")
        self.extra_flags = list(extra_flags)
        self.listeners = {}  # session id -> list of events, for Page objects

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="vebra-chromium-")
        flags = [
            "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
            # Nothing in the background: no update checks, sync, or QUIC probes.
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--disable-quic", "--no-default-browser-check",
            # Timers of a page the browser thinks hidden are not slowed down.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--window-size=1280,1000", "--hide-scrollbars", "--mute-audio",
        ]
        if self.webgl:
            # WebGL on the CPU, as a machine without a GPU needs.
            flags += ["--enable-unsafe-swiftshader", "--use-angle=swiftshader"]
        else:
            # No GPU, nor SwiftShader's WebGL in its place (headless Chromium falls back to it).
            flags += ["--disable-gpu", "--disable-software-rasterizer"]
        if self.headless:
            flags.append("--headless=new")
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        address = self._launch([self.chromium, *flags, *self.extra_flags, "about:blank"],
                               r"DevTools listening on (ws://\S+)",
                               "Chromium did not open its DevTools endpoint")
        self._connect(address)
        return self

    def __exit__(self, *exc):
        self._end("Browser.close")

    def _event(self, message):
        session = message.get("sessionId")
        with self.lock:
            sink = self.listeners.get(session)
        if sink is not None:
            sink.append((time.monotonic(), message["method"], message.get("params", {})))

    def call(self, method, params=None, session=None, timeout=60):
        """Sends a protocol command and returns its result; raises ProtocolError on an error."""
        message = {"method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        reply = self._send(message, timeout)
        if "error" in reply:
            raise ProtocolError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def open(self, url=None, width=1280, height=1000, scale=1, language=None, before=None):
        """A new page in a fresh browser context, sized and scaled as given, in `language`
        (as navigator.language and Accept-Language) if given; `before(page)` runs before the
        navigation. Navigates to `url` if given."""
        context = self.call("Target.createBrowserContext")["browserContextId"]
        target = self.call("Target.createTarget",
                           {"url": "about:blank", "browserContextId": context})["targetId"]
        session = self.call("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, context, target, session)
        with self.lock:
            self.listeners[session] = page.log
        for domain in ("Page", "Runtime", "Log", "Network"):
            page.call(f"{domain}.enable")
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})
        if language:
            agent = page.evaluate("navigator.userAgent")
            page.call("Emulation.setUserAgentOverride",
                      {"userAgent": agent, "acceptLanguage": language})
            page.call("Emulation.setLocaleOverride", {"locale": language.split(",")[0]})
        if before:
            before(page)
        if url:
            page.navigate(url)
        return page


def touch_screen(page):
    """Makes the page's screen a touch screen, as a phone's: a coarse pointer and touch points
    (Browser.open's `before`)."""
    page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


class Page:
    """One page (tab) of the browser, with what it logged."""

    def __init__(self, browser, context, target, session):
        self.browser = browser
        self.context = context
        self.target = target
        self.session = session
        self.log = []  # (time, method, params) of every event the page sent
        self.navigated_at = None

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, self.session, timeout)

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})
        self.browser.call("Target.disposeBrowserContext", {"browserContextId": self.context})

    def navigate(self, url):
        self.navigated_at = time.monotonic()
        self.call("Page.navigate", {"url": url})
        self.wait_for("document.readyState == 'complete'", timeout=60)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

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

    def unanswered_requests(self):
        """The URLs of the page's requests that have neither finished loading nor failed."""
        sent, settled = {}, set()
        for _, method, params in list(self.log):
            if method == "Network.requestWillBeSent":
                sent[params["requestId"]] = params["request"]["url"]
            elif method in ("Network.loadingFinished", "Network.loadingFailed"):
                settled.add(params["requestId"])
        return [url for ident, url in sent.items() if ident not in settled]

    def problems(self):
        """What the page reported as errors or warnings: console messages, uncaught exceptions,
        failed loads and browser log entries."""
        found = []
        for _, method, params in self.log:
            if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "warning",
                                                                           "assert"):
                text = " ".join(str(a.get("value", a.get("description", "")))
                                for a in params["args"])
                found.append(f"console.{params['type']}: {text}")
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append("exception: " + details.get("exception", {}).get(
                    "description", details.get("text", "")))
            elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
                entry = params["entry"]
                found.append(f"log {entry['level']}: {entry['text']} {entry.get('url', '')}")
            elif method == "Network.loadingFailed" and not params.get("canceled"):
                found.append(f"load failed: {params.get('errorText')}")
        return found

    def screenshot(self, x=0, y=0, width=None, height=None, scale=1):
        """A PNG of the page's area in CSS pixels, at `scale` device pixels per CSS pixel."""
        params = {"format": "png", "captureBeyondViewport": False}
        if width is not None:
            params["clip"] = {"x": x, "y": y, "width": width, "height": height, "scale": scale}
        return base64.b64decode(self.call("Page.captureScreenshot", params)["data"])

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": "left" if kind != "mouseMoved"
                                                   else "none", "clickCount": 1})

    def tap(self, x, y):
        """A finger's tap at x, y (CSS pixels), on a page opened with touch_screen."""
        self.call("Input.dispatchTouchEvent", {"type": "touchStart",
                                               "touchPoints": [{"x": x, "y": y}]})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    KEYS = {
        "Tab": (9, "Tab"), "Space": (32, " "), "Enter": (13, "\r"), "Home": (36, None),
        "End": (35, None), "PageUp": (33, None), "PageDown": (34, None),
        "ArrowLeft": (37, None), "ArrowRight": (39, None), "ArrowUp": (38, None),
        "ArrowDown": (40, None), "n": (78, "n"),
    }
    # The DOM's name of each key's place on the keyboard, where it is not the key's own name.
    CODES = {"Space": "Space", "n": "KeyN"}

    SHIFT = 8  # the protocol's modifier bit for Shift

    def key(self, name, shift=False):
        """Presses and releases a key as a keyboard does, with Shift held if asked."""
        code, text = self.KEYS[name]
        key = " " if name == "Space" else name
        dom_code = self.CODES.get(name, name)
        modifiers = self.SHIFT if shift else 0
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": dom_code,
                "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code,
                "modifiers": modifiers}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": dom_code,
                                             "windowsVirtualKeyCode": code,
                                             "nativeVirtualKeyCode": code,
                                             "modifiers": modifiers})

    def ax_tree(self):
        """The page's accessibility tree as the browser gives it to a screen reader."""
        return self.call("Accessibility.getFullAXTree")["nodes"]
