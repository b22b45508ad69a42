"""What the tests of the browser build know of Vebra's page, whichever browser shows it: where
the window's controls and watched wires are, the window's picture and pixels, the page's record of
its lesson section, and its section's controls worked as a screen reader does. A page is
browser.py's (Chromium) or firefox.py's (Firefox): each evaluates script and takes screenshots of
an area in CSS pixels at the device's pixels.
"""
import time

from browser import pixel, pixels

WIDTH, HEIGHT = 917, 626
# Window coordinates: Start and Stop (Button1 and Button2, 81x25 at 16,184 and 16,224 of Panel3 at
# 776,24), and a pixel in the middle of each wire watched, 265 pixels long from x 512.
START = (776 + 16 + 40, 24 + 184 + 12)
STOP = (776 + 16 + 40, 24 + 224 + 12)
# The slider (TrackBar1, 561x45 at 96,584), near its slow end.
SLIDER = (96 + 40, 584 + 12)
WIRES = {"Ready": (640, 50), "KB": (640, 116), "STB(b)": (640, 210), "ACK(b)": (640, 178)}
YELLOW, BLACK = (255, 255, 0), (0, 0, 0)
FOCUS = "document.activeElement.id"


def open_vebra(browser, site, **options):
    """A page with Vebra started in it and its first picture drawn."""
    page = browser.open(site.url, **options)
    page.wait_for("document.body.dataset.vebra == 'running'", timeout=60)
    end = time.monotonic() + 30
    while window_pixel(window_picture(page), *WIRES["Ready"]) != BLACK:
        if time.monotonic() > end:
            raise AssertionError("the window was not drawn within 30 s of the program's start")
        time.sleep(0.03)
    return page


def window_picture(page):
    """The window's area of the page (the canvas's box), in the device's pixels."""
    x, y, width, height = page.evaluate("(r => [r.x, r.y, r.width, r.height])(document"
                                        ".getElementById('screen').getBoundingClientRect())")
    return pixels(page.screenshot(x, y, width, height))


def window_pixel(picture, x, y):
    """The pixel of the window's picture under the centre of the window's CSS pixel (x, y).
    (A screenshot of a box a fraction of a device pixel wide may be a pixel narrower than the
    box: Firefox leaves the fraction out.)"""
    ratio = picture[1] / HEIGHT if picture[0] < picture[1] * WIDTH / HEIGHT else picture[0] / WIDTH
    return pixel(picture, int(ratio * (x + 0.5)), int(ratio * (y + 0.5)))


def lit_wires(page):
    """The watched wires drawn yellow now (each black or yellow; anything else fails)."""
    picture = window_picture(page)
    lit = set()
    for name, point in WIRES.items():
        colour = window_pixel(picture, *point)
        if colour not in (BLACK, YELLOW):
            raise AssertionError(f"{name} is drawn {colour}, neither black nor yellow")
        if colour == YELLOW:
            lit.add(name)
    return lit


def wait_for_wires(page, condition, timeout):
    """Polls the picture until condition(lit wires) holds; returns the wires lit then."""
    end = time.monotonic() + timeout
    while True:
        lit = lit_wires(page)
        if condition(lit):
            return lit
        if time.monotonic() > end:
            raise AssertionError(f"the wires lit stayed {sorted(lit)} for {timeout} s")
        time.sleep(0.03)

def canvas_state(page):
    """The canvas's box in CSS pixels (x, y, width, height) and its drawing buffer's size."""
    return page.evaluate("(c => { const r = c.getBoundingClientRect(); "
                         "return [[r.x, r.y, r.width, r.height], [c.width, c.height]]; })"
                         "(document.getElementById('screen'))")


def fitted_scale(width, height):
    """The scale the page shows the window at in a viewport of width x height CSS pixels."""
    return min(1, width / WIDTH, height / HEIGHT)


def device_pixels(length):
    """A length in device pixels as the canvas's buffer has it: rounded half up, as Qt rounds."""
    return int(length + 0.5)


def black_share(picture):
    """The share of the picture's pixels that are pure black (of every fifth pixel)."""
    data = picture[2]
    sampled = range(0, len(data) - 2, 3 * 5)
    return sum(1 for i in sampled if data[i:i + 3] == b"\0\0\0") / len(sampled)

# What the page records, in its own clock, of its lesson section: each signal's change of state
# and each announcement.
RECORDER = """(() => {
  window.recorded = [];
  new MutationObserver(changes => {
    for (const change of changes) {
      if (change.type == 'childList' && change.target.id == 'lesson-announcements')
        for (const line of change.addedNodes) recorded.push(['said', line.textContent]);
      if (change.type == 'attributes')
        recorded.push(['lit', change.target.dataset.signal, change.target.dataset.lit == 'true']);
    }
  }).observe(document.getElementById('lesson'),
             {subtree: true, childList: true, attributes: true, attributeFilter: ['data-lit']});
  return true;
})()"""

def press(page, element_id):
    """Activates a control of the lesson's section, as a screen reader does."""
    page.evaluate(f"document.getElementById('{element_id}').click()")


def set_pace(page, milliseconds):
    """Moves the section's slider, as a screen reader's arrow keys do, to a value."""
    page.evaluate("(s => { s.value = %d; s.dispatchEvent(new Event('input')); })"
                  "(document.getElementById('lesson-pace'))" % milliseconds)


def difference(a, b):
    """(pixels that differ, largest difference in levels, pixels black in one picture only) of
    two pictures of the same size. Wires are solid black at rest and have no rims: a wire drawn
    in one and not the other, or a block left black, shows as pixels black in one only."""
    if a[:2] != b[:2]:
        raise AssertionError(f"the pictures are {a[:2]} and {b[:2]} pixels")
    differing = largest = black_in_one = 0
    row = 3 * a[0]
    for start in range(0, len(a[2]), row):
        if a[2][start:start + row] == b[2][start:start + row]:
            continue  # most rows are equal: compared whole, they cost little
        for i in range(start, start + row, 3):
            p, q = a[2][i:i + 3], b[2][i:i + 3]
            if p != q:
                differing += 1
                largest = max(largest, max(abs(x - y) for x, y in zip(p, q)))
                if p == b"\0\0\0" or q == b"\0\0\0":
                    black_in_one += 1
    return differing, largest, black_in_one


RUN_STATE = "document.getElementById('lesson-run').textContent"
LESSON_CONTROLS = ("lesson-start", "lesson-stop", "lesson-pace")


def box_of(page, element_id):
    """An element's box in CSS pixels: [x, y, width, height]."""
    return page.evaluate(f"(r => [r.x, r.y, r.width, r.height])"
                         f"(document.getElementById('{element_id}').getBoundingClientRect())")


def check_phone_layout(test, page, width, height):
    """On a touch screen of width x height CSS pixels: the whole window in sight, fitted, and the
    lesson's controls beside or below it, each at a finger's size (48 CSS pixels at least each
    way) and in sight with it."""
    test.assertTrue(page.evaluate("matchMedia('(pointer: coarse)').matches"))
    scale = fitted_scale(width, height)
    window = canvas_state(page)[0]
    test.assertEqual(window[:2], [0, 0])
    test.assertAlmostEqual(window[2], WIDTH * scale, delta=0.02)
    test.assertAlmostEqual(window[3], HEIGHT * scale, delta=0.02)
    for control in LESSON_CONTROLS:
        x, y, w, h = box_of(page, control)
        test.assertGreaterEqual(min(w, h), 48, control)
        test.assertGreaterEqual(x, 0, control)
        test.assertGreaterEqual(y, 0, control)
        test.assertLessEqual(x + w, width, control)
        test.assertLessEqual(y + h, height, control)
        beside = x >= window[0] + window[2]
        below = y >= window[1] + window[3]
        test.assertTrue(beside or below, f"{control} at {x},{y} lies over the window")
    # Nothing to scroll sideways to (what lies below, the licences' link, may be scrolled to).
    test.assertLessEqual(page.evaluate("document.documentElement.scrollWidth"), width)


def tap_through_runs(test, page):
    """Taps as a phone's user does: the window's own Start; the slider near its fast end, which
    sets the pace there; the lesson's Stop, which ends the run at the end of its pass; the
    lesson's Start, then the window's own Stop."""
    scale = canvas_state(page)[0][2] / WIDTH
    page.tap(START[0] * scale, START[1] * scale)
    test.assertEqual(wait_for_wires(page, bool, timeout=15), {"Ready"})
    x, y, w, h = box_of(page, "lesson-pace")
    page.tap(x + 2, y + h / 2)
    page.wait_for("document.getElementById('lesson-pace').value <= 200", timeout=5)
    x, y, w, h = box_of(page, "lesson-stop")
    page.tap(x + w / 2, y + h / 2)
    page.wait_for(f"{RUN_STATE} == 'Stopped'", timeout=15)
    x, y, w, h = box_of(page, "lesson-start")
    page.tap(x + w / 2, y + h / 2)
    page.wait_for(f"{RUN_STATE} == 'Running'", timeout=5)
    page.tap(STOP[0] * scale, STOP[1] * scale)
    page.wait_for(f"{RUN_STATE} == 'Stopped'", timeout=15)
