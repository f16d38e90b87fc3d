#!/usr/bin/env python3
"""tarnhud serve's settings panel in headless Chromium: no edit is lost or
written over. A hand edit made while a panel field has focus shows at once
and survives the panel's edit; undo takes back its own lines only and
refuses when they changed since; an outside save racing a panel edit is
shown as a conflict; RADAR_TYPE is chosen by the preset it picks; the
default pack is shown read only; an edit that moves an element off the
screen is a finding beside the picture until it is undone.

usage: serve_edits.py TARNHUD GAMEFILES_DIR
Exit 0 passed, 1 failed, 77 skipped (no chromium outside CI)."""

import re
import sys

from page_driver import LAYOUT, PRESET, run_tests, wait_for

# Generous: a loaded machine runs the whole suite beside the browser.
WAIT = 10


def line_of(text, key):
    m = re.search(r"^" + key + r"\b.*$", text, flags=re.M)
    return m.group(0) if m else None


def with_line(text, key, line):
    return re.sub(r"^" + key + r"\b.*$", line, text, count=1, flags=re.M)


def type_into(s, element_id, value, commit=True):
    """Focuses the field and types `value`; with `commit`, the change is sent."""
    s.js(f"""(() => {{
      const i = document.getElementById("{element_id}");
      i.focus(); i.value = "{value}";
      {'i.dispatchEvent(new Event("change"));' if commit else ''}
    }})()""")


def field(s, element_id):
    return s.js(f"document.getElementById('{element_id}').value")


def hand_edit_during_a_focused_field_survives(s):
    # The alpha being typed in, not sent yet.
    type_into(s, "k-MONEY_COLOR-a", "180", commit=False)
    s.write(PRESET, with_line(s.read(PRESET), "MONEY_COLOR", "MONEY_COLOR = 0 255 0 200"))
    wait_for("the hand edit in the panel", lambda: field(s, "k-MONEY_COLOR-rgb") == "#00ff00", WAIT)
    if field(s, "k-MONEY_COLOR-a") != "180":
        raise AssertionError("the alpha being typed was lost")
    if not s.js("document.querySelector('tr[data-key=MONEY_COLOR]').classList.contains('outside')"):
        raise AssertionError("the row being typed in does not say the file changed")
    s.js("document.getElementById('k-MONEY_COLOR-a').dispatchEvent(new Event('change'))")
    wait_for("the panel's edit", lambda: line_of(s.read(PRESET), "MONEY_COLOR") != "MONEY_COLOR = 0 255 0 200", WAIT)
    if line_of(s.read(PRESET), "MONEY_COLOR") != "MONEY_COLOR = 0 255 0 180":
        raise AssertionError(f"the hand edit was written over: {line_of(s.read(PRESET), 'MONEY_COLOR')}")


def undo_takes_back_its_lines_and_refuses_after_an_outside_edit(s):
    original = s.read(LAYOUT)
    type_into(s, "k-MONEY_POS_TOP", "41")
    wait_for("the first edit", lambda: line_of(s.read(LAYOUT), "MONEY_POS_TOP") == "MONEY_POS_TOP = 41", WAIT)
    wait_for("undo offered", lambda: not s.js("document.getElementById('undo').disabled"), WAIT)
    type_into(s, "k-MISSION_RIGHT", "30")
    wait_for("the second edit", lambda: line_of(s.read(LAYOUT), "MISSION_RIGHT") == "MISSION_RIGHT = 30", WAIT)
    s.js("document.activeElement.blur()")
    # By hand: the second edit's line, and another.
    hand = with_line(with_line(s.read(LAYOUT), "MISSION_RIGHT", "MISSION_RIGHT = 77"), "ZONE_RIGHT", "ZONE_RIGHT = 5")
    s.write(LAYOUT, hand)
    wait_for("the hand edit in the panel", lambda: field(s, "k-MISSION_RIGHT") == "77", WAIT)
    s.js("document.getElementById('undo').click()")
    wait_for("the refusal", lambda: "cannot undo" in s.js("document.getElementById('notice').textContent"), WAIT)
    if s.read(LAYOUT) != hand:
        raise AssertionError("a refused undo changed the file")
    # The edit before it is still taken back, and only its line.
    s.js("document.getElementById('undo').click()")
    wait_for("the first edit undone", lambda: line_of(s.read(LAYOUT), "MONEY_POS_TOP") == line_of(original, "MONEY_POS_TOP"), WAIT)
    if s.read(LAYOUT) != with_line(hand, "MONEY_POS_TOP", line_of(original, "MONEY_POS_TOP")):
        raise AssertionError("undo changed more than its own line")


def an_outside_save_racing_a_panel_edit_is_a_conflict(s):
    for attempt in range(5):
        version = s.js("window.tarnhud.panel.versions.layout")
        s.write(LAYOUT, with_line(s.read(LAYOUT), "ZONE_RIGHT", f"ZONE_RIGHT = {60 + attempt}"))
        # The panel's edit leaves before the page has heard of the save.
        sent = s.js(f"""(() => {{
          if (window.tarnhud.panel.versions.layout !== "{version}") return false;
          const i = document.getElementById("k-ZONE_RIGHT");
          i.value = "11"; i.dispatchEvent(new Event("change"));
          return true;
        }})()""")
        if sent:
            break
    else:
        raise AssertionError("the page always heard of the save first")
    wait_for("the conflict", lambda: not s.js("document.getElementById('conflict').hidden"), WAIT)
    text = s.js("document.getElementById('conflict').textContent")
    if f"ZONE_RIGHT: the file has '{60 + attempt}', yours '11'" not in text:
        raise AssertionError(f"the conflict says {text!r}")
    if line_of(s.read(LAYOUT), "ZONE_RIGHT") != f"ZONE_RIGHT = {60 + attempt}":
        raise AssertionError("the outside save was written over")
    # Chosen so, the panel's value is written over the save.
    s.js("document.querySelector('#conflict button').click()")
    wait_for("the panel's value", lambda: line_of(s.read(LAYOUT), "ZONE_RIGHT") == "ZONE_RIGHT = 11", WAIT)


def the_default_pack_is_read_only(s):
    before = s.read(LAYOUT)
    if s.js("document.getElementById('readOnly').hidden"):
        raise AssertionError("the page does not say the default pack is read only")
    if not s.js("document.getElementById('k-MONEY_POS_TOP').disabled"):
        raise AssertionError("the default pack's fields can be edited")
    status = s.js("""fetch("/api/set", {method: "POST", headers: {"Content-Type": "application/json",
        "X-Tarnhud-Token": JSON.parse(document.getElementById("config").textContent).token},
        body: JSON.stringify({file: "layout", key: "MONEY_POS_TOP", value: "41",
                              version: window.tarnhud.panel.versions.layout})}).then(r => r.status)""")
    if status != 403 or s.read(LAYOUT) != before:
        raise AssertionError(f"a write to the default pack answered {status}")


def the_preset_is_chosen_by_name(s):
    options = s.js("[...document.getElementById('k-RADAR_TYPE').options].map(o => o.text)")
    if options[:4] != ["1: TarnColors", "2: SorvColors", "3: PraloColors", "4: DovraColors"]:
        raise AssertionError(f"RADAR_TYPE offers {options}")
    s.js("""(() => {
      const t = document.getElementById("k-RADAR_TYPE"); t.value = "2"; t.dispatchEvent(new Event("change"));
    })()""")
    wait_for("RADAR_TYPE written", lambda: line_of(s.read(LAYOUT), "RADAR_TYPE") == "RADAR_TYPE = 2", WAIT)
    wait_for("the preset it picks", lambda: "SorvColors.ini" in s.js("document.getElementById('files').textContent"), WAIT)


def placement_findings(s):
    return s.js("""[...document.querySelectorAll('.finding[data-code=leaves-screen]')]
        .map(f => f.textContent).filter(t => t.includes("reaches past"))""")


def an_element_moved_off_screen_is_a_finding_until_undone(s):
    wait_for("the findings of the files as served", lambda: s.js("window.tarnhud.placementFindings") == "done", WAIT)
    if placement_findings(s):
        raise AssertionError(f"the shipped layout leaves the screen: {placement_findings(s)}")
    type_into(s, "k-MONEY_POS_RIGHT", "-200")
    wait_for("the finding of the money off screen", lambda: any("MONEY_POS_RIGHT -200" in f and "right edge" in f
                                                                for f in placement_findings(s)), WAIT)
    s.js("document.activeElement.blur()")
    s.js("document.getElementById('undo').click()")
    wait_for("the finding gone after undo", lambda: s.js("window.tarnhud.placementFindings") == "done" and
             line_of(s.read(LAYOUT), "MONEY_POS_RIGHT") != "MONEY_POS_RIGHT = -200" and not placement_findings(s),
             WAIT)


the_default_pack_is_read_only.serve = {"copy": False}

if __name__ == "__main__":
    sys.exit(run_tests([hand_edit_during_a_focused_field_survives,
                        undo_takes_back_its_lines_and_refuses_after_an_outside_edit,
                        an_outside_save_racing_a_panel_edit_is_a_conflict, the_preset_is_chosen_by_name,
                        an_element_moved_off_screen_is_a_finding_until_undone, the_default_pack_is_read_only],
                       sys.argv[1:]))
