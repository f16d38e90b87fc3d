#!/usr/bin/env python3
"""tarnhud serve in twenty tabs of one headless Chromium: every tab redraws
after a save, the tabs holding one event stream between them (the server
gives this client its other streams and refuses the one past its share);
with the tab that holds the stream closed, another takes it over and the
rest still redraw.

usage: serve_tabs.py TARNHUD GAMEFILES_DIR [--tabs N]
Exit 0 passed, 1 failed, 77 skipped (no chromium, outside CI)."""

import http.client
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve_page import PRESET, Browser, set_colour_line, stop, wait_for  # noqa: E402

# The streams the server gives one client (StreamSlots::kStreamsPerClient).
STREAMS_PER_CLIENT = 4


class Tabs:
    """Tabs of one browser, each with its own DevTools session."""

    def __init__(self, browser, url, count):
        self.browser = browser
        self.targets, self.sessions = [], []
        for _ in range(count):
            target = browser.call("Target.createTarget", {"url": url}, session=False)["targetId"]
            session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                   session=False)["sessionId"]
            self.targets.append(target)
            self.sessions.append(session)

    def js(self, index, expression):
        self.browser.session = self.sessions[index]
        return self.browser.js(expression)

    def generations(self):
        shown = [self.js(i, "window.tarnhud && window.tarnhud.shown") for i in range(len(self.sessions))]
        return [s["generation"] if s else 0 for s in shown]

    def close(self, index):
        self.browser.call("Target.closeTarget", {"targetId": self.targets.pop(index)}, session=False)
        self.sessions.pop(index)


def stream_status(port):
    """Opens an event stream; returns the status and the connection, kept open."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    connection.request("GET", "/events")
    return connection.getresponse().status, connection


def save_and_wait(tabs, preset, rgb, what):
    before = max(tabs.generations())
    start = time.time()
    set_colour_line(preset, rgb)
    wait_for(what, lambda: all(g > before for g in tabs.generations()), 10)
    return (time.time() - start) * 1000


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__)
        return 2
    tarnhud, gamefiles = args[0], args[1]
    count = int(args[args.index("--tabs") + 1]) if "--tabs" in args else 20
    if not shutil.which("chromium"):
        if os.environ.get("CI"):
            print("FAILED: no chromium, which scripts/setup.sh installs")
            return 1
        print("skipped: no chromium")
        return 77

    work = tempfile.mkdtemp(prefix="tarnhud-serve-tabs-")
    game = os.path.join(work, "game")
    shutil.copytree(gamefiles, game)
    preset = os.path.join(game, PRESET)
    server = subprocess.Popen([tarnhud, "serve", game, "--port", "0"], stdout=subprocess.PIPE, text=True)
    browser = None
    held = []
    try:
        port = int(re.search(r"port (\d+)", server.stdout.readline()).group(1))
        browser = Browser(os.path.join(work, "profile"))
        tabs = Tabs(browser, f"http://127.0.0.1:{port}/", count)
        wait_for(f"a picture in each of {count} tabs", lambda: all(tabs.generations()), 60)

        ms = save_and_wait(tabs, preset, (0, 255, 0), f"all {count} tabs to redraw")
        print(f"{count} tabs redrawn {ms:.0f} ms after a save")

        # One stream for all the tabs: the rest of this client's share is free.
        for _ in range(STREAMS_PER_CLIENT - 1):
            status, connection = stream_status(port)
            held.append(connection)
            if status != 200:
                raise AssertionError(f"the tabs hold more than one event stream (a stream got {status})")
        status, connection = stream_status(port)
        held.append(connection)
        if status != 503:
            raise AssertionError(f"a stream past the client's share got {status}, not 503")
        for connection in held:
            connection.close()
        held = []

        # The leader gone, another tab leads; the rest still redraw.
        tabs.close(0)
        ms = save_and_wait(tabs, preset, (255, 255, 0), f"the {count - 1} tabs left to redraw")
        print(f"{count - 1} tabs redrawn {ms:.0f} ms after a save with the first tab closed")

        browser.close()
        browser = None
        server.send_signal(signal.SIGINT)
        if server.wait(timeout=10) != 0:
            raise AssertionError(f"the server ended with {server.returncode} on SIGINT")
        print("passed")
        return 0
    except AssertionError as e:
        print("FAILED:", e)
        return 1
    finally:
        for connection in held:
            connection.close()
        if browser:
            browser.close()
        stop(server)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
