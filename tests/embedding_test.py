#!/usr/bin/python3
"""The browser build embedded in another page with the documentation's iframe snippet
(packaging/web/hosting/embed.html), from the same origin and from another, in headless Chromium;
and the language fixed in the link (?lang=).

    embedding_test.py WEB_BUILD_DIR SOURCE_DIR [unittest options]

Without a build or Chromium, it says so and exits with 77 (skipped).
"""
import os
import sys
import time
import unittest

BUILD = sys.argv.pop(1)
SOURCE = sys.argv.pop(1)
SNIPPET = os.path.join(SOURCE, "packaging", "web", "hosting", "embed.html")
TEACHERS_PAGE = os.path.join(SOURCE, "docs", "teachers.md")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from browser_build import require_browser_build  # noqa: E402

SITE = require_browser_build(BUILD)
from browser import Browser, pixel, pixels  # noqa: E402
from servers import PythonHttpServer  # noqa: E402

WIDTH, HEIGHT = 917, 626
SNIPPET_URL = "https://school.example/courses/vebra/"
START = (776 + 16 + 40, 24 + 184 + 12)
READY = (640, 50)
BLACK, YELLOW, GREY = (0, 0, 0), (255, 255, 0), (128, 128, 128)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def host_page(src):
    """A course page holding the snippet, pointed at `src`, below a heading and a paragraph."""
    snippet = read(SNIPPET).replace(SNIPPET_URL, src)
    return ("<!doctype html><html><head><meta charset='utf-8'><title>Course</title></head>"
            "<body style='margin: 8px'><h1>Lesson 4</h1><p>The handshake:</p>\n"
            f"{snippet}</body></html>")


def frame_evaluator(page, timeout=30):
    """A function that evaluates an expression in the page's one frame: in its own session where
    the frame is from another site (a process of its own), else in an isolated world of it."""
    end = time.monotonic() + timeout
    while True:
        for _, method, params in page.log:
            if method == "Target.attachedToTarget" and params["targetInfo"]["type"] == "iframe":
                session = params["sessionId"]
                return lambda e: page.browser.call(
                    "Runtime.evaluate", {"expression": e, "returnByValue": True, "awaitPromise": True},
                    session)["result"].get("value")
        children = page.call("Page.getFrameTree")["frameTree"].get("childFrames", [])
        if children:
            frame = children[0]["frame"]["id"]
            context = page.call("Page.createIsolatedWorld",
                                {"frameId": frame})["executionContextId"]
            return lambda e: page.call("Runtime.evaluate", {
                "expression": e, "returnByValue": True, "awaitPromise": True,
                "contextId": context})["result"].get(
                    "value")
        if time.monotonic() > end:
            raise AssertionError("no frame in the page")
        time.sleep(0.1)


def wait(condition, what, timeout=60):
    end = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > end:
            raise AssertionError(f"not within {timeout} s: {what}")
        time.sleep(0.05)


def attach_to_frames(page):
    page.call("Target.setAutoAttach",
              {"autoAttach": True, "waitForDebuggerOnStart": False, "flatten": True})


class Embedded(unittest.TestCase):
    def test_the_teachers_page_gives_the_snippet_as_it_is(self):
        self.assertTrue(read(SNIPPET) in read(TEACHERS_PAGE), "not in docs/teachers.md as it is")

    def test_a_frame_of_the_windows_size_shows_the_whole_window_and_no_scrollbar(self):
        with PythonHttpServer(SITE, files={"same.html": host_page("/courses/vebra/")}) as server:
            # The course page on another origin: another host name for the same server.
            with open(os.path.join(server.root, "other.html"), "w", encoding="utf-8") as f:
                f.write(host_page(f"http://127.0.0.1:{server.port}/courses/vebra/"))
            cases = {"same origin": f"http://127.0.0.1:{server.port}/same.html",
                     "another origin": f"http://localhost:{server.port}/other.html"}
            with Browser() as browser:
                for case, url in cases.items():
                    with self.subTest(case):
                        page = browser.open(url, before=attach_to_frames)
                        try:
                            self.check_frame(page)
                        finally:
                            page.close()

    def check_frame(self, page):
        frame = frame_evaluator(page)
        wait(lambda: frame("document.body && document.body.dataset.vebra") == "running",
             "Vebra running in the frame")
        self.assertEqual(frame("[innerWidth, innerHeight]"), [WIDTH, HEIGHT])
        # Nothing to scroll: the page in the frame is exactly the window.
        self.assertEqual(frame("[document.documentElement.scrollWidth, "
                               "document.documentElement.scrollHeight]"), [WIDTH, HEIGHT])
        x, y = page.evaluate("(r => [r.x, r.y])(document.querySelector('iframe')"
                             ".getBoundingClientRect())")

        def seen(point):
            return pixel(pixels(page.screenshot(x, y, WIDTH, HEIGHT)), *point)

        wait(lambda: seen(READY) == BLACK, "the window drawn in the frame", 30)
        # Its corners: the window's own, the page's grey below the slider.
        self.assertEqual(seen((WIDTH - 2, HEIGHT - 2)), GREY)
        self.assertEqual(seen((2, HEIGHT - 2)), GREY)
        page.click(x + START[0], y + START[1])
        wait(lambda: seen(READY) == YELLOW, "Start lit the Ready wire", 15)
        # The licences are one Tab away for the keyboard, shown once it is there.
        self.assertEqual(frame("(a => a && a.getAttribute('href'))"
                               "(document.getElementById('licenses'))"), "licenses.html")
        self.assertEqual(frame("(a => { a.focus(); return document.activeElement == a && "
                               "a.getBoundingClientRect().height > 1; })"
                               "(document.getElementById('licenses'))"), True)
        self.assertEqual(frame("fetch('licenses.html').then(r => r.status)"), 200)


class LanguageInTheLink(unittest.TestCase):
    def test_lang_in_the_link_fixes_the_page_and_the_programs_language(self):
        cases = [
            # (browser's language, the link's ?lang=, page's lang, licences, lesson's heading)
            (None, "ru", "ru", "Лицензии", "Урок для программ экранного доступа"),
            ("ru-RU,ru", "en", "en", "Licences", "The lesson, for screen readers"),
            ("ru-RU,ru", None, "ru", "Лицензии", "Урок для программ экранного доступа"),
        ]
        with PythonHttpServer(SITE) as server, Browser() as browser:
            for language, lang, page_lang, licences, heading in cases:
                with self.subTest(browser=language, lang=lang):
                    url = server.url + (f"?lang={lang}" if lang else "")
                    page = browser.open(url, language=language)
                    try:
                        page.wait_for("document.body.dataset.vebra == 'running'", timeout=60)
                        page.wait_for("!!document.getElementById('lesson-title')", timeout=30)
                        self.assertEqual(page.evaluate("document.documentElement.lang"),
                                         page_lang)
                        self.assertEqual(page.evaluate(
                            "document.getElementById('licenses').textContent"), licences)
                        self.assertEqual(page.evaluate(
                            "document.getElementById('lesson-title').textContent"), heading)
                        self.assertEqual(page.problems(), [])
                    finally:
                        page.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
