#!/usr/bin/env python3
"""A game played in the real window with --record, then replayed: the
replay's last shot is the window's last picture, pixel for pixel. And what
--record does with a file it cannot write.

Usage: window_record_test.py BUILD_DIR
"""
import os
import re
import resource
import subprocess
import sys
import time

# xsession lives in tools/: the start-up measurement in bench/ uses it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import xsession  # noqa: E402
from xsession import TIMEOUT, Game, check, read_png  # noqa: E402

SRC_W, SRC_H = 640, 350


def source_pixels(shot):
    """The 640x350 picture inside a window screenshot. The window is
    960x720, 4:3 already, so the picture fills it with no bars."""
    w, h, _ = shot
    if not check((w, h) == (960, 720), "the screenshot is of the 960x720 window (got %dx%d)" % (w, h)):
        return []
    return xsession.window_picture(shot)[0]


def recorded_game(binary, replay, server, workdir):
    recording = os.path.join(workdir, "game.txt")
    game = Game(binary, server, workdir, ["--record", recording])
    try:
        check(game.geometry() == (960, 720), "the recorded game's window is 960x720")
        game.keys("space")
        time.sleep(0.4)  # a player who takes a moment at the menu
        game.keys("s")
        for name in ("k", "Right", "b", "Right", "g", "Left", "Right", "Right", "y"):
            game.keys(name)
        game.keys("Return")  # scored against a secret code drawn from the clock
        time.sleep(0.3)
        game.keys("Escape")
        game.keys("n")
        game.keys("r", "Right", "w")
        window_picture = source_pixels(game.screenshot())
        game.keys_no_wait("alt+F4")
        status, _, err = game.finish()
        check(status == 0, "closing the recorded game ends with status 0 (got %r, %r)" % (status, err))
    finally:
        game.kill()

    with open(recording) as f:
        text = f.read()
    clock = re.search(r"^# clock (\d+)$", text, re.M)
    check(clock is not None and abs(int(clock.group(1)) - time.time()) < 120,
          "the recording names the clock the game started on: %r" % text[:120])
    check(re.search(r"^@wait \d+ ", text, re.M) is not None and "<RIGHT>" in text and "<ENTER>" in text,
          "the recording has the waits and the keys by name")

    shots = os.path.join(workdir, "replayed")
    p = subprocess.run([replay, "--shots", shots, recording], capture_output=True, text=True, timeout=TIMEOUT)
    check(p.returncode == 3, "the replay stops where the window was closed, waiting for a key: %d %r" % (
        p.returncode, p.stderr))
    w, h, replayed = read_png(os.path.join(shots, "last.png"))
    differ = sum(1 for a, b in zip(window_picture, replayed) if a != b)
    check((w, h) == (SRC_W, SRC_H) and differ == 0,
          "the replay's last shot is the window's last picture: %d of %d pixels differ" % (differ, SRC_W * SRC_H))


def left_alt_keys(binary, server, workdir):
    """Left Alt with a letter is no character, and a letter typed just
    before Left Alt goes down is one, however late the window reads them."""
    recording = os.path.join(workdir, "alt.txt")
    game = Game(binary, server, workdir, ["--record", recording])
    try:
        game.keys("space")
        game.keys("s")
        for _ in range(3):
            game.xdotool("key", "--delay", "0", "alt+k")
            game.xdotool("key", "--delay", "0", "b", "keydown", "Alt_L", "sleep", "0.2", "keyup", "Alt_L")
        game.wait_frames(game.frames())
        game.close("SIGTERM")
        status, _, err = game.finish()
    finally:
        game.kill()
    keys = " ".join(xsession.recorded_keys(recording))
    check(status == 0 and keys == "<SPACE> s b b b",
          "at the board, Alt+K three times gives nothing and B before Alt three B's: %r, %r" % (keys, err))


def russian_layout(binary, workdir):
    """With a layout of no Latin letters the keys play as their places on a
    US keyboard: S starts the game at the menu, Shift+K paints black. On an X
    server of its own, whose layout no other test sees."""
    server = xsession.XServer()
    try:
        recording = os.path.join(workdir, "ru.txt")
        game = Game(binary, server, workdir, ["--record", recording])
        try:
            # Set while the game is connected: the server's last client
            # leaving would bring its own layout back.
            xsession.run("setxkbmap", "-display", server.display, "ru")
            game.keys("space")
            game.keys_no_wait("Cyrillic_yeru")  # the S key
            game.keys_no_wait("Cyrillic_EL")  # Shift and the K key
            game.wait_frames(game.frames())
            game.close("SIGTERM")
            status, _, err = game.finish()
        finally:
            game.kill()
    finally:
        server.close()
    keys = " ".join(xsession.recorded_keys(recording))
    check(status == 0 and keys == "<SPACE> s K",
          "a Russian layout's S starts the game and Shift+K paints: %r, %r" % (keys, err))


def unwritable(binary, display, workdir):
    env = dict(os.environ, DISPLAY=display)
    fifo = os.path.join(workdir, "unread.fifo")
    os.mkfifo(fifo)
    for target, reason in ((os.path.join(workdir, "no-such-folder", "game.txt"), "No such file"),
                           (workdir, "Is a directory"), (fifo, "nothing reads from this pipe")):
        start = time.monotonic()
        p = subprocess.run([binary, "--record", target], env=env, capture_output=True, text=True, timeout=TIMEOUT)
        check(p.returncode == 2 and p.stderr.startswith("tintpuzzler: cannot record into %s: " % target)
              and reason in p.stderr and len(p.stderr.splitlines()) == 1 and p.stdout == ""
              and time.monotonic() - start < 2,
              "--record %s: status %d before any window, %r" % (target, p.returncode, p.stderr))


def no_display(binary, workdir):
    """No window to be had: an old recording stays as it was and no new one
    is made; status 255 and one line on standard error, as without --record."""
    env = xsession.without_display()
    old = os.path.join(workdir, "old-game.txt")
    with open(old, "w") as f:
        f.write("# clock 5\nx\n@shot last\n")
    new = os.path.join(workdir, "new-game.txt")
    for target in (old, new):
        p = subprocess.run([binary, "--record", target], env=env, capture_output=True, text=True, timeout=TIMEOUT)
        check(p.returncode == 255 and len(p.stderr.splitlines()) == 1
              and p.stderr.startswith("tintpuzzler: no display found"),
              "--record with no display: status %d, %r" % (p.returncode, p.stderr))
    check(open(old).read() == "# clock 5\nx\n@shot last\n", "with no display, FILE keeps what it held")
    check(not os.path.exists(new), "with no display, no FILE is made")


def failed_writes(binary, replay, server, workdir):
    """A write the recording cannot make: one message naming the file and
    why, the game goes on to its end, and what was written replays."""
    sized = os.path.join(workdir, "sized.txt")
    fifo = os.path.join(workdir, "left.fifo")
    os.mkfifo(fifo)
    cases = [("a full disk", "/dev/full", "No space left", None)] if os.path.exists("/dev/full") else []
    # The header and two or three keys fit in the limit.
    cases += [("a pipe whose reader leaves", fifo, "Broken pipe", None),
              ("a file-size limit", sized, "File too large", 150)]
    for name, target, reason, limit in cases:
        reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK) if target == fifo else None
        # The program gets the signals as a shell leaves them (Python's
        # subprocess puts back SIGPIPE and SIGXFSZ), so what is seen is its own handling.
        game = Game(binary, server, workdir, ["--record", target])
        try:
            if reader is not None:
                header = os.read(reader, 4096).decode()
                check(header.startswith("# A game recorded"), "%s: the header came through: %r" % (name, header))
                os.close(reader)
            if limit is not None:
                # Set once the window is up: the limit holds for the trace
                # of frames too, so from here the keys go without watching frames.
                resource.prlimit(game.proc.pid, resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))
            for key in ("space", "i", "space", "space"):
                if limit is None:
                    game.keys(key)
                else:
                    game.keys_no_wait(key)
                    time.sleep(0.3)
            game.keys_no_wait("e")  # finish waits for the end
            status, _, err = game.finish()
        finally:
            game.kill()
        check(status == 0 and err.count(target) == 1 and reason in err and len(err.splitlines()) == 1,
              "%s: the game goes on and the message names the file once: %r %r" % (name, status, err))
    text = open(sized).read()
    check(len(text) < 150 and re.search(r"\n@wait \d+ \S+\n\Z", text),
          "a file-size limit: the recording ends with the last whole line: %r" % text)
    p = subprocess.run([replay, sized], capture_output=True, text=True, timeout=TIMEOUT)
    check(p.returncode == 3 and "end of the script" in p.stderr,
          "a file-size limit: the replay plays what was written: %d %r" % (p.returncode, p.stderr))


def recorded(paths, server, workdir):
    binary = paths["tintpuzzler"]
    recorded_game(binary, paths["tintpuzzler-replay"], server, workdir)
    left_alt_keys(binary, server, workdir)
    russian_layout(binary, workdir)
    unwritable(binary, server.display, workdir)
    no_display(binary, workdir)
    failed_writes(binary, paths["tintpuzzler-replay"], server, workdir)


if __name__ == "__main__":
    xsession.main(__doc__, "recorded game test", ("Xvfb", "xdotool", "xwd", "setxkbmap"),
                  "xvfb xdotool x11-apps x11-xkb-utils",
                  ("tintpuzzler", "tintpuzzler-replay"), recorded)
