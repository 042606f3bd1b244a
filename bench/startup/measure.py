#!/usr/bin/env python3
"""Whole-process figures under Xvfb, the game beside two minimal SDL2
programs that open the same window and present one frame:

  start-up   process start to the first frame presented (median of runs)
  memory     resident set once the first frame is up and the program waits
  threads    at that moment
  idle CPU   CPU time used while waiting at the main menu (the game) or for
             its close (the minimal programs), as a share of one core
  latency    the game only: key received to the changed picture presented,
             and xdotool started to the changed picture presented

Each program appends "frame <ns>" (and the game "key <ns>") lines with
CLOCK_MONOTONIC timestamps to the file named by TINTPUZZLER_TRACE.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# xsession lives in tools/, shared with the window scripts in tests/.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from xsession import XServer, cpu_ns, focused_window, run, settle, stop, trace_stamps, wait_stamps  # noqa: E402


def status_field(pid, name):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    raise KeyError(name)


class Run:
    def __init__(self, binary, display, workdir):
        self.trace = os.path.join(workdir, "trace-%d" % time.monotonic_ns())
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("SDL_") and k not in ("WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE")}
        self.env.update(DISPLAY=display, TINTPUZZLER_TRACE=self.trace)
        self.start = time.monotonic_ns()
        self.proc = subprocess.Popen([binary], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.first_frame = wait_stamps(self.trace, "frame", 1, self.proc, poll=0.0005)[0]

    def startup_ms(self):
        return (self.first_frame - self.start) / 1e6

    def xdotool(self, *args):
        return run("xdotool", *args, env=self.env)


def measure_program(name, binary, display, workdir, runs, idle_seconds, at_menu):
    startups, rss, threads, idle = [], [], [], []
    for i in range(runs + 1):
        r = Run(binary, display, workdir)
        try:
            if at_menu:
                focused_window(r.proc, r.env)
                r.xdotool("key", "space")  # past the title page, to the menu
            settle(r.trace, 0.5)
            if i == 0:
                continue  # the first run warms the caches
            startups.append(r.startup_ms())
            rss.append(status_field(r.proc.pid, "VmRSS") / 1024)
            threads.append(status_field(r.proc.pid, "Threads"))
            if i == 1:
                before = cpu_ns(r.proc.pid)
                time.sleep(idle_seconds)
                idle.append((cpu_ns(r.proc.pid) - before) / (idle_seconds * 1e9) * 100)
        finally:
            stop(r.proc)
    return {
        "name": name,
        "startup": statistics.median(startups),
        "startup_min": min(startups),
        "rss": statistics.median(rss),
        "threads": max(threads),
        "idle": idle[0],
    }


def measure_latency(binary, display, workdir, presses):
    """Paints the first hole of a fresh board over and over: every key
    changes the picture."""
    r = Run(binary, display, workdir)
    try:
        focused_window(r.proc, r.env)
        r.xdotool("key", "space")
        settle(r.trace, 0.3)
        r.xdotool("key", "s")
        settle(r.trace, 0.3)
        inside, outside = [], []
        letters = "kbgyrw"
        for n in range(presses):
            keys_before = len(trace_stamps(r.trace, "key"))
            frames_before = len(trace_stamps(r.trace, "frame"))
            sent = time.monotonic_ns()
            r.xdotool("key", letters[n % len(letters)])
            key = wait_stamps(r.trace, "key", keys_before + 1, r.proc, poll=0.0005)[keys_before]
            frame = wait_stamps(r.trace, "frame", frames_before + 1, r.proc, poll=0.0005)[frames_before]
            inside.append((frame - key) / 1e6)
            outside.append((frame - sent) / 1e6)
            time.sleep(0.05)
        return statistics.median(inside), max(inside), statistics.median(outside)
    finally:
        stop(r.proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True)
    ap.add_argument("--minimal-default", required=True)
    ap.add_argument("--minimal-software", required=True)
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--idle-seconds", type=float, default=5.0)
    ap.add_argument("--presses", type=int, default=30)
    args = ap.parse_args()

    server = XServer()
    try:
        with tempfile.TemporaryDirectory() as workdir:
            rows = [
                measure_program("minimal SDL2, default renderer", args.minimal_default, server.display,
                                workdir, args.runs, args.idle_seconds, False),
                measure_program("minimal SDL2, software renderer", args.minimal_software, server.display,
                                workdir, args.runs, args.idle_seconds, False),
                measure_program("tintpuzzler", args.game, server.display, workdir, args.runs,
                                args.idle_seconds, True),
            ]
            latency = measure_latency(args.game, server.display, workdir, args.presses)
    finally:
        server.close()

    print("%-34s %12s %12s %9s %9s" % ("program", "first frame", "resident", "threads", "idle CPU"))
    for r in rows:
        print("%-34s %9.1f ms %9.1f MB %9d %8.2f%%" % (r["name"], r["startup"], r["rss"], r["threads"], r["idle"]))
    game, soft = rows[2], rows[1]
    print()
    print("game / minimal software: first frame %.2fx (target <= 1.3), resident %.2fx (target <= 1.5)"
          % (game["startup"] / soft["startup"], game["rss"] / soft["rss"]))
    print("key to changed picture: median %.2f ms, worst %.2f ms (target median < 5 ms);"
          " from xdotool's start: median %.2f ms" % latency)
    ok = (game["startup"] <= 1.3 * soft["startup"] and game["rss"] <= 1.5 * soft["rss"]
          and latency[0] < 5.0 and game["idle"] < 1.0)
    print("targets met" if ok else "TARGETS MISSED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
