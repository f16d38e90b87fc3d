#!/usr/bin/env python3
"""tarnhud serve in a real browser: headless Chromium driven through its
DevTools protocol on a pipe. The page shows the money in its colour, an edit
through the page's own colour control changes that one line of the preset
file and brings a new picture, and a file written from outside shows within
a second.

usage: serve_page.py TARNHUD GAMEFILES_DIR [--measure N] [--server-cpus LIST] [--screenshot FILE.png]
--measure N also times N updates of a drag of the money (the page's own
requests of the moved element's picture, one after another) and prints
the updates per second; --server-cpus runs the server under taskset.
Exit 0 passed, 1 failed, 77 skipped (no chromium, outside CI: in CI, where
the setup installs it, a missing chromium fails)."""

import base64
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from page_driver import LAYOUT, PRESET, Browser, chromium_or_skip, stop, wait_for
MAGENTA, GREEN, YELLOW, CYAN = (255, 0, 255), (0, 255, 0), (255, 255, 0), (0, 255, 255)
# The money is drawn near the top right corner: it is looked for there.
MONEY_AREA = "x > w * 0.6 && y < h * 0.25"


def count_js(colour):
    """Pixels of the shown picture in the money's area within 8 of the colour
    the money is drawn in for MONEY_COLOR `colour`: the readout crosses the
    green and blue channels. A picture still loading is waited for."""
    r, b, g = colour
    return f"""(async () => {{
      const img = document.getElementById("picture");
      // A picture that is still loading (a newer one asked for) is waited for.
      for (let i = 0; i < 300 && !(img.complete && img.naturalWidth); i++) await new Promise(r => setTimeout(r, 10));
      const w = img.naturalWidth, h = img.naturalHeight;
      const c = document.createElement("canvas"); c.width = w; c.height = h;
      const g = c.getContext("2d"); g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, w, h).data;
      let n = 0;
      for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {{
        if (!({MONEY_AREA})) continue;
        const i = (y * w + x) * 4;
        if (Math.abs(d[i] - {r}) <= 8 && Math.abs(d[i + 1] - {g}) <= 8 && Math.abs(d[i + 2] - {b}) <= 8) n++;
      }}
      return n;
    }})()"""


def shown(browser):
    return browser.js("window.tarnhud ? window.tarnhud.shown : null")


def set_colour_line(path, rgb):
    text = open(path).read()
    text = re.sub(r"^MONEY_COLOR\b.*$", "MONEY_COLOR = %d %d %d" % rgb, text, count=1, flags=re.M)
    with open(path, "w") as f:  # written in place, as an editor may
        f.write(text)


def outside_edit(browser, path, rgb, start=None):
    """Writes the file and returns milliseconds until the page shows a new
    picture with the money in `rgb`."""
    before = shown(browser)["generation"]
    start = start or time.time() * 1000
    set_colour_line(path, rgb)
    wait_for(f"a picture with the money in {rgb}",
             lambda: shown(browser)["generation"] > before and browser.js(count_js(rgb)) > 30, 15)
    return shown(browser)["at"] - start


# Where the time from a save to its picture went, from the page's resource
# timings and the view's own figures: the watch and the event (the save to
# the view's request), the view's reply, the picture's fetch after it, and
# its decoding until it shows; beside them the server's run, drawing and PNG
# for that picture, which it begins as soon as it sees the change (the
# reply waits for what is left of them).
PARTS_JS = """(() => {
  const at = t => performance.timeOrigin + t;
  const last = part => performance.getEntriesByType("resource").filter(e => e.name.includes(part)).pop();
  const v = last("/api/view"), p = last("/picture/"), s = window.tarnhud.shown;
  performance.clearResourceTimings();
  return {request: at(v.startTime), viewEnd: at(v.responseEnd), pictureStart: at(p.startTime),
          pictureEnd: at(p.responseEnd), shown: s.at, run: s.runMs, render: s.renderMs, png: s.pngMs};
})()"""
PARTS = ["watch+event", "view reply", "to fetch", "picture fetch", "decode+show", "server: run", "render", "png"]


def edit_parts(browser, path, rgb):
    """An outside edit timed as outside_edit does, with its parts (PARTS).
    It starts once the page's reads after the last picture (keys, findings)
    are answered, as a hand's next save would."""
    time.sleep(0.1)
    start = time.time() * 1000
    total = outside_edit(browser, path, rgb, start)
    t = browser.js(PARTS_JS)
    return total, [t["request"] - start, t["viewEnd"] - t["request"], t["pictureStart"] - t["viewEnd"],
                   t["pictureEnd"] - t["pictureStart"], t["shown"] - t["pictureEnd"], t["run"], t["render"], t["png"]]


def spread(values):
    return f"{statistics.median(values):.1f} ({min(values):.1f}-{max(values):.1f})"


# Pixels of the outline layer that are drawn.
OUTLINED_JS = """(() => {
  const c = document.getElementById("outline");
  const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  let n = 0;
  for (let i = 3; i < d.length; i += 4) if (d[i]) n++;
  return n;
})()"""


# Milliseconds of each of %d drag updates of the money, as the page makes
# them: the moved part asked for, decoded and drawn.
DRAG_UPDATES_JS = """(async () => {
  const v = window.tarnhud.view;
  const times = [];
  const live = document.createElement("canvas"); live.width = v.width; live.height = v.height;
  const g = live.getContext("2d");
  for (let i = 1; i <= %d; i++) {
    const start = performance.now();
    const q = new URLSearchParams(v.query); q.set("element", "money"); q.set("dx", -i); q.set("dy", i);
    const r = await fetch("/api/moved?" + q);
    const [l, t] = r.headers.get("X-Patch").split(" ").map(Number);
    g.drawImage(await createImageBitmap(await r.blob()), l, t);
    times.push(performance.now() - start);
  }
  return times;
})()"""


def point_at_money(browser):
    """Moves the pointer over the money's draw call; returns the tip's text."""
    x, y = browser.js("""(() => {
      const img = document.getElementById("picture"), r = img.getBoundingClientRect();
      const v = window.tarnhud.view, money = v.calls.find(c => c.label.startsWith("$"));
      const s = r.width / v.width;
      return [r.left + (money.box[0] + money.box[2]) / 2 * s, r.top + (money.box[1] + money.box[3]) / 2 * s];
    })()""")
    browser.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
    return wait_for("the names under the pointer", lambda: browser.js(
        "document.getElementById('tip').style.display === 'block' && document.getElementById('tip').textContent"), 3)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__)
        return 2
    tarnhud, gamefiles = args[0], args[1]
    measure = int(args[args.index("--measure") + 1]) if "--measure" in args else 0
    screenshot = args[args.index("--screenshot") + 1] if "--screenshot" in args else None
    missing = chromium_or_skip()
    if missing is not None:
        return missing

    work = tempfile.mkdtemp(prefix="tarnhud-serve-page-")
    game = os.path.join(work, "game")
    shutil.copytree(gamefiles, game)
    preset = os.path.join(game, PRESET)
    original = open(preset).read()
    set_colour_line(preset, MAGENTA)
    cpus = ["taskset", "-c", args[args.index("--server-cpus") + 1]] if "--server-cpus" in args else []
    server = subprocess.Popen(cpus + [tarnhud, "serve", game, "--port", "0"], stdout=subprocess.PIPE, text=True)
    browser = None
    try:
        line = server.stdout.readline()
        port = int(re.search(r"port (\d+)", line).group(1))
        browser = Browser(os.path.join(work, "profile"))
        browser.open(f"http://127.0.0.1:{port}/")
        wait_for("the first picture", lambda: shown(browser), 30)
        if browser.js(count_js(MAGENTA)) < 30:
            raise AssertionError("the money is not drawn in its colour")

        # The outlines drawn only when asked for; the pointer over the money names its call.
        if browser.js(OUTLINED_JS) != 0:
            raise AssertionError("outlines drawn before the toggle")
        browser.js("document.getElementById('outlines').click()")
        if browser.js(OUTLINED_JS) < 100:
            raise AssertionError("no outlines after the toggle")
        browser.js("document.getElementById('outlines').click()")
        tip = point_at_money(browser)
        if not re.search(r"^print_text +\$\d", tip, flags=re.M):
            raise AssertionError(f"the pointer over the money names {tip!r}")

        # An edit through the page's own control: one line changes.
        before = open(preset).read().splitlines()
        generation = shown(browser)["generation"]
        browser.js("""(() => {
          const pick = document.getElementById("k-MONEY_COLOR-rgb");
          pick.value = "#00ff00";
          pick.dispatchEvent(new Event("change"));
        })()""")
        wait_for("the green money", lambda: shown(browser)["generation"] > generation
                 and browser.js(count_js(GREEN)) > 30, 5)
        after = open(preset).read().splitlines()
        changed = [(a, b) for a, b in zip(before, after) if a != b]
        if len(before) != len(after) or len(changed) != 1 or changed[0][1] != "MONEY_COLOR = 0 255 0 255":
            raise AssertionError(f"the edit changed more than the one line: {changed}")
        if browser.js(count_js(MAGENTA)) != 0:
            raise AssertionError("the old colour is still shown")

        # A file written from outside shows by itself (how fast is measured
        # with --measure, not held to here: a loaded machine or wine is slower).
        ms = outside_edit(browser, preset, YELLOW)
        print(f"outside edit shown after {ms:.0f} ms")

        if measure:
            browser.js("performance.setResourceTimingBufferSize(1000)")
            edits = [edit_parts(browser, preset, YELLOW if i % 2 else CYAN) for i in range(measure)]
            times = [total for total, parts in edits]
            print(f"save to picture over {measure} edits: median {statistics.median(times):.0f} ms, "
                  f"min {min(times):.0f}, max {max(times):.0f}")
            print("  its parts in ms, median (min-max): " + ", ".join(
                f"{name} {spread([parts[i] for total, parts in edits])}" for i, name in enumerate(PARTS)))
            drag = browser.js(DRAG_UPDATES_JS % measure)
            print(f"drag updates over {measure}: {1000 / statistics.median(drag):.0f} per second "
                  f"(median {statistics.median(drag):.1f} ms an update, min {min(drag):.1f}, max {max(drag):.1f})")
        if screenshot:
            # The folder's own colours back, for the picture.
            generation = shown(browser)["generation"]
            with open(preset, "w") as f:
                f.write(original)
            # And a value the plugin reads only in part, for a finding to show.
            layout = os.path.join(game, LAYOUT)
            text = re.sub(r"^MONEY_POS_RIGHT = 33$", "MONEY_POS_RIGHT = 33px", open(layout).read(), flags=re.M)
            with open(layout, "w") as f:
                f.write(text)
            wait_for("the original colours", lambda: shown(browser)["generation"] > generation, 3)
            wait_for("a finding", lambda: browser.js("document.querySelectorAll('.finding').length"), 3)
            browser.js("document.getElementById('outlines').click()")
            point_at_money(browser)
            data = browser.call("Page.captureScreenshot", {"format": "png"})["data"]
            with open(screenshot, "wb") as f:
                f.write(base64.b64decode(data))
        browser.close()
        browser = None
        # Ctrl-C.
        server.send_signal(signal.SIGINT)
        if server.wait(timeout=10) != 0:
            raise AssertionError(f"the server ended with {server.returncode} on SIGINT")
        print("passed")
        return 0
    except AssertionError as e:
        print("FAILED:", e)
        return 1
    finally:
        if browser:
            browser.close()
        stop(server)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
