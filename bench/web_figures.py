#!/usr/bin/python3
"""Figures of the browser build in headless Chromium on loopback, served as scripts/web --serve
serves it (the precompressed copies where the browser accepts them):

    web_figures.py [--no-gpu] WEB_BUILD_DIR [VISITS]

--no-gpu measures in a Chromium with its GPU turned off and no WebGL (a school computer whose
graphics card is missing or blocklisted): the page's compositing in software.

- bytes a first visit transfers (a fresh browser context: nothing cached), as the network
  counts them, every file counted: with Brotli, as browsers ask for it, and with gzip alone (the
  browser told to accept gzip only, as a server without the Brotli copies answers); and the
  site's files uncompressed;
- first picture after navigation: from the navigation's start to the frame after the one in
  which the program has shown its window and filled the page's lesson section (median and spread
  of VISITS fresh visits, default 7), on loopback and at 20 Mbit/s with a 20 ms round trip
  (DevTools' network emulation);
- memory once the page runs: the wasm memory, and the private memory (resident, not shared) of
  the page's renderer process;
- CPU per step at 100 ms per step: the CPU time of Chromium's processes over 10 s of a run, less
  the same span at rest, per step, by process: the page's, the GPU process's and the browser's.
  The GPU process composites the page's picture (SwiftShader, on the CPU here), drawing that a
  graphics card does elsewhere. Beside it, the same figure of a bare page that recolours one small
  area every 100 ms: what any page whose picture changes ten times a second costs here, the floor
  under Vebra's figure.
"""
import os
import statistics
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from browser import Browser, Site  # noqa: E402

NO_GPU = "--no-gpu" in sys.argv[1:]
ARGUMENTS = [a for a in sys.argv[1:] if a != "--no-gpu"]
BUILD = ARGUMENTS[0]
VISITS = int(ARGUMENTS[1]) if len(ARGUMENTS) > 1 else 7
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
    process, which composites the pages' pictures) or "browser" (the rest)."""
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
    """CPU time (user and system) of process `root` and each of its descendants, in seconds: pid ->
    (kind of process (kind_of), seconds)."""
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
    times = {root: ("browser", (int(fields[11]) + int(fields[12])) / TICKS)}
    pending = [root]
    while pending:
        for pid, fields in children.get(pending.pop(), []):
            times[pid] = (kind_of(pid), (int(fields[11]) + int(fields[12])) / TICKS)
            pending.append(pid)
    return times


def spent(before, after):
    """CPU seconds by kind of process between two cpu_seconds(): of the processes alive at the end
    (a page closed before, whose renderer ends in between, takes nothing away)."""
    totals = {"page": 0.0, "gpu": 0.0, "browser": 0.0}
    for pid, (kind, seconds) in after.items():
        totals[kind] += seconds - before.get(pid, (kind, 0.0))[1]
    return totals


def cpu_per_step(browser, page, start):
    """CPU per step at 100 ms by kind of process, in ms: SPAN seconds of `page` running after the
    script `start` less SPAN seconds of it at rest before."""
    rest_start = cpu_seconds(browser.process.pid)
    time.sleep(SPAN)
    at_rest = spent(rest_start, cpu_seconds(browser.process.pid))
    page.evaluate(start)
    time.sleep(1)
    run_start = cpu_seconds(browser.process.pid)
    time.sleep(SPAN)
    running = spent(run_start, cpu_seconds(browser.process.pid))
    steps = SPAN / 0.1
    return {kind: (1000 * (running[kind] - at_rest[kind]) / steps, running[kind], at_rest[kind])
            for kind in running}


# The floor: a page that changes the colour of one 265x5 area in each frame of a step, as Vebra
# changes a wire, and draws nothing else.
BARE_PAGE = "data:text/html," + urllib.parse.quote(
    "<!doctype html><title>bare</title>"
    "<div id=area style='width:265px;height:5px;background:black'></div><script>"
    "window.start = () => { let step = 0; setInterval(() => requestAnimationFrame(() => {"
    "area.style.background = ++step % 2 ? 'white' : 'black'; }), 100); };</script>")


# A school's network as students share it: 20 Mbit/s each way, a 20 ms round trip.
SCHOOL_NETWORK = {"offline": False, "latency": 20, "downloadThroughput": 20e6 / 8,
                  "uploadThroughput": 20e6 / 8}


def first_visit(browser, site, network=None, encodings=None):
    def before(page):
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_PICTURE})
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": WASM_MEMORY})
        if network:
            page.call("Network.emulateNetworkConditions", network)
        if encodings:
            page.call("Network.setExtraHTTPHeaders",
                      {"headers": {"Accept-Encoding": ", ".join(encodings)}})
    page = browser.open(before=before)
    page.navigate(site.url)
    picture = page.wait_for("window.firstPicture", timeout=60)
    transferred = sum(params["encodedDataLength"] for _, method, params in page.log
                      if method == "Network.loadingFinished")
    return page, picture, transferred


def private_mib(pid):
    """The private memory of process `pid` (resident pages not shared), in MiB."""
    total = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                total += int(line.split()[1])
    return total / 1024


def renderers(root):
    """The page renderers among process `root`'s descendants."""
    found, pending = [], [root]
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    while pending:
        for pid in children.get(pending.pop(), []):
            if kind_of(pid) == "page":
                found.append(pid)
            pending.append(pid)
    return found


# In the page from its very start: the program's wasm memory, taken from its instance.
WASM_MEMORY = """
for (const name of ['instantiate', 'instantiateStreaming']) {
  const original = WebAssembly[name];
  WebAssembly[name] = function (...args) {
    return original.apply(this, args).then(result => {
      const exports = (result.instance || result).exports;
      for (const key in exports)
        if (exports[key] instanceof WebAssembly.Memory) window.wasmMemory = exports[key];
      return result;
    });
  };
}
"""


def wasm_memory_bytes(page):
    """The size of the page's WebAssembly memory."""
    return page.evaluate("window.wasmMemory.buffer.byteLength")


def visits(browser, site, label, **conditions):
    pictures, transfers = [], []
    for _ in range(VISITS):
        page, picture, transferred = first_visit(browser, site, **conditions)
        pictures.append(picture)
        transfers.append(transferred)
        page.close()
    print(f"first picture after navigation, {label}: median {statistics.median(pictures):.0f} ms, "
          f"min {min(pictures):.0f}, max {max(pictures):.0f} ({VISITS} fresh visits)")
    return statistics.median(transfers)


def main():
    shipped = ("index.html", "page.js", "page.css", "qtloader.js", "vebra.js", "vebra.wasm")
    plain = sum(os.path.getsize(os.path.join(SITE, f)) for f in shipped)
    with Site(SITE) as site, Browser(webgl=not NO_GPU) as browser:
        brotli = visits(browser, site, "loopback")
        visits(browser, site, "20 Mbit/s, 20 ms round trip", network=SCHOOL_NETWORK)
        page, _, gzip_only = first_visit(browser, site, encodings=["gzip"])
        page.close()
        print(f"bytes a first visit transfers: {brotli / 1e6:.2f} MB with Brotli, "
              f"{gzip_only / 1e6:.2f} MB with gzip alone (the page and program uncompressed: "
              f"{plain / 1e6:.2f} MB)")

        page, _, _ = first_visit(browser, site)
        time.sleep(2)
        print(f"memory: wasm memory {wasm_memory_bytes(page) / 1e6:.1f} MB, the renderer's "
              f"private memory {max(private_mib(p) for p in renderers(browser.process.pid)):.0f} MiB")
        # The fastest pace through the page's own slider, then Start.
        vebra = cpu_per_step(browser, page, """(() => {
          const pace = document.getElementById('lesson-pace');
          pace.value = 100;
          pace.dispatchEvent(new Event('input'));
          document.getElementById('lesson-start').click();
        })()""")
        page.close()
        page = browser.open(BARE_PAGE)
        time.sleep(2)  # its renderer started and the page drawn, as Vebra's above
        bare = cpu_per_step(browser, page, "window.start()")
        page.close()
    for kind, what in (("page", "the page (Vebra, Qt and the page's script)"),
                       ("gpu", "the GPU process (compositing, on the CPU here)"),
                       ("browser", "the browser process")):
        per_step, running, at_rest = vebra[kind]
        print(f"CPU per step at 100 ms, {what}: {per_step:.2f} ms "
              f"({running:.2f} s over {SPAN:.0f} s running, {at_rest:.2f} s at rest; "
              f"a bare page recolouring a 265x5 area each step: {bare[kind][0]:.2f} ms)")


if __name__ == "__main__":
    main()
