#!/usr/bin/env python3
"""tarnhud serve's replies on one kept-alive connection, as a browser's: the
preset file of a copy of the game folder rewritten N times, each change
waited for on the event stream, then the view and its picture fetched on
one connection. Prints, over the updates, the time each reply spent beyond
the server's own work (the view's reply less its run, drawing and encoding;
the picture's whole fetch), and how many took 40 ms or more: the mark of a
reply held back until the client acknowledged its first part. Talks to
127.0.0.1 only; bounded by N and by a time limit.

usage: serve_latency.py TARNHUD GAMEFILES_DIR [--updates N]"""

import http.client
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PRESET = "tarn_hud_zarvel/color_configs/DovraColors.ini"
STALL_MS = 40
SECONDS_PER_UPDATE_LIMIT = 5


def fetch(connection, path):
    start = time.perf_counter()
    connection.request("GET", path)
    response = connection.getresponse()
    body = response.read()
    return (time.perf_counter() - start) * 1000, body


def summary(name, values):
    stalled = sum(v >= STALL_MS for v in values)
    return (f"{name}: median {statistics.median(values):.1f} ms, min {min(values):.1f}, "
            f"max {max(values):.1f}; {stalled} of {len(values)} at {STALL_MS} ms or more")


def main():
    args = sys.argv[1:]
    if len(args) < 2 or "--help" in args:
        print(__doc__)
        return 0 if "--help" in args else 2
    tarnhud, gamefiles = args[0], args[1]
    updates = int(args[args.index("--updates") + 1]) if "--updates" in args else 100
    work = tempfile.mkdtemp(prefix="tarnhud-serve-latency-")
    game = os.path.join(work, "game")
    shutil.copytree(gamefiles, game)
    preset = os.path.join(game, PRESET)
    text = open(preset).read()
    server = subprocess.Popen([tarnhud, "serve", game, "--port", "0"], stdout=subprocess.PIPE, text=True)
    try:
        port = int(re.search(r"port (\d+)", server.stdout.readline()).group(1))
        events = http.client.HTTPConnection("127.0.0.1", port, timeout=SECONDS_PER_UPDATE_LIMIT)
        events.request("GET", "/events")
        stream = events.getresponse()
        generation = int(stream.readline()[5:])
        page = http.client.HTTPConnection("127.0.0.1", port, timeout=SECONDS_PER_UPDATE_LIMIT)
        beyond_view, picture = [], []
        for i in range(1, updates + 1):
            new = re.sub(r"^MONEY_COLOR\b.*$", "MONEY_COLOR = %d %d 128" % (i % 256, 255 - i % 256), text,
                         count=1, flags=re.M)
            with open(preset + ".new", "w") as f:
                f.write(new)
            os.replace(preset + ".new", preset)
            while True:
                line = stream.readline()
                if line.startswith(b"data:") and int(line[5:]) > generation:
                    break
            ms, body = fetch(page, "/api/view?scenario=&w=0&h=0&frame=0")
            view = json.loads(body)
            if view["error"] or "picture" not in view:
                raise RuntimeError(f"update {i}: no picture: {view['error']}")
            generation = view["generation"]
            beyond_view.append(ms - view["runMs"] - view["renderMs"] - view["pngMs"])
            picture.append(fetch(page, view["picture"])[0])
        print(summary("the view's reply beyond the server's work", beyond_view))
        print(summary("the picture's fetch", picture))
        return 0
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
