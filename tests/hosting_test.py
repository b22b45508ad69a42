#!/usr/bin/python3
"""The browser build's site hosted as a teacher hosts it: on Debian's nginx and Apache with the
hosting recipes of packaging/web/hosting/ exactly as they are, under /courses/vebra/, and on
servers that know nothing of it (python3 -m http.server; a server that sends .wasm as
application/octet-stream). Each is started on 127.0.0.1 with a private configuration and port.

    hosting_test.py WEB_BUILD_DIR SOURCE_DIR [unittest options]

Checked as a browser gets it: every file's type and encoding for each Accept-Encoding a browser
sends, Vary, the bytes of a first visit in headless Chromium over plain HTTP (gzip only, as on a
school's server) and over loopback (Brotli too), and the page running there. Without a build,
Chromium or the servers, it says so and exits with 77 (skipped).
"""
import glob
import gzip
import os
import sys
import time
import unittest
import urllib.request
import zipfile

BUILD = sys.argv.pop(1)
SOURCE = sys.argv.pop(1)
RECIPES = os.path.join(SOURCE, "packaging", "web", "hosting")
TEACHERS_PAGE = os.path.join(SOURCE, "docs", "teachers.md")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from browser_build import require_browser_build, skip  # noqa: E402

SITE = require_browser_build(BUILD)
from browser import Browser, pixel, pixels  # noqa: E402
from servers import Apache, Nginx, OctetStream, PythonHttpServer  # noqa: E402

for server in (Nginx, Apache):
    reason = server(SITE).missing()
    if reason:
        skip(reason)

RECIPE = {Nginx: os.path.join(RECIPES, "nginx.conf"), Apache: os.path.join(RECIPES, "apache.conf")}
# What a teacher's server counts as small enough for a first visit over plain HTTP.
FIRST_VISIT_LIMIT = 5_000_000
# The types a browser must get, by the file's extension.
TYPES = {".html": ("text/html",), ".js": ("text/javascript", "application/javascript"),
         ".css": ("text/css",), ".wasm": ("application/wasm",), ".svg": ("image/svg+xml",),
         ".png": ("image/png",), ".txt": ("text/plain",),
         ".webmanifest": ("application/manifest+json",)}
# What Chromium sends: Brotli only to secure contexts (HTTPS, localhost, 127.0.0.1).
ACCEPTED = {"nothing": None, "plain HTTP": "gzip, deflate", "secure context": "gzip, deflate, br"}
# A host name that is not loopback to the browser, though it resolves to it.
SCHOOL_HOST = "school.example"


def site_files():
    """Every file of the site, without the precompressed copies, relative to it."""
    found = []
    for folder, _, names in os.walk(SITE):
        for name in names:
            if not name.endswith((".br", ".gz")):
                found.append(os.path.relpath(os.path.join(folder, name), SITE))
    return sorted(found)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fetch(url, accept_encoding):
    request = urllib.request.Request(
        url, headers={"Accept-Encoding": accept_encoding} if accept_encoding else {})
    with urllib.request.urlopen(request, timeout=30) as answer:
        return answer.headers, answer.read()


class Recipes(unittest.TestCase):
    """Each file as nginx and Apache send it with the recipes: its type, the copy the browser
    asked for as it is, with its Content-Encoding, and Vary: Accept-Encoding."""

    def test_the_teachers_page_gives_each_recipe_as_it_is(self):
        with open(TEACHERS_PAGE, encoding="utf-8") as f:
            page = f.read()
        for recipe in RECIPE.values():
            with open(recipe, encoding="utf-8") as f:
                self.assertTrue(f.read() in page, f"{recipe}: not in docs/teachers.md as it is")

    def test_every_file_goes_out_with_its_type_and_the_encoding_asked_for(self):
        for server_class in (Nginx, Apache):
            with server_class(SITE, RECIPE[server_class]) as server:
                for name in [""] + site_files():
                    plain_name = name or "index.html"  # the folder itself: its index.html
                    plain = read(os.path.join(SITE, plain_name))
                    copies = {e: os.path.join(SITE, plain_name + s)
                              for e, s in (("br", ".br"), ("gzip", ".gz"))
                              if os.path.exists(os.path.join(SITE, plain_name + s))}
                    for asked, accept in ACCEPTED.items():
                        with self.subTest(server=server_class.name, file=name or "/",
                                          asked=asked):
                            headers, body = fetch(server.url + name, accept)
                            kind = headers.get("Content-Type", "").split(";")[0]
                            self.assertIn(kind, TYPES[os.path.splitext(plain_name)[1]])
                            offered = accept.split(", ") if accept else []
                            wanted = next((e for e in ("br", "gzip")
                                           if e in offered and e in copies), None)
                            encoding = headers.get("Content-Encoding")
                            if wanted:
                                self.assertEqual(encoding, wanted)
                                self.assertEqual(body, read(copies[wanted]), "not the copy")
                            elif encoding == "gzip" and "gzip" in offered:
                                # The server's own compression, where no copy is kept.
                                self.assertEqual(gzip.decompress(body), plain)
                            else:
                                self.assertIsNone(encoding)
                                self.assertEqual(body, plain)
                            if copies:
                                vary = ",".join(headers.get_all("Vary") or [])
                                self.assertIn("accept-encoding", vary.lower())


class Zips(unittest.TestCase):
    """The zip for web servers holds the site as vebra/; the one for course platforms the same
    files without the precompressed copies."""

    def test_the_course_platforms_zip_is_the_site_without_the_copies(self):
        servers = glob.glob(os.path.join(BUILD, "vebra-*-web.zip"))
        platforms = glob.glob(os.path.join(BUILD, "vebra-*-web-course-platform.zip"))
        self.assertEqual((len(servers), len(platforms)), (1, 1), "one zip of each")
        site = {os.path.join("vebra", name) for name in site_files()}
        copies = {os.path.join("vebra", os.path.relpath(path, SITE))
                  for suffix in ("br", "gz")
                  for path in glob.glob(os.path.join(SITE, "**", "*." + suffix), recursive=True)}
        self.assertTrue(copies)
        for zip_path, expected in ((servers[0], site | copies), (platforms[0], site)):
            with self.subTest(os.path.basename(zip_path)), zipfile.ZipFile(zip_path) as packed:
                files = {n for n in packed.namelist() if not n.endswith("/")}
                self.assertEqual(files, expected)
                for name in files:
                    self.assertEqual(packed.read(name),
                                     read(os.path.join(SITE, os.path.relpath(name, "vebra"))),
                                     name)


def runs(page, timeout=60):
    """Waits for Vebra to have started in the page and drawn its window; then Start lights the
    Ready wire."""
    page.wait_for("document.body.dataset.vebra == 'running'", timeout=timeout)

    def ready_wire():
        x, y = page.evaluate("(r => [r.x, r.y])(document.getElementById('screen')"
                             ".getBoundingClientRect())")
        return pixel(pixels(page.screenshot(x, y, 917, 626)), 640, 50)

    end = time.monotonic() + 30
    while ready_wire() != (0, 0, 0):
        if time.monotonic() > end:
            raise AssertionError("the window was not drawn within 30 s of the program's start")
        time.sleep(0.05)
    page.click(776 + 16 + 40, 24 + 184 + 12)  # Start
    end = time.monotonic() + 15
    while ready_wire() != (255, 255, 0):
        if time.monotonic() > end:
            raise AssertionError("Start did not light the Ready wire within 15 s")
        time.sleep(0.05)


def first_visit(page):
    """What the page's first visit fetched: the bytes on the wire in all, and per URL the
    Accept-Encoding sent with its request and the response's type and encoding."""
    requests, total = {}, 0
    for _, method, params in page.log:
        if method == "Network.requestWillBeSentExtraInfo":
            headers = {k.lower(): v for k, v in params["headers"].items()}
            requests.setdefault(params["requestId"], {})["accepted"] = headers.get(
                "accept-encoding")
        elif method == "Network.responseReceived":
            response = params["response"]
            headers = {k.lower(): v for k, v in response["headers"].items()}
            requests.setdefault(params["requestId"], {}).update(
                url=response["url"], type=response["mimeType"],
                encoding=headers.get("content-encoding"))
        elif method == "Network.loadingFinished":
            total += params["encodedDataLength"]
    return total, {r["url"]: r for r in requests.values() if "url" in r}


class FirstVisit(unittest.TestCase):
    """A first visit in headless Chromium through each recipe, from a school's plain-HTTP host
    name (the browser offers gzip only) and from loopback (Brotli too)."""

    def test_a_first_visit_runs_and_stays_small_through_each_recipe(self):
        flags = [f"--host-resolver-rules=MAP {SCHOOL_HOST} 127.0.0.1"]
        with Browser(extra_flags=flags) as browser:
            for server_class in (Nginx, Apache):
                with server_class(SITE, RECIPE[server_class]) as server:
                    for host, encoding in ((SCHOOL_HOST, "gzip"), ("127.0.0.1", "br")):
                        with self.subTest(server=server_class.name, host=host):
                            url = server.url.replace("127.0.0.1", host)
                            page = browser.open(url)
                            try:
                                runs(page)
                                total, fetched = first_visit(page)
                                print(f"{server_class.name}, {host}: a first visit transfers "
                                      f"{total / 1e6:.2f} MB", file=sys.stderr)
                                wasm = fetched[url + "vebra.wasm"]
                                self.assertEqual(wasm["type"], "application/wasm")
                                self.assertEqual(wasm["encoding"], encoding)
                                if encoding == "gzip":
                                    self.assertNotIn("br", wasm["accepted"])
                                    self.assertLess(total, FIRST_VISIT_LIMIT)
                                self.assertEqual(page.problems(), [])
                            finally:
                                page.close()


class ServersThatKnowNothingOfIt(unittest.TestCase):
    """Without any recipe: python3 -m http.server in the folder above the site, and a server that
    sends vebra.wasm as application/octet-stream (the page compiles it from its bytes then)."""

    def test_the_page_runs(self):
        with Browser() as browser:
            for server_class in (PythonHttpServer, OctetStream):
                with self.subTest(server=server_class.name), server_class(SITE) as server:
                    page = browser.open(server.url)
                    try:
                        runs(page)
                        _, fetched = first_visit(page)
                        wasm = fetched[server.url + "vebra.wasm"]
                        self.assertIsNone(wasm["encoding"])
                        if server_class is PythonHttpServer:
                            self.assertEqual(wasm["type"], "application/wasm")
                            self.assertEqual(page.problems(), [])
                        else:
                            self.assertEqual(wasm["type"], "application/octet-stream")
                    finally:
                        page.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
