"""What every test of the browser build needs before it starts: the build, and a browser with a
client for its protocol to load it in (Chromium over DevTools, or Firefox over WebDriver BiDi).
Where one is missing the test is skipped (exit 77), saying which."""

import os
import sys


def skip(reason):
    print(f"SKIPPED: {reason}")
    sys.exit(77)


def require_browser_build(build, browser="chromium"):
    """The site folder of the browser build in `build`; skips the test where there is no such
    build, no websocket client or no such browser ("chromium" or "firefox")."""
    site = os.path.join(build, "site")
    if not os.path.isfile(os.path.join(site, "vebra.wasm")):
        skip(f"no browser build in {build} (scripts/web makes it)")
    try:
        import websocket  # noqa: F401  (both protocols' client)
    except ImportError as error:
        skip(f"{error} (scripts/setup --web installs python3-websocket)")
    if browser == "firefox":
        import firefox
        if not firefox.find_firefox():
            skip("no Firefox (scripts/setup --web installs firefox-esr)")
    else:
        import browser as chromium
        if not chromium.find_chromium():
            skip("no Chromium (scripts/setup --web installs it)")
    return site
