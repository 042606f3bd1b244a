#!/usr/bin/env python3
"""The real window under a virtual X server: a player's whole visit typed
with xdotool, what the window shows, how it closes, and the start-up
message when there is no display at all.

Usage: window_test.py BUILD_DIR
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from collections import Counter

from xsession import NO_GRAPHICS, TIMEOUT, XServer, check, failures, run

EGA = {
    0x000000: "black", 0x0000AA: "blue", 0x00AA00: "green", 0x00AAAA: "cyan",
    0xAA0000: "red", 0xAA00AA: "magenta", 0xAA5500: "brown", 0xAAAAAA: "light grey",
    0x555555: "dark grey", 0x5555FF: "light blue", 0x55FF55: "light green",
    0x55FFFF: "light cyan", 0xFF5555: "light red", 0xFF55FF: "light magenta",
    0xFFFF55: "yellow", 0xFFFFFF: "white",
}

class Game:
    """tintpuzzler on the X server, with its key and frame timestamps."""

    def __init__(self, binary, display, workdir):
        self.trace = os.path.join(workdir, "trace-%d.txt" % time.monotonic_ns())
        env = dict(os.environ, DISPLAY=display, TINTPUZZLER_TRACE=self.trace)
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.env = env
        # A shell's background job ignores SIGINT; a player's terminal does not.
        self.proc = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        self.window = run("xdotool", "search", "--sync", "--name", "^Tintpuzzler$", env=env).split()[0]
        run("xdotool", "windowfocus", "--sync", self.window, env=env)
        self.wait_frames(1)

    def frames(self):
        try:
            with open(self.trace) as f:
                return sum(1 for line in f if line.startswith("frame "))
        except FileNotFoundError:
            return 0

    def wait_frames(self, count):
        """Waits until at least count frames were presented, then for the
        picture to settle (no new frame for a moment)."""
        deadline = time.monotonic() + TIMEOUT
        while self.frames() < count:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("no frame %d (status %s)" % (count, self.proc.poll()))
            time.sleep(0.01)
        seen = self.frames()
        while True:
            time.sleep(0.15)
            now = self.frames()
            if now == seen:
                return now
            seen = now

    def keys(self, *names):
        """Types keys and waits for the picture they change."""
        before = self.frames()
        run("xdotool", "key", "--delay", "30", *names, env=self.env)
        return self.wait_frames(before + 1)

    def keys_no_wait(self, *names):
        run("xdotool", "key", "--delay", "30", *names, env=self.env)

    def screenshot(self):
        raw = subprocess.run(["xwd", "-id", self.window, "-silent"], env=self.env, check=True,
                             capture_output=True, timeout=TIMEOUT).stdout
        return parse_xwd(raw)

    def geometry(self):
        out = run("xdotool", "getwindowgeometry", "--shell", self.window, env=self.env)
        g = dict(line.split("=", 1) for line in out.split())
        return int(g["WIDTH"]), int(g["HEIGHT"])

    def finish(self):
        try:
            out, err = self.proc.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            out, err = self.proc.communicate()
            return None, out, err
        return self.proc.returncode, out.decode(), err.decode()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def parse_xwd(raw):
    """An X window dump of a TrueColor window: (width, height, pixels as 0xRRGGBB)."""
    fields = struct.unpack(">25I", raw[:100])
    header_size, _version, pixmap_format, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    if pixmap_format != 2 or bits_per_pixel != 32:
        raise RuntimeError("unexpected dump: format %d, %d bits" % (pixmap_format, bits_per_pixel))
    data = raw[header_size + ncolors * 12:]
    order = "<" if byte_order == 0 else ">"

    def channel(p, mask):
        shift = (mask & -mask).bit_length() - 1
        return (p & mask) >> shift

    pixels = []
    for y in range(height):
        row = struct.unpack_from(order + "%dI" % width, data, y * bytes_per_line)
        pixels.extend(channel(p, red_mask) << 16 | channel(p, green_mask) << 8 | channel(p, blue_mask)
                      for p in row)
    return width, height, pixels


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


def full_visit(binary, display, workdir):
    game = Game(binary, display, workdir)
    try:
        check(game.geometry() == (960, 720), "opens at 960x720 on a 1280x1024 screen: %r" % (game.geometry(),))
        game.keys("space")  # the title page waits for any key
        palette_check(game.screenshot(), [0xAAAAAA, 0x00AAAA, 0x0000AA, 0xFFFF55, 0xFFFFFF, 0x000000],
                      "main menu")
        game.keys_no_wait("alt+e")  # no character on a PC, so not Exit
        game.keys("s")
        game.keys("k", "Right", "b", "Right", "g", "Right", "y", "Return")
        palette_check(game.screenshot(), [0xAAAAAA, 0x0000AA, 0x00AA00, 0xFFFF55, 0xAA0000, 0xFFFFFF,
                                          0x000000, 0xAA5500], "board after one row")

        # Letter-boxed when the window is wider than 4:3: bars left and right.
        before = game.frames()
        # (xwd sees only what is on the screen, so the window moves to its corner)
        run("xdotool", "windowmove", "--sync", game.window, "0", "0", env=game.env)
        run("xdotool", "windowsize", game.window, "1200", "720", env=game.env)
        game.wait_frames(before + 1)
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


def closing(binary, display, workdir):
    """Every way of closing ends at once with status 0, like Exit."""
    ways = [
        ("SIGTERM", lambda g: g.proc.send_signal(signal.SIGTERM)),
        ("SIGINT", lambda g: g.proc.send_signal(signal.SIGINT)),
        ("Alt+F4", lambda g: g.keys_no_wait("alt+F4")),
    ]
    for name, close in ways:
        game = Game(binary, display, workdir)
        try:
            game.keys("space")  # at the main menu, waiting for a key
            start = time.monotonic()
            close(game)
            status, _, _ = game.finish()
            elapsed = time.monotonic() - start
            check(status == 0 and elapsed < 2.0,
                  "%s at the menu: status %r after %.0f ms" % (name, status, elapsed * 1000))
        finally:
            game.kill()


def no_display(binary, display):
    """No window to be had: the message reaches the terminal, status 255."""
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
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


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.join(os.path.abspath(sys.argv[1]), "tintpuzzler")
    missing = [t for t in ("Xvfb", "xdotool", "xwd") if shutil.which(t) is None]
    if missing:
        sys.exit("window test needs %s (Debian: xvfb xdotool x11-apps)" % ", ".join(missing))
    if not os.access(binary, os.X_OK):
        sys.exit("no %s" % binary)

    server = XServer()
    try:
        with tempfile.TemporaryDirectory() as workdir:
            full_visit(binary, server.display, workdir)
            closing(binary, server.display, workdir)
            no_display(binary, server.display)
    finally:
        server.close()
    if failures:
        sys.exit("window test: %d check(s) failed" % len(failures))
    print("window test: every check passed")


if __name__ == "__main__":
    main()
