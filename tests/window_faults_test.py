#!/usr/bin/env python3
"""Faults in the window build: the window closed by the window manager's
close message or destroyed by another program, SIGINT, SIGTERM and SIGHUP,
each arriving while the board is drawn, during the win display's flash, in
the settings value picker and at the settings error box, and after a flood
of ten thousand keys. Each ends the program at once with status 0 and
leaves nothing running; a recording closed by SIGHUP is finished. Waiting
at the error box and in the flash uses no CPU. On a screen smaller than the picture
the window opens on the screen.
(A start with no display is the window test's.)

Usage: window_faults_test.py BUILD_DIR
"""
import itertools
import os
import subprocess
import sys
import time

# xsession lives in tools/: the start-up measurement in bench/ uses it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import xsession  # noqa: E402
from xsession import Game, XServer, check, run  # noqa: E402

# Closing must end the program this quickly (sanitizer builds included).
AT_ONCE = 2.0


def code_for(replay, second):
    """The code a game of 3 positions, 4 colours and no repeats gets when it
    starts in that second, found by letting the replay driver try them all."""
    code = xsession.solving_code(replay, "<ENTER> c p 3 <ENTER> c 4 <ENTER> d n <ENTER> m S ",
                                 ["--clock", str(second)])
    if code is None:
        raise RuntimeError("no code solves the game of second %d" % second)
    return code


def flashes(game, since_ns):
    """The win display blinks: frames half a second apart after `since_ns`."""
    deadline = time.monotonic() + 3.0
    while time.monotonic() < deadline:
        frames = [t for t in game.stamps("frame") if t > since_ns]
        gaps = [(b - a) / 1e6 for a, b in zip(frames, frames[1:])]
        if len(gaps) >= 2 and all(400 < g < 700 for g in gaps[-2:]):
            return True
        time.sleep(0.1)
    return False


# ---- the states a fault arrives in; each returns when the game is there

def board_being_drawn(game, replay):
    game.keys("space")
    # The close follows the key at once: it lands while the board is drawn or
    # right after, before the first guess is read.
    game.keys_no_wait("s")


def flash(game, replay):
    game.keys("space")
    game.keys(*xsession.FEW_CODES)
    # Start the game early in a second, so the code's second is known.
    if time.time() % 1.0 > 0.3:
        time.sleep(1.0 - time.time() % 1.0)
    second = int(time.time())
    game.keys("s")
    for candidate in (second, second + 1):
        game.keys(*xsession.row_keys(code_for(replay, candidate)))
        enter_at = time.monotonic_ns()
        game.keys_no_wait("Return")
        if flashes(game, enter_at):
            return
    raise RuntimeError("the game was not solved: no flash")


def settings_picker(game, replay):
    game.keys("space")
    game.keys("c", "p", "Right")


def error_box(game, replay):
    game.keys("space")
    game.keys("c", "p", "6", "Return", "c", "4", "Return", "d", "n", "Return")


# Game.close's ways but Alt+F4, which the window test tries.
CLOSES = ("window closed", "window destroyed", "SIGINT", "SIGTERM", "SIGHUP")

STATES = [("while the board is drawn", board_being_drawn), ("during a flash", flash),
          ("in the settings picker", settings_picker), ("at the error box", error_box)]


def idle_cpu(game, what):
    """Over a second and a half of waiting, the program does not spin: a
    poll loop would take a whole core; the flash repaints twice a second,
    which a sanitizer build on a busy machine makes cost a few percent."""
    before, start = game.cpu_seconds(), time.monotonic()
    time.sleep(1.5)
    share = (game.cpu_seconds() - before) / (time.monotonic() - start)
    check(share < 0.2, "%s: waiting uses %.1f%% of a core" % (what, share * 100))


def faults(binary, replay, server, workdir):
    for (where, reach), how in itertools.product(STATES, CLOSES):
        game = Game(binary, server, workdir)
        try:
            reach(game, replay)
            if how == "SIGTERM" and reach in (flash, error_box):
                idle_cpu(game, where)
            status, out, err, elapsed = game.closed(how)
            check(status == 0 and elapsed < AT_ONCE,
                  "%s %s: status %r after %.0f ms%s" % (how, where, status, elapsed * 1000,
                                                        "" if status == 0 else "\n" + err[-2000:]))
            check(not game.leftovers(), "%s %s: nothing left running" % (how, where))
        except (RuntimeError, subprocess.SubprocessError) as e:
            check(False, "%s %s: %s" % (how, where, e))
        finally:
            game.kill()


def flood(binary, server, workdir):
    """Ten thousand keys typed at the board as fast as the X server takes
    them, then a close: the game ends at once, without playing out the
    backlog of keys."""
    for how in ("SIGTERM", "window closed"):
        game = Game(binary, server, workdir)
        try:
            game.keys("space")
            game.keys("s")
            run("xdotool", "key", "--delay", "0", *(["k", "Right"] * 5000), env=game.env, timeout=120)
            status, out, err, elapsed = game.closed(how)
            check(status == 0 and elapsed < AT_ONCE,
                  "%s after a flood of keys: status %r after %.0f ms%s" % (how, status, elapsed * 1000,
                                                                          "" if status == 0 else "\n" + err[-2000:]))
        except (RuntimeError, subprocess.SubprocessError) as e:
            check(False, "%s after a flood of keys: %s" % (how, e))
        finally:
            game.kill()


def hangup_recorded(binary, server, workdir):
    """A closed terminal finishes the recording as SIGTERM does."""
    recording = os.path.join(workdir, "hangup.txt")
    game = Game(binary, server, workdir, ["--record", recording])
    try:
        game.keys("space")  # at the main menu, waiting for a key
        game.close("SIGHUP")
        status, _, err = game.finish()
        check(status == 0, "SIGHUP with a recording: status %r %r" % (status, err[-2000:]))
    except (RuntimeError, subprocess.SubprocessError) as e:
        check(False, "SIGHUP with a recording: %s" % e)
    finally:
        game.kill()
    text = open(recording).read() if os.path.exists(recording) else ""
    check(text.endswith("@shot last\n"), "SIGHUP: the recording ends with @shot last: %r" % text[-60:])


def small_screen(binary, workdir):
    """On a screen smaller than the picture the window opens at the
    picture's own size with its corner on the screen, not centred off it."""
    server = XServer("320x200x24")
    try:
        game = Game(binary, server, workdir)
        try:
            at = game.placement()
            check(at == (0, 0, 640, 350), "a 320x200 screen: the window opens at %d,%d %dx%d" % at)
            game.close("SIGTERM")
            game.finish()
        finally:
            game.kill()
    except (RuntimeError, subprocess.SubprocessError) as e:
        check(False, "a 320x200 screen: %s" % e)
    finally:
        server.close()


def all_faults(paths, server, workdir):
    faults(paths["tintpuzzler"], paths["tintpuzzler-replay"], server, workdir)
    flood(paths["tintpuzzler"], server, workdir)
    hangup_recorded(paths["tintpuzzler"], server, workdir)
    small_screen(paths["tintpuzzler"], workdir)


if __name__ == "__main__":
    xsession.main(__doc__, "window faults test", ("Xvfb", "xdotool"), "xvfb xdotool",
                  ["tintpuzzler", "tintpuzzler-replay"],
                  all_faults)
