#!/usr/bin/env python3
"""The palettes in the real window: F12 and --palette show the distinct
palette's colours over the same colour numbers, pixel for pixel (held
against a recording of the game replayed to colour numbers); the choice
made with F12 is remembered in the configuration folder, --palette
overrides it without changing it, and a bad file is ignored with one line.

Usage: window_palette_test.py BUILD_DIR
"""
import os
import re
import subprocess
import sys

# xsession lives in tools/: the start-up measurement in bench/ uses it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import xsession  # noqa: E402
from xsession import TIMEOUT, Game, check, read_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def palettes():
    """The palettes as platform/palette.h lists them: {name: [0xRRGGBB] * 16}."""
    with open(os.path.join(ROOT, "platform", "palette.h")) as f:
        text = f.read()
    found = {}
    for name, body in re.findall(r'\{"(\w+)",\s*\{([^}]*)\}\}', text):
        found[name] = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{6})", body)]
    return found


PALETTES = palettes()
CLASSIC, DISTINCT = PALETTES["classic"], PALETTES["distinct"]


def numbers_of(picture):
    """Colour numbers under a picture in the game's own colours."""
    index = {rgb: n for n, rgb in enumerate(CLASSIC)}
    return [index.get(p, -1) for p in picture]


def shot_numbers(folder, name):
    """The colour numbers of one of the replay's shots, from its PGM file."""
    with open(os.path.join(folder, name + ".pgm"), "rb") as f:
        return f.read()[len(b"P5\n640 350\n15\n"):]


def same(what, got, want):
    differ = sum(1 for a, b in zip(got, want) if a != b)
    return check(len(got) == len(want) and differ == 0,
                 "%s: %d of %d pixels differ" % (what, differ, len(want)))


def picture(game):
    return xsession.window_picture(game.screenshot())[0]


def palette_file(config):
    return os.path.join(config, "tintpuzzler", "palette")


def remembered(config):
    try:
        with open(palette_file(config)) as f:
            return f.read()
    except FileNotFoundError:
        return None


def closed(game, what):
    game.keys_no_wait("alt+F4")
    status, out, err = game.finish()
    check(status == 0, "%s: closes with status 0 (got %r)" % (what, status))
    return err


def f12_and_recording(binary, replay, server, workdir, config):
    """Returns the main menu's picture in the game's own colours."""
    recording = os.path.join(workdir, "game.txt")
    game = Game(binary, server, workdir, ["--record", recording], config=config)
    try:
        game.keys("space")
        menu = picture(game)
        numbers = numbers_of(menu)
        check(-1 not in numbers and remembered(config) is None,
              "a first start shows the game's own colours and remembers nothing")
        game.keys("F12")
        same("F12 shows the menu in the distinct palette", picture(game), [DISTINCT[n] for n in numbers])
        check(remembered(config) == "distinct\n", "F12 is remembered: %r" % remembered(config))
        game.keys("s")
        for name in ("k", "Right", "b", "Right", "g", "Right", "c", "Return"):
            game.keys(name)
        board = picture(game)
        err = closed(game, "after F12")
        check(err == "", "nothing on standard error: %r" % err)
    finally:
        game.kill()

    # The replay sees the game the recording kept: the board's colour numbers,
    # and in the distinct palette the window's very picture.
    shots = {}
    for name, args in (("classic", []), ("distinct", ["--palette", "distinct"])):
        folder = os.path.join(workdir, "replayed-" + name)
        p = subprocess.run([replay, "--shots", folder, *args, recording], capture_output=True, text=True,
                           timeout=TIMEOUT)
        check(p.returncode == 3, "the recording replays (%s): status %d %r" % (name, p.returncode, p.stderr))
        shots[name] = folder
    pgm = shot_numbers(shots["classic"], "last")
    check(shot_numbers(shots["distinct"], "last") == pgm, "--palette leaves the replay's colour numbers alone")
    same("the board in the window is the distinct palette over the replay's colour numbers", board,
         [DISTINCT[n] for n in pgm])
    same("the replay's --palette distinct PNG is the window's picture", board,
         read_png(os.path.join(shots["distinct"], "last.png"))[2])
    same("the replay's own PNG is the game's colours over the same numbers",
         read_png(os.path.join(shots["classic"], "last.png"))[2], [CLASSIC[n] for n in pgm])
    return menu


def starts(binary, server, workdir, config, args, want, what, board=None):
    """Starts the game, checks the main menu's colours (and with board, the
    empty board's: those colours over its colour numbers), and closes it;
    returns standard error."""
    game = Game(binary, server, workdir, args, config=config)
    try:
        game.keys("space")
        same(what, picture(game), want)
        if board is not None:
            game.keys("s")
            same(what + ", the board", picture(game), board)
        return closed(game, what)
    finally:
        game.kill()


def empty_board(replay, workdir):
    """The colour numbers of the board a new game starts on, from the replay."""
    folder = os.path.join(workdir, "empty-board")
    script = os.path.join(workdir, "empty-board.txt")
    with open(script, "w") as f:
        f.write("<SPACE> S @shot board <ESC>\n")
    subprocess.run([replay, "--shots", folder, script], capture_output=True, timeout=TIMEOUT)
    return shot_numbers(folder, "board")


def choices(binary, replay, server, workdir, config, menu):
    numbers = numbers_of(menu)
    in_distinct = [DISTINCT[n] for n in numbers]
    starts(binary, server, workdir, config, [], in_distinct, "the remembered palette at the next start")
    starts(binary, server, workdir, config, ["--palette", "classic"], menu, "--palette classic over the remembered one")
    check(remembered(config) == "distinct\n", "--palette changes nothing remembered: %r" % remembered(config))

    fresh = os.path.join(workdir, "fresh")
    starts(binary, server, workdir, fresh, ["--palette", "distinct"], in_distinct, "--palette distinct",
           [DISTINCT[n] for n in empty_board(replay, workdir)])
    check(remembered(fresh) is None, "--palette alone writes no file")

    # F12 from the last palette comes back to the first, and that is remembered too.
    game = Game(binary, server, workdir, [], config=config)
    try:
        game.keys("space")
        game.keys("F12")
        same("F12 after distinct: the game's own colours again", picture(game), menu)
        closed(game, "cycling back")
    finally:
        game.kill()
    check(remembered(config) == "classic\n", "back to classic is remembered: %r" % remembered(config))

    with open(palette_file(config), "w") as f:
        f.write("plaid\n")
    err = starts(binary, server, workdir, config, [], menu, "a bad file: the game's own colours")
    lines = err.splitlines()
    check(len(lines) == 1 and palette_file(config) in lines[0] and "plaid" not in lines[0],
          "a bad file is ignored with one line naming it: %r" % err)

    # A folder that cannot be made: the palette still changes, and one line says it is not kept.
    blocked = os.path.join(workdir, "blocked")
    with open(blocked, "w") as f:
        f.write("a file where the folder should be\n")
    game = Game(binary, server, workdir, [], config=blocked)
    try:
        game.keys("space")
        game.keys("F12")
        game.keys("F12")
        game.keys("F12")
        same("unremembered F12 still changes the palette", picture(game), in_distinct)
        err = closed(game, "nowhere to remember")
    finally:
        game.kill()
    check(len(err.splitlines()) == 1 and "not be remembered" in err, "said once: %r" % err)


def unknown_name(binary, display):
    env = dict(os.environ, DISPLAY=display)
    p = subprocess.run([binary, "--palette", "sepia"], env=env, capture_output=True, text=True, timeout=TIMEOUT)
    check(p.returncode == 2 and p.stderr.startswith("tintpuzzler: no palette named 'sepia' (there are classic, distinct)\n")
          and p.stdout == "", "an unknown palette: status %d, %r" % (p.returncode, p.stderr[:100]))


def visit(paths, server, workdir):
    binary = paths["tintpuzzler"]
    config = os.path.join(workdir, "player")
    menu = f12_and_recording(binary, paths["tintpuzzler-replay"], server, workdir, config)
    choices(binary, paths["tintpuzzler-replay"], server, workdir, config, menu)
    unknown_name(binary, server.display)


if __name__ == "__main__":
    xsession.main(__doc__, "palette window test", ("Xvfb", "xdotool", "xwd"), "xvfb xdotool x11-apps",
                  ("tintpuzzler", "tintpuzzler-replay"), visit)
