#!/usr/bin/env python3
"""tarnhud serve's picture as an editor, in headless Chromium: a click
selects an element (outlined, its keys shown); a drag moves it, the picture
following without the file written, the file written once on release with
the element's own keys in their own units, and the element drawn where it
was dropped, at 1920 x 1080, 1280 x 720 and 2560 x 1080; the arrow keys
nudge it; the wheel scales it, and so does the handle on its outline
(written once, on release, one step of undo). An element no key moves (a
sprite told by its textures, the text box and the big message told by
their texts) is selected with its keys and says why it stays where it is.

usage: serve_select.py TARNHUD GAMEFILES_DIR
Exit 0 passed, 1 failed, 77 skipped (no chromium outside CI)."""

import re
import sys

from page_driver import LAYOUT, run_tests, wait_for

WAIT = 10


def value(text, key):
    m = re.search(r"^" + key + r"\s*=\s*(\S+)", text, flags=re.M)
    return float(m.group(1)) if m else None


def changed_lines(before, after):
    a, b = before.splitlines(), after.splitlines()
    if len(a) != len(b):
        return None
    return {x.split("=")[0].strip() for x, y in zip(a, b) if x != y}


def set_screen(s, w, h):
    """The picture on a w x h screen: one of the offered ones, or custom."""
    views = s.js("window.tarnhud.views")
    s.js(f"""(() => {{
      const sel = document.getElementById("screen");
      const offered = [...sel.options].some(o => o.value === "{w}x{h}");
      if (!offered) {{
        document.getElementById("cw").value = {w}; document.getElementById("ch").value = {h};
      }}
      sel.value = offered ? "{w}x{h}" : "custom";
      sel.dispatchEvent(new Event("change"));
    }})()""")
    wait_for(f"the {w} x {h} picture", lambda: s.js("window.tarnhud.views") > views and
             s.js("[window.tarnhud.view.width, window.tarnhud.view.height]") == [w, h], WAIT)


def elements(s):
    return {e["name"]: e for e in s.js("""fetch("/api/elements?" + window.tarnhud.view.query)
        .then(r => r.json()).then(d => d.elements)""")}


def scale(s):
    """Picture pixels per page pixel, and the picture's place on the page."""
    return s.js("""(() => {
      const r = document.getElementById("picture").getBoundingClientRect();
      return [window.tarnhud.view.width / r.width, r.left, r.top];
    })()""")


def on_page(s, point):
    k, left, top = scale(s)
    return left + point[0] / k, top + point[1] / k


def centre(box):
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


def press(s, kind, x, y):
    s.browser.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                "buttons": 1 if kind != "mouseReleased" else 0, "clickCount": 1})


def marked(s):
    """The keys the panel marks as the selection's."""
    return s.js("[...document.querySelectorAll('#keys tr.selected')].map(r => r.dataset.key)")


def outlined(s):
    """The pixels of the selection's outline drawn."""
    return s.js("""(() => {
      const c = document.getElementById("outline"), d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i + 3] && d[i] === 0xff && d[i + 1] === 0xd4) n++;
      return n;
    })()""")


def click_selects_an_element(s):
    e = elements(s)["money"]
    x, y = on_page(s, centre(e["box"]))
    s.browser.click(x, y)
    wait_for("the money selected", lambda: s.js("window.tarnhud.selection.name") == "money", WAIT)
    box = s.js("document.getElementById('selection').textContent")
    if "MONEY_POS_RIGHT" not in box or "MONEY_POS_TOP" not in box or "Money readout: distance" not in box:
        raise AssertionError(f"the selection shows {box!r}")
    if sorted(marked(s)) != ["HUD_SCALE", "MONEY_POS_RIGHT", "MONEY_POS_TOP"]:
        raise AssertionError(f"the panel marks {marked(s)}")
    if outlined(s) < 50:
        raise AssertionError("the selected element is not outlined")
    # A click on nothing selects nothing.
    s.browser.click(*on_page(s, (5, 5)))
    wait_for("nothing selected", lambda: s.js("window.tarnhud.selection.name") == "", WAIT)


def drag(s, name, across, down, by):
    """Drags element `name` by `by` page pixels; checks the file is written
    once, on release, with its keys moved in their own units, and the element
    drawn where it was dropped."""
    before = s.read(LAYOUT)
    found = elements(s)[name]
    k = scale(s)[0]
    start = on_page(s, centre(found["box"]))
    end = start[0] + by[0], start[1] + by[1]
    s.browser.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": start[0], "y": start[1]})
    press(s, "mousePressed", *start)
    wait_for(f"{name} selected", lambda: s.js("window.tarnhud.selection.name") == name, WAIT)
    updates = s.js("window.tarnhud.dragUpdates || 0")
    for i in range(1, 11):
        press(s, "mouseMoved", start[0] + by[0] * i / 10, start[1] + by[1] * i / 10)
    wait_for("the picture following", lambda: s.js("window.tarnhud.dragUpdates || 0") > updates, WAIT)
    if s.read(LAYOUT) != before:
        raise AssertionError("the file was written during the drag")
    generation = s.js("window.tarnhud.shown.generation")
    moves = s.js("window.tarnhud.moves || 0")
    press(s, "mouseReleased", *end)
    wait_for("the drop written", lambda: s.js("window.tarnhud.moves || 0") > moves, WAIT)
    wait_for("the new picture", lambda: s.js("window.tarnhud.shown.generation") > generation, WAIT)
    after = s.read(LAYOUT)
    if changed_lines(before, after) != {across[0], down[0]}:
        raise AssertionError(f"the drop changed {changed_lines(before, after)}")
    w, h = s.js("[window.tarnhud.view.width, window.tarnhud.view.height]")
    dx, dy = by[0] * k, by[1] * k
    for (key, per_pixel), pixels in ((across, dx), (down, dy)):
        want = value(before, key) + pixels * per_pixel(w, h)
        got = value(after, key)
        if abs(got - want) > abs(per_pixel(w, h)) * 1.5 + 0.01:
            raise AssertionError(f"{key} = {got} on {w} x {h}; {want:.2f} expected")
    moved = elements(s)[name]["box"]
    for i, d in enumerate((dx, dy, dx, dy)):
        if abs(moved[i] - (found["box"][i] + d)) > 3:
            raise AssertionError(f"{name} drawn at {moved}, dropped at {[b + e for b, e in zip(found['box'], (dx, dy, dx, dy))]}")
    return before


# Units per picture pixel, right and down, as each key reads them.
def right_virtual(w, h): return -480 / h
def down_virtual(w, h): return 448 / h
def up_virtual(w, h): return -448 / h
def right_lines(w, h): return -1080 / min(w, h)
def down_lines(w, h): return 1080 / min(w, h)


def drag_writes_once_on_release_where_dropped(s):
    for w, h in ((1920, 1080), (1280, 720), (2560, 1080)):
        if (w, h) != (1920, 1080):
            set_screen(s, w, h)
        before = drag(s, "money", ("MONEY_POS_RIGHT", right_virtual), ("MONEY_POS_TOP", down_virtual), (-60, 40))
        drag(s, "wanted stars", ("WANTED_POS_RIGHT", right_lines), ("WANTED_POS_TOP", down_lines), (-50, 30))
        drag(s, "zone name", ("ZONE_RIGHT", right_virtual), ("ZONE_BOTTOM", up_virtual), (-80, -50))
        # Each drop is one step of undo.
        for _ in range(3):
            undos = s.js("window.tarnhud.undos || 0")
            s.js("document.getElementById('undo').click()")
            wait_for("undo", lambda: s.js("window.tarnhud.undos || 0") > undos, WAIT)
        wait_for("the file as before", lambda: s.read(LAYOUT) == before, WAIT)
        s.js("window.tarnhud.selection.name = ''")


def arrows_nudge_and_the_wheel_scales(s):
    e = elements(s)["money"]
    x, y = on_page(s, centre(e["box"]))
    s.browser.click(x, y)
    wait_for("the money selected", lambda: s.js("window.tarnhud.selection.name") == "money", WAIT)
    before = s.read(LAYOUT)
    s.browser.key("ArrowLeft", 37)
    wait_for("a nudge left", lambda: value(s.read(LAYOUT), "MONEY_POS_RIGHT") == value(before, "MONEY_POS_RIGHT") + 1, WAIT)
    s.browser.call("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "ArrowDown", "code": "ArrowDown",
                                              "windowsVirtualKeyCode": 40, "modifiers": 8})
    wait_for("ten steps down", lambda: value(s.read(LAYOUT), "MONEY_POS_TOP") == value(before, "MONEY_POS_TOP") + 10, WAIT)
    scale_before = s.read(LAYOUT)
    s.browser.call("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": -100})
    wait_for("the scale written", lambda: changed_lines(scale_before, s.read(LAYOUT)) == {"HUD_SCALE"}, WAIT)
    first = re.search(r"^HUD_SCALE\s*=\s*(\S+)", s.read(LAYOUT), flags=re.M).group(1)
    if abs(float(first) - 0.44 * 1.05) > 0.0011:
        raise AssertionError(f"HUD_SCALE's first number is {first} after one notch")


def page_elements(s):
    """The elements as the page found them on the picture shown."""
    s.browser.click(*on_page(s, (5, 5)))
    wait_for("the elements asked for", lambda: s.js("""window.tarnhud.selection.query ===
        window.tarnhud.view.query + "#" + window.tarnhud.view.generation"""), WAIT)
    return {e["name"]: e for e in s.js("window.tarnhud.selection.elements")}


def elements_no_key_moves_are_selected_and_say_why(s):
    radar = page_elements(s)["radar"]
    if not radar.get("fixed"):
        raise AssertionError(f"the radar is taken as movable: {radar}")
    before = s.read(LAYOUT)
    start = on_page(s, centre(radar["box"]))
    s.browser.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": start[0], "y": start[1]})
    press(s, "mousePressed", *start)
    for i in range(1, 6):
        press(s, "mouseMoved", start[0] + 20 * i, start[1] - 10 * i)
    press(s, "mouseReleased", start[0] + 100, start[1] - 50)
    wait_for("the radar selected", lambda: s.js("window.tarnhud.selection.name") == "radar", WAIT)
    box = s.js("document.getElementById('selection').textContent")
    for want in ("cannot be dragged: the game places it", "RADAR_TYPE", "Radar frame style",
                 "RADAR_HEALTH_COLOR", "Health half-ring colour"):
        if want not in box:
            raise AssertionError(f"the radar's selection lacks {want!r}: {box!r}")
    if "radar cannot be dragged" not in s.js("document.getElementById('notice').textContent"):
        raise AssertionError("dragging the radar does not say why it stays")
    if s.read(LAYOUT) != before or s.js("window.tarnhud.moves || 0"):
        raise AssertionError("dragging the radar wrote the file")
    # The phone, with its clock: scaled by the clock's text scale.
    s.js("""(() => { const sel = document.getElementById("scenario");
      sel.value = "overlays_phone"; sel.dispatchEvent(new Event("change")); })()""")
    wait_for("the phone's scenario", lambda: "overlays_phone" in s.js("window.tarnhud.view.query"), WAIT)
    wait_for("its picture", lambda: s.js("window.tarnhud.shown && window.tarnhud.view.calls.some(c => c.label === 'phone')"), WAIT)
    phone = page_elements(s)["phone clock"]
    labels = [s.js(f"window.tarnhud.view.calls[{i}].label") for i in phone["calls"]]
    if "phone" not in labels or not any(":" in label for label in labels):
        raise AssertionError(f"the phone clock holds {labels}")
    x, y = on_page(s, centre(phone["box"]))
    s.browser.click(x, y)
    wait_for("the phone clock selected", lambda: s.js("window.tarnhud.selection.name") == "phone clock", WAIT)
    if "scale: CLOCK_SCALE" not in s.js("document.getElementById('selection').textContent"):
        raise AssertionError("the phone clock's scale key is not shown")
    s.browser.call("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": -100})
    wait_for("the clock's scale written", lambda: changed_lines(before, s.read(LAYOUT)) == {"CLOCK_SCALE"}, WAIT)


def choose_scenario(s, name, label):
    """The picture of scenario `name`, once it draws a call labelled `label`."""
    s.js(f"""(() => {{ const sel = document.getElementById("scenario");
      sel.value = "{name}"; sel.dispatchEvent(new Event("change")); }})()""")
    wait_for(f"the scenario {name}", lambda: name in s.js("window.tarnhud.view.query"), WAIT)
    wait_for("its picture", lambda: s.js(f"window.tarnhud.shown && window.tarnhud.view.calls.some(c => c.label === {label!r})"), WAIT)


def texts_no_key_moves_are_selected_and_say_why(s):
    """The text box (on the demo's first picture) and the big message: a
    click selects each, outlined, its keys shown and marked, the reason it
    is not dragged said; the wheel and the handle scale them."""
    cases = (
        # name, scenario (None: the demo as it opens), its text, the reason, keys shown, the scale key
        ("text box", None, "Hold R to flip through the radio stations.", "cannot be dragged: the game places it",
         ("TEXT_BOX_TEXT_SCALE", "Text box text scale", "TEXT_BOX_WIDTH"), "TEXT_BOX_TEXT_SCALE"),
        ("big message", "messages_big_message", "MISSION PASSED", "cannot be dragged: the plugin centres it",
         ("BIGTEXT_SCALE", "BIGMESSAGE_COLOR", "Big message colour"), "BIGTEXT_SCALE"),
    )
    for name, scenario, text, why, keys, scale_key in cases:
        if scenario:
            choose_scenario(s, scenario, text)
        found = page_elements(s)[name]
        labels = [s.js(f"window.tarnhud.view.calls[{i}].label") for i in found["calls"]]
        if not found.get("fixed") or labels != [text]:
            raise AssertionError(f"the {name} is found as {found} drawing {labels}")
        before = s.read(LAYOUT)
        moves = s.js("window.tarnhud.moves || 0")
        start = on_page(s, centre(found["box"]))
        s.browser.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": start[0], "y": start[1]})
        press(s, "mousePressed", *start)
        for i in range(1, 6):
            press(s, "mouseMoved", start[0] + 20 * i, start[1] + 10 * i)
        press(s, "mouseReleased", start[0] + 100, start[1] + 50)
        wait_for(f"the {name} selected", lambda: s.js("window.tarnhud.selection.name") == name, WAIT)
        box = s.js("document.getElementById('selection').textContent")
        for want in (why, "scale: " + scale_key) + keys:
            if want not in box:
                raise AssertionError(f"the {name}'s selection lacks {want!r}: {box!r}")
        if not {k for k in keys if k.isupper()} <= set(marked(s)):
            raise AssertionError(f"the panel marks {marked(s)} for the {name}")
        if outlined(s) < 50:
            raise AssertionError(f"the {name} is not outlined")
        if f"{name} {why}" not in s.js("document.getElementById('notice').textContent"):
            raise AssertionError(f"dragging the {name} does not say why it stays")
        if s.read(LAYOUT) != before or s.js("window.tarnhud.moves || 0") != moves:
            raise AssertionError(f"dragging the {name} wrote the file")
        if name == "text box":
            s.browser.call("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": start[0], "y": start[1],
                                                        "deltaX": 0, "deltaY": -100})
        else:
            corner = on_page(s, (found["box"][2] + 3, found["box"][3] + 3))
            s.browser.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": corner[0], "y": corner[1]})
            press(s, "mousePressed", *corner)
            for i in range(1, 6):
                press(s, "mouseMoved", corner[0] + 8 * i, corner[1] + 4 * i)
            press(s, "mouseReleased", corner[0] + 40, corner[1] + 20)
        wait_for(f"the {name}'s scale written", lambda: s.js("window.tarnhud.moves || 0") > moves, WAIT)
        if changed_lines(before, s.read(LAYOUT)) != {scale_key}:
            raise AssertionError(f"scaling the {name} changed {changed_lines(before, s.read(LAYOUT))}")
        if value(s.read(LAYOUT), scale_key) <= value(before, scale_key):
            raise AssertionError(f"{scale_key} = {value(s.read(LAYOUT), scale_key)}: the {name} made smaller")


def the_handle_scales_once_on_release(s):
    e = elements(s)["weapon icon"]
    s.browser.click(*on_page(s, centre(e["box"])))
    wait_for("the weapon icon selected", lambda: s.js("window.tarnhud.selection.name") == "weapon icon", WAIT)
    before = s.read(LAYOUT)
    # The handle sits on the outline's lower right corner, 3 pixels out.
    corner = on_page(s, (e["box"][2] + 3, e["box"][3] + 3))
    k = scale(s)[0]
    # Half as far again from the upper left corner: the icon half as big again.
    by = ((e["box"][2] - e["box"][0]) / 2 / k, (e["box"][3] - e["box"][1]) / 2 / k)
    s.browser.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": corner[0], "y": corner[1]})
    press(s, "mousePressed", *corner)
    for i in range(1, 11):
        press(s, "mouseMoved", corner[0] + by[0] * i / 10, corner[1] + by[1] * i / 10)
    wait_for("the handle held", lambda: s.js("window.tarnhud.selection.sizing && window.tarnhud.selection.sizing.factor") > 1.3, WAIT)
    if s.read(LAYOUT) != before:
        raise AssertionError("the file was written while the handle moved")
    moves = s.js("window.tarnhud.moves || 0")
    press(s, "mouseReleased", corner[0] + by[0], corner[1] + by[1])
    wait_for("the scale written", lambda: s.js("window.tarnhud.moves || 0") > moves, WAIT)
    if s.js("window.tarnhud.moves") != moves + 1 or changed_lines(before, s.read(LAYOUT)) != {"WEAPON_ICON_SCALE"}:
        raise AssertionError(f"the handle changed {changed_lines(before, s.read(LAYOUT))}")
    got = value(s.read(LAYOUT), "WEAPON_ICON_SCALE")
    if abs(got - value(before, "WEAPON_ICON_SCALE") * 1.5) > 114 * 0.03:
        raise AssertionError(f"WEAPON_ICON_SCALE = {got} after the handle took the icon half as big again")
    if s.js("window.tarnhud.selection.name") != "weapon icon":
        raise AssertionError("the handle's drag selected something else")
    wait_for("undo offered", lambda: not s.js("document.getElementById('undo').disabled"), WAIT)
    undos = s.js("window.tarnhud.undos || 0")
    s.js("document.getElementById('undo').click()")
    wait_for("one undo", lambda: s.js("window.tarnhud.undos || 0") > undos, WAIT)
    wait_for("the file as before", lambda: s.read(LAYOUT) == before, WAIT)


if __name__ == "__main__":
    sys.exit(run_tests([click_selects_an_element, drag_writes_once_on_release_where_dropped,
                        arrows_nudge_and_the_wheel_scales, the_handle_scales_once_on_release,
                        elements_no_key_moves_are_selected_and_say_why,
                        texts_no_key_moves_are_selected_and_say_why], sys.argv[1:]))
