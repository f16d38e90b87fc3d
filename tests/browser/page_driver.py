"""Drives tarnhud serve's page in headless Chromium through its DevTools
protocol on a pipe, for the page's browser tests: a copy of a game folder
served on a free port, the page opened, JavaScript evaluated in it and input
events sent to it."""

import contextlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
LAYOUT = "tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini"
PRESET = "tarn_hud_zarvel/color_configs/DovraColors.ini"


class Browser:
    """Chromium with its DevTools protocol on fds 3 (commands) and 4 (replies)."""

    def __init__(self, profile):
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()

        def fds():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--remote-debugging-pipe", "--window-size=1600,1000"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen([shutil.which("chromium")] + flags + ["about:blank"],
                                        preexec_fn=fds, close_fds=False,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self.pending = b""
        self.next_id = 0
        self.session = None

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.pending:
                chunk = os.read(self.replies, 1 << 20)
                if not chunk:
                    raise RuntimeError("chromium closed its DevTools pipe")
                self.pending += chunk
            raw, self.pending = self.pending.split(b"\0", 1)
            reply = json.loads(raw)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def open(self, url):
        target = self.call("Target.createTarget", {"url": url}, session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]

    def js(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


    def click(self, x, y, modifiers=0):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "clickCount": 1, "modifiers": modifiers})

    def drag(self, start, end, steps=10):
        """Presses at `start`, moves to `end` in `steps` moves, releases there."""
        (x0, y0), (x1, y1) = start, end
        self.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x0, "y": y0})
        self.call("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x0, "y": y0, "button": "left",
                                               "buttons": 1, "clickCount": 1})
        for i in range(1, steps + 1):
            x, y = x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps
            self.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y, "button": "left",
                                                   "buttons": 1})
        self.call("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x1, "y": y1, "button": "left",
                                               "buttons": 0, "clickCount": 1})

    def key(self, name, code):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                                 "windowsVirtualKeyCode": code})


def wait_for(what, test, timeout):
    end = time.time() + timeout
    while time.time() < end:
        value = test()
        if value:
            return value
        time.sleep(0.01)
    raise AssertionError(f"timed out waiting for {what}")


def shown(browser):
    return browser.js("window.tarnhud ? window.tarnhud.shown : null")


def chromium_or_skip():
    """None when chromium is there; else the exit code: skipped, or failed in
    CI, where the setup installs it."""
    if shutil.which("chromium"):
        return None
    if os.environ.get("CI"):
        print("FAILED: no chromium, which scripts/setup.sh installs")
        return 1
    print("skipped: no chromium")
    return SKIPPED


def stop(server):
    """Ends a server still running as a user does (SIGTERM), so that it
    removes its temporary folders; killed when it does not end."""
    if server.poll() is not None:
        return
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


class Served:
    """A copy of `gamefiles` served by `tarnhud serve` with the page open."""

    def __init__(self, work, tarnhud, gamefiles, options=(), copy=True):
        self.tarnhud = tarnhud
        self.game = os.path.join(work, "game")
        if copy:
            shutil.copytree(gamefiles, self.game)
            args = [tarnhud, "serve", self.game, "--port", "0"]
        else:
            self.game = gamefiles
            args = [tarnhud, "serve", "--port", "0"]
        self.server = subprocess.Popen(args + list(options), stdout=subprocess.PIPE, text=True)
        line = self.server.stdout.readline()
        self.port = int(re.search(r"port (\d+)", line).group(1))
        self.browser = Browser(os.path.join(work, "profile"))
        self.browser.open(f"http://127.0.0.1:{self.port}/")
        wait_for("the first picture", lambda: self.js("window.tarnhud && window.tarnhud.shown"), 30)
        wait_for("the settings panel", lambda: self.js("window.tarnhud.keysShown"), 10)

    def js(self, expression):
        return self.browser.js(expression)

    def path(self, relative):
        return os.path.join(self.game, relative)

    def read(self, relative):
        with open(self.path(relative), newline="") as f:
            return f.read()

    def write(self, relative, text):
        with open(self.path(relative), "w", newline="") as f:  # in place, as an editor may
            f.write(text)

    def close(self):
        if self.browser:
            self.browser.close()
            self.browser = None
        stop(self.server)


def run_tests(tests, argv):
    """Runs each test(served) on a fresh copy of the game folder; the exit code."""
    if len(argv) < 2:
        print("usage: TARNHUD GAMEFILES_DIR")
        return 2
    missing = chromium_or_skip()
    if missing is not None:
        return missing
    tarnhud, gamefiles = argv[0], argv[1]
    failed = 0
    for test in tests:
        work = tempfile.mkdtemp(prefix="tarnhud-page-")
        served = None
        try:
            served = Served(work, tarnhud, gamefiles, **getattr(test, "serve", {}))
            test(served)
            print("passed:", test.__name__)
        except AssertionError as e:
            print("FAILED:", test.__name__ + ":", e)
            failed += 1
        finally:
            if served:
                served.close()
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0
