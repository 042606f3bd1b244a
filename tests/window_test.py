#!/usr/bin/env python3
"""The real window under a virtual X server: a player's whole visit typed
with xdotool, what the window shows, how it closes, and the start-up
message when there is no display at all.

Usage: window_test.py BUILD_DIR
"""
import os
import subprocess
import sys
from collections import Counter

# xsession lives in tools/: the start-up measurement in bench/ uses it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import xsession  # noqa: E402
from xsession import NO_GRAPHICS, TIMEOUT, Game, check  # noqa: E402

EGA = {
    0x000000: "black", 0x0000AA: "blue", 0x00AA00: "green", 0x00AAAA: "cyan",
    0xAA0000: "red", 0xAA00AA: "magenta", 0xAA5500: "brown", 0xAAAAAA: "light grey",
    0x555555: "dark grey", 0x5555FF: "light blue", 0x55FF55: "light green",
    0x55FFFF: "light cyan", 0xFF5555: "light red", 0xFF55FF: "light magenta",
    0xFFFF55: "yellow", 0xFFFFFF: "white",
}


def palette_check(shot, expected, what):
    """The picture is made of the palette: the colours covering most of it are
    EGA colours, and each expected one is there in strength."""
    width, height, pixels = shot
    counts = Counter(pixels)
    total = width * height
    in_palette = sum(n for c, n in counts.items() if c in EGA)
    check(in_palette >= 0.85 * total,
          "%s: %.0f%% of the pixels are palette colours" % (what, 100.0 * in_palette / total))
    for colour in expected:
        n = counts.get(colour, 0)
        check(n >= 100, "%s: %s (%06X) on screen, %d pixels" % (what, EGA[colour], colour, n))


def full_visit(binary, server, workdir):
    game = Game(binary, server, workdir)
    try:
        check(game.geometry() == (960, 720), "opens at 960x720 on a 1280x1024 screen: %r" % (game.geometry(),))
        game.keys("space")  # the title page waits for any key
        check(game.wait_traced("pointer-hidden", 1), "a key press hides the pointer")
        # A player's mouse moves in many small steps; motion just after the
        # window changed is taken for the window's own, so keep moving.
        for step in range(20):
            game.xdotool("mousemove", "--window", game.window, 200 + 10 * step, 150)
            if game.wait_traced("pointer-shown", 1, timeout=0.25):
                break
        check(game.traced("pointer-shown") == 1, "moving the mouse brings the pointer back")
        game.keys("alt+Return")
        check(game.traced("pointer-hidden") == 2 and game.traced("pointer-shown") == 1,
              "full screen hides the pointer, and the window growing under it does not bring it back")
        game.keys("alt+Return")
        palette_check(game.screenshot(), [0xAAAAAA, 0x00AAAA, 0x0000AA, 0xFFFF55, 0xFFFFFF, 0x000000],
                      "main menu")
        game.keys_no_wait("alt+e")  # no character on a PC, so not Exit
        game.keys("s")
        game.keys("k", "Right", "b", "Right", "g", "Right", "y", "Return")
        palette_check(game.screenshot(), [0xAAAAAA, 0x0000AA, 0x00AA00, 0xFFFF55, 0xAA0000, 0xFFFFFF,
                                          0x000000, 0xAA5500], "board after one row")

        # Letter-boxed when the window is wider than 4:3: bars left and right.
        game.resized(1200, 720)
        w, h, px = game.screenshot()
        bars = all(px[y * w + x] == 0 for y in range(0, h, 7) for x in list(range(0, 118)) + list(range(1082, 1200)))
        inside = Counter(px[y * w + x] for y in range(h) for x in range(120, 1080))
        check(w == 1200 and bars and inside[0xAAAAAA] > 0.2 * 960 * 720,
              "a wider window shows the 4:3 picture between black bars")

        game.keys("Escape")
        game.keys("y")
        game.keys_no_wait("e")
        status, out, err = game.finish()
        check(status == 0, "Exit from the menu ends with status 0 (got %r)" % status)
        check(out == "", "nothing written to the terminal when the window was there: %r" % out)
    finally:
        game.kill()


def full_screen_without_window_manager(binary, server, workdir):
    """No window manager here takes Alt+Enter's request: the window keeps
    its size, and the whole picture stays fitted to it, going full screen
    and back. Where one does take it, it resizes the window once the
    program has asked; moving and resizing the window by hand does the same,
    and the picture follows the window there too."""
    game = Game(binary, server, workdir)
    try:
        game.keys("space")  # the main menu
        reference, _, _ = xsession.window_picture(game.screenshot())

        def shows_whole_picture(what, size):
            shot = game.screenshot()
            pixels, box, bars = xsession.window_picture(shot)
            differ = sum(1 for a, b in zip(pixels, reference) if a != b)
            check(shot[:2] == size and differ == 0 and bars,
                  "%s: a %dx%d window shows the picture fitted in %r, %d of %d pixels differ%s" % (
                      what, shot[0], shot[1], box, differ, len(reference), "" if bars else ", not black around"))

        def resize(w, h):
            before = game.frames()
            game.xdotool("windowmove", "--sync", game.window, 0, 0)
            game.xdotool("windowsize", "--sync", game.window, w, h)
            game.wait_frames(before + 1)

        game.keys("alt+Return")
        shows_whole_picture("full screen refused", (960, 720))
        game.keys("alt+Return")
        shows_whole_picture("back from full screen refused", (960, 720))
        game.keys("alt+Return")
        resize(1280, 1024)
        shows_whole_picture("full screen granted", (1280, 1024))
        game.keys("alt+Return")
        resize(960, 720)
        shows_whole_picture("back from full screen granted", (960, 720))
        game.close("SIGTERM")
        status, _, _ = game.finish()
        check(status == 0, "closed after going full screen: status %r" % status)
    except RuntimeError as e:
        check(False, "full screen without a window manager: %s" % e)
    finally:
        game.kill()


def closing(binary, server, workdir):
    """Every way of closing ends at once with status 0, like Exit."""
    xsession.closes_at_menu(lambda: Game(binary, server, workdir), ("SIGTERM", "SIGINT", "Alt+F4"), 2.0)


def no_display(binary, display):
    """No window to be had: the message reaches the terminal, status 255."""
    base = xsession.without_display()
    cases = [
        ("no DISPLAY at all", dict(base)),
        ("a display nobody serves", dict(base, DISPLAY=":9999", SDL_VIDEODRIVER="x11")),
        ("a video driver that shows nothing", dict(base, DISPLAY=display, SDL_VIDEODRIVER="dummy")),
    ]
    for name, env in cases:
        p = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=TIMEOUT)
        check(p.returncode == 255 and p.stdout == NO_GRAPHICS,
              "%s: status %d, stdout %r" % (name, p.returncode, p.stdout))
        # One line that says what to set, and none of SDL's own complaints.
        lines = p.stderr.splitlines()
        check(len(lines) == 1 and lines[0].startswith("tintpuzzler: no display found")
              and "DISPLAY" in lines[0] and "WAYLAND_DISPLAY" in lines[0],
              "%s: stderr %r" % (name, p.stderr))
    both = subprocess.run([binary], env=cases[0][1], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, timeout=TIMEOUT).stdout
    check(both.startswith("tintpuzzler: no display found") and both.endswith(NO_GRAPHICS),
          "the terminal shows the missing display before the game's message: %r" % both)


def visit(paths, server, workdir):
    binary = paths["tintpuzzler"]
    full_visit(binary, server, workdir)
    full_screen_without_window_manager(binary, server, workdir)
    closing(binary, server, workdir)
    no_display(binary, server.display)


if __name__ == "__main__":
    xsession.main(__doc__, "window test", ("Xvfb", "xdotool", "xwd"), "xvfb xdotool x11-apps", ["tintpuzzler"],
                  visit)
