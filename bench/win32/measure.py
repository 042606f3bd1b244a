#!/usr/bin/env python3
"""The Windows program under Wine on Xvfb, beside the minimal Win32 program
(bench/win32/minimal_win32.cpp: a 640x480 window, one picture), in the same
run and the same Wine prefix:

  first frame  process start to the first "frame" line in its trace file
               (median of runs, after one that warms the caches)
  idle CPU     CPU time of every thread while waiting (the game at the main
               menu, waiting for a key; the minimal program for its close),
               as a share of one core
  wake-ups     context switches of every thread over that wait: a timer or
               a poll loop shows here even when it costs little CPU
  size         of the .exe

Usage: bench/win32/measure.py GAME.exe MINIMAL.exe
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from winesession import Wine  # noqa: E402
from xsession import XServer, cpu_ns, focused_window, run, settle, stop, wait_stamps  # noqa: E402


def switches(pid):
    """Context switches of every thread of pid."""
    total = 0
    for status in glob.glob("/proc/%d/task/*/status" % pid):
        try:
            with open(status) as f:
                total += sum(int(line.split()[1]) for line in f
                             if line.split(":")[0] in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"))
        except (OSError, IndexError):
            pass  # a thread that ended meanwhile
    return total


def one_run(wine, exe, workdir, to_menu, idle_seconds):
    trace = os.path.join(workdir, "trace-%d" % time.monotonic_ns())
    env = dict(wine.full_env, TINTPUZZLER_TRACE=wine.path(trace))
    start = time.monotonic()
    proc = subprocess.Popen(wine.command(exe), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_stamps(trace, "frame", 1, proc, poll=0.0005)
        first_frame = (time.monotonic() - start) * 1000
        idle = wakeups = None
        if idle_seconds:
            if to_menu:
                # Wine gives each program a hidden window of the same name besides.
                focused_window(proc, env, only_visible=True)
                run("xdotool", "key", "space", env=env)  # past the title page, to the menu
            settle(trace, 0.5)
            cpu, woke = cpu_ns(proc.pid), switches(proc.pid)
            time.sleep(idle_seconds)
            idle = (cpu_ns(proc.pid) - cpu) / (idle_seconds * 1e9) * 100
            wakeups = switches(proc.pid) - woke
        return first_frame, idle, wakeups
    finally:
        stop(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game")
    ap.add_argument("minimal")
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--idle-seconds", type=float, default=5.0)
    args = ap.parse_args()
    programs = [("minimal Win32", os.path.abspath(args.minimal), False),
                ("tintpuzzler.exe", os.path.abspath(args.game), True)]

    server = XServer()
    try:
        with tempfile.TemporaryDirectory() as workdir:
            wine = Wine(os.path.join(workdir, "prefix"), server.display)
            try:
                for _, exe, to_menu in programs:
                    one_run(wine, exe, workdir, to_menu, 0)  # warms the caches
                frames = {exe: [] for _, exe, _ in programs}
                # Taken in turns, so a busy moment of the machine falls on both.
                for _ in range(args.runs):
                    for _, exe, to_menu in programs:
                        frames[exe].append(one_run(wine, exe, workdir, to_menu, 0)[0])
                waits = {exe: one_run(wine, exe, workdir, to_menu, args.idle_seconds)[1:]
                         for _, exe, to_menu in programs}
            finally:
                wine.close()
    finally:
        server.close()

    print("%-18s %12s %10s %10s %12s" % ("program", "first frame", "idle CPU", "wake-ups", "size"))
    rows = {}
    for name, exe, _ in programs:
        first = statistics.median(frames[exe])
        idle, wakeups = waits[exe]
        size = os.path.getsize(exe)
        rows[name] = (first, idle, wakeups, size)
        print("%-18s %9.1f ms %9.2f%% %10d %9.0f KB" % (name, first, idle, wakeups, size / 1024))
    game, minimal = rows["tintpuzzler.exe"], rows["minimal Win32"]
    ratio = game[0] / minimal[0]
    print()
    print("first frame %.2fx the minimal program's (target <= 1.3); waiting %.2f s at the menu: %.2f%% of a core,"
          " %d wake-ups (target 0); size %d bytes (target < 1 MB)"
          % (ratio, args.idle_seconds, game[1], game[2], game[3]))
    ok = ratio <= 1.3 and game[1] < 0.1 and game[2] == 0 and game[3] < 1 << 20
    print("targets met" if ok else "TARGETS MISSED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
