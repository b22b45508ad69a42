"""What every test of the browser build needs before it starts: the build, and a Chromium with a
DevTools client to load it in. Where one is missing the test is skipped (exit 77), saying which."""

import os
import sys


def skip(reason):
    print(f"SKIPPED: {reason}")
    sys.exit(77)


def require_browser_build(build):
    """The site folder of the browser build in `build`; skips the test where there is no such
    build, no DevTools client or no Chromium."""
    site = os.path.join(build, "site")
    if not os.path.isfile(os.path.join(site, "vebra.wasm")):
        skip(f"no browser build in {build} (scripts/web makes it)")
    try:
        import browser
    except ImportError as error:
        skip(f"{error} (scripts/setup --web installs python3-websocket)")
    if not browser.find_chromium():
        skip("no Chromium (scripts/setup --web installs it)")
    return site
