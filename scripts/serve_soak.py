#!/usr/bin/env python3
"""tarnhud serve over many updates: the preset file of a copy of the game
folder rewritten N times, each change waited for on the server's event
stream and its picture fetched as the page does (the built-in demo at
1920 x 1080). Prints the cost of an update (the plugin's run, the drawing,
the PNG encoding) and the server's resident memory every STEP updates.
Talks to 127.0.0.1 only; bounded by N and by a time limit.

usage: serve_soak.py TARNHUD GAMEFILES_DIR [--updates N] [--step STEP]"""

import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

PRESET = "tarn_hud_zarvel/color_configs/DovraColors.ini"
# Each update takes well under a second; a run that stalls is ended.
SECONDS_PER_UPDATE_LIMIT = 5


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def summary(name, values):
    return (f"{name}: median {statistics.median(values):.1f} ms, "
            f"min {min(values):.1f}, max {max(values):.1f}")


def main():
    args = sys.argv[1:]
    if len(args) < 2 or "--help" in args:
        print(__doc__)
        return 0 if "--help" in args else 2
    tarnhud, gamefiles = args[0], args[1]
    updates = int(args[args.index("--updates") + 1]) if "--updates" in args else 1000
    step = int(args[args.index("--step") + 1]) if "--step" in args else 100

    work = tempfile.mkdtemp(prefix="tarnhud-serve-soak-")
    game = os.path.join(work, "game")
    shutil.copytree(gamefiles, game)
    preset = os.path.join(game, PRESET)
    text = open(preset).read()
    server = subprocess.Popen([tarnhud, "serve", game, "--port", "0"], stdout=subprocess.PIPE, text=True)
    try:
        port = int(re.search(r"port (\d+)", server.stdout.readline()).group(1))
        base = f"http://127.0.0.1:{port}"
        events = urllib.request.urlopen(base + "/events", timeout=SECONDS_PER_UPDATE_LIMIT)
        generation = int(events.readline()[5:])  # the generation at the start
        costs = {"run": [], "draw": [], "png": []}
        print(f"updates 0: {rss_mb(server.pid):.1f} MB resident")
        deadline = time.time() + updates * SECONDS_PER_UPDATE_LIMIT
        for i in range(1, updates + 1):
            if time.time() > deadline:
                raise RuntimeError("out of time")
            rgb = (i % 256, 255 - i % 256, 128)
            new = re.sub(r"^MONEY_COLOR\b.*$", "MONEY_COLOR = %d %d %d" % rgb, text, count=1, flags=re.M)
            # Written beside and renamed, as the page does: one change a write.
            with open(preset + ".new", "w") as f:
                f.write(new)
            os.replace(preset + ".new", preset)
            while True:
                line = events.readline()
                if line.startswith(b"data:") and int(line[5:]) > generation:
                    break
            view = json.load(urllib.request.urlopen(base + "/api/view?scenario=&w=0&h=0&frame=0"))
            if view["error"] or "picture" not in view or view["generation"] <= generation:
                raise RuntimeError(f"update {i}: no new picture: {view['error']}")
            generation = view["generation"]
            urllib.request.urlopen(base + view["picture"]).read()
            costs["run"].append(view["runMs"])
            costs["draw"].append(view["renderMs"])
            costs["png"].append(view["pngMs"])
            if i % step == 0:
                print(f"updates {i}: {rss_mb(server.pid):.1f} MB resident")
        for name, values in costs.items():
            print(summary(name, values))
        totals = [a + b + c for a, b, c in zip(costs["run"], costs["draw"], costs["png"])]
        print(summary("run + draw + png", totals))
        return 0
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
