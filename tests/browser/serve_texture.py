#!/usr/bin/env python3
"""tarnhud serve's textures from the page, in headless Chromium: a PNG
dropped on the weapon icon replaces that texture in the weapon dictionary
(a size other than the default pack's said as a warning), the picture shows
it, and undo puts the dictionary back as it was.

usage: serve_texture.py TARNHUD GAMEFILES_DIR
Exit 0 passed, 1 failed, 77 skipped (no chromium outside CI)."""

import sys

from page_driver import run_tests, wait_for

WAIT = 15
WEAPONS = "tarn_hud_zarvel/weaps.txd"


def red_in_box(s, box):
    """Pixels of the shown picture inside `box` that are pure red."""
    return s.js(f"""(async () => {{
      const img = document.getElementById("picture");
      for (let i = 0; i < 300 && !(img.complete && img.naturalWidth); i++) await new Promise(r => setTimeout(r, 10));
      const c = document.createElement("canvas"); c.width = img.naturalWidth; c.height = img.naturalHeight;
      const g = c.getContext("2d"); g.drawImage(img, 0, 0);
      const [l, t, r, b] = {box}.map(Math.round);
      const d = g.getImageData(l, t, r - l, b - t).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 240 && d[i + 1] < 16 && d[i + 2] < 16) n++;
      return n;
    }})()""")


def a_png_dropped_on_the_weapon_icon_replaces_it(s):
    with open(s.path(WEAPONS), "rb") as f:
        before = f.read()
    icon = s.js("""fetch("/api/elements?" + window.tarnhud.view.query).then(r => r.json())
        .then(d => d.elements.find(e => e.name === "weapon icon"))""")
    if not icon:
        raise AssertionError("no weapon icon in the picture")
    if red_in_box(s, icon["box"]) > 0:
        raise AssertionError("the icon is red before the drop")
    generation = s.js("window.tarnhud.shown.generation")
    # A red 64 x 64 PNG, dropped on the icon's middle.
    s.js(f"""(async () => {{
      const c = document.createElement("canvas"); c.width = 64; c.height = 64;
      const g = c.getContext("2d"); g.fillStyle = "#ff0000"; g.fillRect(0, 0, 64, 64);
      const blob = await new Promise(r => c.toBlob(r, "image/png"));
      const img = document.getElementById("picture"), rect = img.getBoundingClientRect();
      const k = rect.width / window.tarnhud.view.width, box = {icon["box"]};
      const dt = new DataTransfer();
      dt.items.add(new File([blob], "red.png", {{type: "image/png"}}));
      const at = {{clientX: rect.left + (box[0] + box[2]) / 2 * k, clientY: rect.top + (box[1] + box[3]) / 2 * k}};
      img.dispatchEvent(new DragEvent("dragover", {{dataTransfer: dt, bubbles: true, cancelable: true, ...at}}));
      img.dispatchEvent(new DragEvent("drop", {{dataTransfer: dt, bubbles: true, cancelable: true, ...at}}));
    }})()""")
    wait_for("the texture replaced", lambda: s.js("window.tarnhud.textures || 0") > 0, WAIT)
    warning = s.js("window.tarnhud.textureWarning")
    if "128 x 128" not in warning or "64 x 64" not in warning:
        raise AssertionError(f"the size is not said: {warning!r}")
    with open(s.path(WEAPONS), "rb") as f:
        if f.read() == before:
            raise AssertionError("the weapon dictionary is unchanged")
    wait_for("the new picture", lambda: s.js("window.tarnhud.shown.generation") > generation, WAIT)
    wait_for("the red icon", lambda: red_in_box(s, icon["box"]) > 1000, WAIT)
    # One step of undo puts the dictionary back.
    s.js("document.getElementById('undo').click()")
    wait_for("the dictionary back", lambda: open(s.path(WEAPONS), "rb").read() == before, WAIT)


if __name__ == "__main__":
    sys.exit(run_tests([a_png_dropped_on_the_weapon_icon_replaces_it], sys.argv[1:]))
