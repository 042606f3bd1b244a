#!/usr/bin/env python3
"""The Windows window's own behaviour under Wine: each key gives the codes
the Linux window gives for it, read back from a game recorded at the main
menu (which reads every key and ignores all but its four commands); Alt+Enter
toggles full screen and back, and types nothing; logging off ends the game
at once with status 0 and a finished recording.

Usage: wine_window_test.py BUILD_DIR WIN_DIR
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import winesession  # noqa: E402
import xsession  # noqa: E402
from xsession import Game, check  # noqa: E402

# The key as xdotool names it, and what the recording writes for it (None:
# no code at all).
KEYS = [
    ("F1", "<F1>"), ("F2", "<F2>"), ("F3", "<F3>"), ("F4", "<F4>"), ("F5", "<F5>"),
    ("F6", "<F6>"), ("F7", "<F7>"), ("F8", "<F8>"), ("F9", "<F9>"), ("F10", "<F10>"),
    ("Home", "<HOME>"), ("End", "<END>"), ("Prior", "<PGUP>"), ("Next", "<PGDN>"),
    ("Insert", "<INS>"), ("Delete", "<DEL>"),
    ("Up", "<UP>"), ("Down", "<DOWN>"), ("Left", "<LEFT>"), ("Right", "<RIGHT>"),
    ("Escape", "<ESC>"), ("BackSpace", "<BKSP>"), ("Tab", "<TAB>"), ("Return", "<ENTER>"),
    ("KP_Enter", "<ENTER>"),
    # The keypad with NumLock off is a second set of cursor keys.
    ("KP_Home", "<HOME>"), ("KP_Up", "<UP>"), ("KP_Next", "<PGDN>"), ("KP_Insert", "<INS>"),
    ("KP_Delete", "<DEL>"),
    ("ctrl+a", "<#1>"), ("ctrl+z", "<#26>"),
    ("a", "a"), ("Z", "Z"), ("1", "1"), ("exclam", "!"), ("space", "<SPACE>"),
    # Characters beyond ASCII through code page 437.
    ("eacute", "<#130>"),
    # Left Alt with a letter is no character on a PC.
    ("alt+a", None),
    # Keys no PC game was given.
    ("F11", None), ("F12", None),
]


def keys(exe, wine, server, workdir):
    recording = os.path.join(workdir, "keys.txt")
    game = Game(exe, server, workdir, ["--record", wine.path(recording)], wine=wine)
    try:
        game.keys("space")  # the title page, then the main menu
        opened = game.placement()
        game.keys("alt+Return")
        full = game.placement()
        game.keys("alt+Return")
        check(full == (0, 0, 1280, 1024) and game.placement() == opened,
              "Alt+Enter fills the screen and gives the window back: %r, then %r" % (full, game.placement()))
        game.keys_no_wait(*(k for k, _ in KEYS))
        game.keys_no_wait("e")  # Exit: the recording then holds every key the game read
        status, _, err = game.finish()
        check(status == 0, "Exit after the keys: status %r %r" % (status, err))
    finally:
        game.kill()
    got = xsession.recorded_keys(recording)
    expected = ["<SPACE>"] + [t for _, t in KEYS if t is not None] + ["e"]
    check(got == expected, "every key gives the Linux window's codes: %s" % (
        "as expected" if got == expected else "got %r, expected %r" % (got, expected)))


def remembered(wine):
    """The palette the Windows program remembers, or None."""
    for folder in wine.palette_folders():
        with open(os.path.join(folder, "palette")) as f:
            return f.read()
    return None


def palette(exe, wine, server, workdir):
    """F12 changes the palette and %APPDATA% remembers it, the second time over the first file."""
    for folder in wine.palette_folders():
        shutil.rmtree(folder)
    game = Game(exe, server, workdir, [], wine=wine)
    try:
        game.keys("space")
        game.keys("F12")
        first = remembered(wine)
        game.keys("F12")
        second = remembered(wine)
        game.keys_no_wait("e")
        status, _, err = game.finish()
    finally:
        game.kill()
    check(status == 0 and "tintpuzzler" not in err and (first, second) == ("distinct\n", "classic\n"),
          "F12 is remembered in %%APPDATA%%, and again over it: %r, %r (status %r, %r)" % (first, second, status, err))


def logging_off(exe, wine, server, workdir):
    recording = os.path.join(workdir, "logoff.txt")
    game = Game(exe, server, workdir, ["--record", wine.path(recording)], wine=wine)
    try:
        game.keys("space")  # at the main menu, waiting for a key
        # What the system does at log-off: asks every window, then tells it the session ends.
        wine.quietly("wineboot", "--end-session")
        status, _, err = game.finish()
        check(status == 0, "logging off at the menu: status %r %r" % (status, err))
    finally:
        game.kill()
    check(xsession.recorded_keys(recording) == ["<SPACE>"] and open(recording).read().endswith("@shot last\n"),
          "the recording is finished when the session ends: %r" % open(recording).read()[-60:])


def visit(build, win_dir, exe, wine, server, workdir):
    keys(exe, wine, server, workdir)
    palette(exe, wine, server, workdir)
    logging_off(exe, wine, server, workdir)


if __name__ == "__main__":
    winesession.main(__doc__, "Wine window test", ("Xvfb", "xdotool", "xwd", "wine", "wineserver"),
                     "xvfb xdotool x11-apps wine wine64", (), visit)
