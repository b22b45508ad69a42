#!/usr/bin/python3
"""The browser build's own scripts, read without a browser build:

    page_scripts_test.py WEB_PACKAGING_DIR TRANSLATION_SOURCE [unittest options]

Every .js file of the web packaging parses as JavaScript (node --check; skipped, exit 77, where
there is no node), and every text page.js shows (each qsTranslate("Page", ...)) has a finished
translation in the translation source, from which the build gives the page its Russian.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

PACKAGING = sys.argv.pop(1)
TRANSLATIONS = sys.argv.pop(1)
NODE = shutil.which("node") or shutil.which("nodejs")

# One text the script translates: qsTranslate("Page", "..." + "..."), its literals joined.
TRANSLATED = re.compile(r'qsTranslate\(\s*"Page"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*\+?\s*)+)\)')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def page_texts(script):
    """The texts `script` translates, in the order written."""
    return ["".join(LITERAL.findall(m.group(1))).encode().decode("unicode_escape").encode(
        "latin-1").decode() for m in TRANSLATED.finditer(script)]


def translations(source, context):
    """{source text: translation} of one context of a Qt translation source; None for a
    translation left unfinished."""
    found = {}
    for element in ElementTree.parse(source).getroot().iter("context"):
        if element.findtext("name") != context:
            continue
        for message in element.iter("message"):
            translation = message.find("translation")
            finished = translation.get("type") not in ("unfinished", "obsolete", "vanished")
            found[message.findtext("source")] = translation.text if finished else None
    return found


class PageScripts(unittest.TestCase):
    def test_each_script_parses(self):
        if not NODE:
            self.skipTest("no node (scripts/setup installs nodejs)")
        scripts = sorted(glob.glob(os.path.join(PACKAGING, "*.js")))
        self.assertIn("page.js", [os.path.basename(s) for s in scripts])
        for script in scripts:
            with self.subTest(os.path.basename(script)):
                checked = subprocess.run([NODE, "--check", script], capture_output=True,
                                         text=True)
                self.assertEqual(checked.returncode, 0, checked.stderr)

    def test_every_text_of_the_page_is_translated(self):
        with open(os.path.join(PACKAGING, "page.js"), encoding="utf-8") as f:
            texts = page_texts(f.read())
        # The messages a page can show: loading, the refusals (a file, no WebAssembly), the
        # failure and the end, and the page's own words.
        self.assertGreaterEqual(len(texts), 8, texts)
        russian = translations(TRANSLATIONS, "Page")
        for text in texts:
            with self.subTest(text[:40]):
                self.assertTrue(text in russian, "not in the translation source (run lupdate)")
                self.assertTrue(russian[text], "its translation is unfinished")


if __name__ == "__main__":
    result = unittest.main(verbosity=2, exit=False).result
    if result.wasSuccessful() and result.skipped and len(result.skipped) == result.testsRun:
        print("SKIPPED: " + result.skipped[0][1])
        sys.exit(77)
    sys.exit(0 if result.wasSuccessful() else 1)
