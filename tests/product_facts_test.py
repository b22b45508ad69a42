"""The product's facts in the files that cannot read them from the build: each agrees with the
one place CMakeLists.txt defines it.

  product_facts_test.py SOURCE_DIR NAME=VALUE...

with NAME, VERSION, VENDOR, CONTACT, COPYRIGHT_YEAR, FACES_PACKAGE and PLUGIN_PACKAGES (the Debian
packages of Qt's platform plugins, separated by commas). The Debian copyright file and changelog,
the AppStream metainfo's release, and the package lists of scripts/setup: building and running
installs the faces' package and the X11 platform's, the tests' group the Wayland platform's.
"""
import re
import sys
import unittest
from pathlib import Path

SOURCE = Path()
FACTS = {}


def setup_group(name):
    """The packages of one array of scripts/setup, comments left out."""
    text = (SOURCE / "scripts/setup").read_text()
    match = re.search(rf"^{name}=\((.*?)^\)", text, re.S | re.M)
    if not match:
        raise AssertionError(f"scripts/setup has no group {name}")
    words = []
    for line in match.group(1).splitlines():
        words += line.split("#", 1)[0].split()
    return words


class ProductFacts(unittest.TestCase):
    def test_debian_copyright_names_the_vendor_and_the_year(self):
        text = (SOURCE / "packaging/copyright").read_text()
        self.assertIn(f"Upstream-Name: {FACTS['NAME']}\n", text)
        self.assertIn(f"Upstream-Contact: {FACTS['CONTACT']}\n", text)
        self.assertIn(f"Copyright: {FACTS['COPYRIGHT_YEAR']} {FACTS['VENDOR']}\n", text)
        # Every copyright line of the file, the licence's own too, names the same holder.
        for line in re.findall(r"Copyright:? .*", text):
            self.assertIn(f"{FACTS['COPYRIGHT_YEAR']} {FACTS['VENDOR']}", line)

    def test_changelog_and_metainfo_carry_the_version(self):
        changelog = (SOURCE / "packaging/changelog").read_text().splitlines()
        self.assertEqual(changelog[0].split()[1], f"({FACTS['VERSION']})")
        maintainer = [line for line in changelog if line.startswith(" -- ")]
        self.assertTrue(maintainer)
        for line in maintainer:
            self.assertTrue(line.startswith(f" -- {FACTS['CONTACT']}  "), line)
        metainfo = (SOURCE / "packaging/org.vebra.Vebra.metainfo.xml").read_text()
        releases = re.findall(r'<release version="([^"]*)"', metainfo)
        self.assertTrue(releases)
        self.assertEqual(releases[0], FACTS["VERSION"], "the newest release comes first")

    def test_setup_installs_the_packages_the_program_names(self):
        build_and_run = setup_group("build_and_run")
        self.assertIn(FACTS["FACES_PACKAGE"], build_and_run, "the faces, to build and to run")
        testing = setup_group("testing")
        named = set(FACTS["PLUGIN_PACKAGES"].split(","))
        # The X11 platform to run; the Wayland platform for the tests under weston.
        self.assertIn("qt6-qpa-plugins", named)
        self.assertIn("qt6-qpa-plugins", build_and_run)
        self.assertIn("qt6-wayland", named)
        self.assertIn("qt6-wayland", testing)


if __name__ == "__main__":
    SOURCE = Path(sys.argv[1])
    for argument in sys.argv[2:]:
        name, _, value = argument.partition("=")
        FACTS[name] = value
    missing = {"NAME", "VERSION", "VENDOR", "CONTACT", "COPYRIGHT_YEAR", "FACES_PACKAGE",
               "PLUGIN_PACKAGES"} - FACTS.keys()
    if missing:
        sys.exit(f"product_facts_test: give {', '.join(sorted(missing))}")
    unittest.main(argv=sys.argv[:1], verbosity=2)
