#!/usr/bin/python3
"""The browser build once visited, in headless Chromium: installable (its web app manifest), and
with the network off, a second visit opens the lesson from what its service worker kept; a new
version of the site, served when the network is back, replaces the kept one.

    offline_test.py WEB_BUILD_DIR [unittest options]

Served on 127.0.0.1, which browsers count as secure, as they count HTTPS. Without a build or
Chromium, it says so and exits with 77 (skipped).
"""
import os
import shutil
import sys
import tempfile
import time
import unittest

BUILD = sys.argv.pop(1)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from browser_build import require_browser_build  # noqa: E402

SITE = require_browser_build(BUILD)
from browser import Browser  # noqa: E402
from servers import PythonHttpServer, free_port  # noqa: E402

NEXT_VERSION = '<meta name="vebra-test-version" content="next">'


def network(page, online):
    page.call("Network.emulateNetworkConditions", {
        "offline": not online, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def opens_the_lesson(page):
    page.wait_for("document.body.dataset.vebra == 'running'", timeout=60)
    page.wait_for("!!document.getElementById('lesson-title')", timeout=30)


def version(page):
    return page.evaluate("(m => m ? m.content : 'first')"
                         "(document.querySelector('meta[name=vebra-test-version]'))")


class Offline(unittest.TestCase):
    def test_installable_offline_once_visited_and_a_new_version_replaces_the_kept_one(self):
        with tempfile.TemporaryDirectory() as work:
            # The next version of the site: the same, with a mark in its page.
            following = os.path.join(work, "next")
            shutil.copytree(SITE, following, ignore=shutil.ignore_patterns("*.br", "*.gz"))
            index = os.path.join(following, "index.html")
            with open(index, encoding="utf-8") as f:
                page_text = f.read()
            with open(index, "w", encoding="utf-8") as f:
                f.write(page_text.replace("<head>", "<head>\n" + NEXT_VERSION, 1))

            port = free_port()
            with Browser() as browser:
                with PythonHttpServer(SITE, port=port) as server:
                    page = browser.open(server.url)
                    opens_the_lesson(page)
                    # Kept once the service worker has installed itself, the program included.
                    end = time.monotonic() + 60
                    while not page.evaluate("navigator.serviceWorker.ready.then(r => r.active &&"
                                            " caches.open('vebra')).then(c => c &&"
                                            " c.match('vebra.wasm')).then(r => !!r)",
                                            await_promise=True):
                        self.assertLess(time.monotonic(), end, "nothing kept within 60 s")
                        time.sleep(0.2)
                    # The test's fresh browser context counts as incognito, where nothing installs;
                    # the site itself must give no other reason.
                    errors = page.call("Page.getInstallabilityErrors")["installabilityErrors"]
                    self.assertEqual([e["errorId"] for e in errors if e["errorId"] != "in-incognito"],
                                     [])
                    self.assertEqual(page.call("Page.getAppManifest")["errors"], [])
                    self.assertEqual(page.problems(), [])
                    url = server.url

                # The server gone, the network off and the browser's own cache emptied: the second
                # visit opens the lesson from what the service worker kept.
                page.call("Network.clearBrowserCache")
                network(page, online=False)
                page.navigate(url)
                opens_the_lesson(page)
                self.assertEqual(version(page), "first")

                # The network back with the next version: the visit gets it, and keeps it.
                with PythonHttpServer(following, port=port):
                    network(page, online=True)
                    page.navigate(url)
                    opens_the_lesson(page)
                    self.assertEqual(version(page), "next")
                page.call("Network.clearBrowserCache")
                network(page, online=False)
                page.navigate(url)
                opens_the_lesson(page)
                self.assertEqual(version(page), "next", "the kept version was not replaced")
                page.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
