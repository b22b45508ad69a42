#!/usr/bin/python3
"""Figures of the browser build in headless Chromium on loopback, served as scripts/web --serve
serves it (the precompressed copies where the browser accepts them):

    web_figures.py WEB_BUILD_DIR [VISITS]

- bytes a first visit transfers (a fresh browser context: nothing cached), as the network
  counts them, and the site's files uncompressed;
- first picture after navigation: from the navigation's start to the frame after the one in
  which the program has shown its window and filled the page's lesson section (median and spread
  of VISITS fresh visits, default 9);
- CPU per step at 100 ms per step: the CPU time of Chromium's processes over 10 s of a run, less
  the same span at rest, per step, by process: the page's, the GPU process's and the browser's.
  WebGL runs on the CPU here (SwiftShader), so the GPU process's figure is drawing that a
  graphics card does elsewhere.
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from browser import Browser, Site  # noqa: E402

BUILD = sys.argv[1]
VISITS = int(sys.argv[2]) if len(sys.argv) > 2 else 9
SITE = os.path.join(BUILD, "site")
TICKS = os.sysconf("SC_CLK_TCK")
SPAN = 10.0

# In the page from its very start: the time of the frame after the lesson section is filled.
FIRST_PICTURE = """
new MutationObserver((changes, observer) => {
  const lesson = document.getElementById('lesson');
  if (!lesson || lesson.hidden) return;
  observer.disconnect();
  requestAnimationFrame(() => requestAnimationFrame(t => { window.firstPicture = t; }));
}).observe(document, {subtree: true, childList: true, attributes: true});
"""


def kind_of(pid):
    """What a Chromium process does, from its command line: "page" (a renderer), "gpu" (the GPU
    process, which draws WebGL) or "browser" (the rest)."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            command = f.read()
    except OSError:
        return "browser"
    if b"--renderer-client-id" in command:
        return "page"
    if b"--gpu-preferences" in command:
        return "gpu"
    return "browser"


def cpu_seconds(root):
    """CPU time (user and system) of process `root` and all its descendants, in seconds, by the
    kind of process (kind_of)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(entry), fields))
    with open(f"/proc/{root}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    totals = {"page": 0.0, "gpu": 0.0, "browser": (int(fields[11]) + int(fields[12])) / TICKS}
    pending = [root]
    while pending:
        for pid, fields in children.get(pending.pop(), []):
            totals[kind_of(pid)] += (int(fields[11]) + int(fields[12])) / TICKS
            pending.append(pid)
    return totals


def spent(before, after):
    return {kind: after[kind] - before[kind] for kind in after}


def first_visit(browser, site):
    page = browser.open(before=lambda p: p.call("Page.addScriptToEvaluateOnNewDocument",
                                                {"source": FIRST_PICTURE}))
    page.navigate(site.url)
    picture = page.wait_for("window.firstPicture", timeout=60)
    transferred = sum(params["encodedDataLength"] for _, method, params in page.log
                      if method == "Network.loadingFinished")
    return page, picture, transferred


def main():
    shipped = ("index.html", "page.js", "page.css", "qtloader.js", "vebra.js", "vebra.wasm")
    plain = sum(os.path.getsize(os.path.join(SITE, f)) for f in shipped)
    with Site(SITE) as site, Browser() as browser:
        pictures, transfers = [], []
        for _ in range(VISITS):
            page, picture, transferred = first_visit(browser, site)
            pictures.append(picture)
            transfers.append(transferred)
            page.close()
        print(f"bytes a first visit transfers: {statistics.median(transfers) / 1e6:.2f} MB "
              f"(the page and program uncompressed: {plain / 1e6:.2f} MB)")
        print(f"first picture after navigation: median {statistics.median(pictures):.0f} ms, "
              f"min {min(pictures):.0f}, max {max(pictures):.0f} ({VISITS} fresh visits)")

        page, _, _ = first_visit(browser, site)
        time.sleep(2)
        rest_start = cpu_seconds(browser.process.pid)
        time.sleep(SPAN)
        at_rest = spent(rest_start, cpu_seconds(browser.process.pid))
        # The fastest pace through the page's own slider, then Start.
        page.evaluate("""(() => {
          const pace = document.getElementById('lesson-pace');
          pace.value = 100;
          pace.dispatchEvent(new Event('input'));
          document.getElementById('lesson-start').click();
        })()""")
        time.sleep(1)
        run_start = cpu_seconds(browser.process.pid)
        time.sleep(SPAN)
        running = spent(run_start, cpu_seconds(browser.process.pid))
        page.close()
        steps = SPAN / 0.1
        for kind, what in (("page", "the page (Vebra, Qt and the page's script)"),
                           ("gpu", "the GPU process (WebGL, on the CPU here)"),
                           ("browser", "the browser process")):
            print(f"CPU per step at 100 ms, {what}: "
                  f"{1000 * (running[kind] - at_rest[kind]) / steps:.2f} ms "
                  f"({running[kind]:.2f} s over {SPAN:.0f} s running, {at_rest[kind]:.2f} s at rest)")


if __name__ == "__main__":
    main()
