#!/usr/bin/env python3
"""tarnhud serve's state panel in headless Chromium: a preset of the game's
moment, then a control of the panel, change what the preview shows (the
money drawn), the game files stay as they were, and the moment saved from
the page is a scenario `tarnhud trace` runs.

usage: serve_moment.py TARNHUD GAMEFILES_DIR
Exit 0 passed, 1 failed, 77 skipped (no chromium outside CI)."""

import os
import subprocess
import sys

from page_driver import run_tests, wait_for

WAIT = 15


def files_of(folder):
    out = {}
    for root, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(root, name), "rb") as f:
                out[os.path.relpath(os.path.join(root, name), folder)] = f.read()
    return out


def labels(s):
    return s.js("window.tarnhud.view.calls.map(c => c.label)")


def choose_preset(s, name):
    moments = s.js("window.tarnhud.moments || 0")
    s.js(f"""(() => {{
      const p = document.getElementById("m-preset"); p.value = "{name}"; p.dispatchEvent(new Event("change"));
    }})()""")
    wait_for(f"the moment {name!r} shown", lambda: s.js("window.tarnhud.moments || 0") > moments, WAIT)


def the_state_panel_sets_the_moment_shown(s):
    before = files_of(s.game)
    wait_for("the state panel", lambda: s.js("!!document.getElementById('m-money')"), WAIT)
    choose_preset(s, "on foot")
    if "$1500" not in labels(s):
        raise AssertionError(f"the moment on foot draws {labels(s)}")
    moments = s.js("window.tarnhud.moments")
    s.js("""(() => {
      const m = document.getElementById("m-money"); m.value = "777"; m.dispatchEvent(new Event("change"));
    })()""")
    wait_for("the money changed", lambda: s.js("window.tarnhud.moments") > moments and "$777" in labels(s), WAIT)
    choose_preset(s, "mission with timer and counters")
    shown = labels(s)
    if not any("02:45" in t for t in shown) or not any("CRATES" in t for t in shown):
        raise AssertionError(f"the mission moment draws {shown}")
    if files_of(s.game) != before:
        raise AssertionError("the moment changed the game files")


def a_moment_saved_is_a_scenario(s):
    wait_for("the state panel", lambda: s.js("!!document.getElementById('m-save')"), WAIT)
    folder = os.path.join(os.path.dirname(s.game), "saved")
    os.makedirs(folder)
    s.browser.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder}, session=False)
    choose_preset(s, "wanted 6 stars")
    s.js("document.getElementById('m-save').click()")
    saved = os.path.join(folder, "moment.json")
    wait_for("the saved file", lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, WAIT)
    run = subprocess.run([s.tarnhud, "trace", saved, "-o", os.path.join(folder, "trace.jsonl")],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(f"tarnhud trace of the saved moment: {run.stderr}")


if __name__ == "__main__":
    sys.exit(run_tests([the_state_panel_sets_the_moment_shown, a_moment_saved_is_a_scenario], sys.argv[1:]))
