#!/usr/bin/env python3
"""Faults in the window build: the window closed by the window manager's
close message, SIGINT and SIGTERM, each arriving while the board is drawn,
during the win display's flash, in the settings value picker and at the
settings error box. Each ends the program at once with status 0 and leaves
nothing running. Waiting at the error box and in the flash uses no CPU.
(A start with no display is the window test's.)

Usage: window_faults_test.py BUILD_DIR
"""
import itertools
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import uuid

from xsession import TIMEOUT, XServer, check, failures, run

# Closing must end the program this quickly (sanitizer builds included).
AT_ONCE = 2.0


def close_message(display_number, window):
    """What a window manager sends when the close button is clicked: a
    WM_DELETE_WINDOW client message, spoken straight to the X server."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(TIMEOUT)
    s.connect("/tmp/.X11-unix/X" + display_number)

    def read(n):
        data = b""
        while len(data) < n:
            chunk = s.recv(n - len(data))
            if not chunk:
                raise RuntimeError("X server closed the connection")
            data += chunk
        return data

    s.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
    head = read(8)
    if head[0] != 1:
        raise RuntimeError("X server refused the connection")
    read(struct.unpack("<H", head[6:8])[0] * 4)

    def atom(name):
        data = name.encode()
        pad = (4 - len(data) % 4) % 4
        s.sendall(struct.pack("<BBHHxx", 16, 0, 2 + (len(data) + pad) // 4, len(data)) + data + b"\0" * pad)
        while True:
            reply = read(32)
            if reply[0] == 1:
                return struct.unpack("<I", reply[8:12])[0]
            if reply[0] == 0:
                raise RuntimeError("X error %d" % reply[1])

    protocols, delete = atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW")
    event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
    s.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
    atom("WM_PROTOCOLS")  # a round trip: the message has been delivered
    s.close()


class Game:
    """tintpuzzler on the X server, with its key and frame timestamps."""

    def __init__(self, binary, server, workdir):
        self.server = server
        self.trace = os.path.join(workdir, "trace-%s.txt" % uuid.uuid4().hex)
        # Whatever the program starts inherits this mark, so leftovers can be found.
        self.mark = "TINT_FAULTS_RUN=" + uuid.uuid4().hex
        name, value = self.mark.split("=")
        env = dict(os.environ, DISPLAY=server.display, TINTPUZZLER_TRACE=self.trace)
        env[name] = value
        for k in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY"):
            env.pop(k, None)
        self.env = env
        # A shell's background job ignores SIGINT; a player's terminal does not.
        self.proc = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        self.window = int(run("xdotool", "search", "--sync", "--pid", str(self.proc.pid), "--name",
                              "^Tintpuzzler$", env=env).split()[0])
        run("xdotool", "windowfocus", "--sync", str(self.window), env=env)
        self.wait_frames(1)

    def stamps(self, kind):
        try:
            with open(self.trace) as f:
                return [int(line.split()[1]) for line in f if line.startswith(kind + " ")]
        except FileNotFoundError:
            return []

    def wait_frames(self, count):
        """Until count frames have been shown and the picture has settled."""
        deadline = time.monotonic() + TIMEOUT
        while len(self.stamps("frame")) < count:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("no frame %d (status %s)" % (count, self.proc.poll()))
            time.sleep(0.01)
        seen = len(self.stamps("frame"))
        while True:
            time.sleep(0.15)
            now = len(self.stamps("frame"))
            if now == seen:
                return now
            seen = now

    def keys(self, *names):
        before = len(self.stamps("frame"))
        run("xdotool", "key", "--delay", "30", *names, env=self.env)
        return self.wait_frames(before + 1)

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def close(self, how):
        if how == "SIGINT":
            self.proc.send_signal(signal.SIGINT)
        elif how == "SIGTERM":
            self.proc.send_signal(signal.SIGTERM)
        else:
            close_message(self.server.number, self.window)

    def finish(self):
        try:
            out, err = self.proc.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            out, err = self.proc.communicate()
            return None, out.decode(), err.decode()
        return self.proc.returncode, out.decode(), err.decode()

    def leftovers(self):
        """Processes still carrying this run's mark."""
        found = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if self.mark.encode() in f.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                pass
        return found

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def code_for(replay, second):
    """The code a game of 3 positions, 4 colours and no repeats gets when it
    starts in that second, found by letting the replay driver try them all."""
    setup = "<ENTER> c p 3 <ENTER> c 4 <ENTER> d n <ENTER> m S "
    for guess in itertools.permutations("kbgy", 3):
        script = setup + " <RIGHT> ".join(guess) + " <ENTER> x E\n"
        p = subprocess.run([replay, "--clock", str(second), "-"], input=script, capture_output=True, text=True,
                           timeout=TIMEOUT)
        if p.returncode == 0:  # solved: the flash took x, the menu took E
            return guess
    raise RuntimeError("no code solves the game of second %d" % second)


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
    run("xdotool", "key", "s", env=game.env)


def flash(game, replay):
    game.keys("space")
    game.keys("c", "p", "3", "Return", "c", "4", "Return", "d", "n", "Return", "m")
    # Start the game early in a second, so the code's second is known.
    while time.time() % 1.0 > 0.3:
        time.sleep(0.02)
    second = int(time.time())
    game.keys("s")
    for candidate in (second, second + 1):
        guess = code_for(replay, candidate)
        keys = []
        for n, letter in enumerate(guess):
            keys += (["Right"] if n else []) + [letter]
        game.keys(*keys)
        enter_at = time.monotonic_ns()
        run("xdotool", "key", "Return", env=game.env)
        if flashes(game, enter_at):
            return
    raise RuntimeError("the game was not solved: no flash")


def settings_picker(game, replay):
    game.keys("space")
    game.keys("c", "p", "Right")


def error_box(game, replay):
    game.keys("space")
    game.keys("c", "p", "6", "Return", "c", "4", "Return", "d", "n", "Return")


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
    for (where, reach), how in itertools.product(STATES, ("window closed", "SIGINT", "SIGTERM")):
        game = Game(binary, server, workdir)
        try:
            reach(game, replay)
            if how == "SIGTERM" and reach in (flash, error_box):
                idle_cpu(game, where)
            start = time.monotonic()
            game.close(how)
            status, out, err = game.finish()
            elapsed = time.monotonic() - start
            check(status == 0 and elapsed < AT_ONCE,
                  "%s %s: status %r after %.0f ms%s" % (how, where, status, elapsed * 1000,
                                                        "" if status == 0 else "\n" + err[-2000:]))
            check(not game.leftovers(), "%s %s: nothing left running" % (how, where))
        except (RuntimeError, subprocess.SubprocessError) as e:
            check(False, "%s %s: %s" % (how, where, e))
        finally:
            game.kill()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    binary, replay = os.path.join(build, "tintpuzzler"), os.path.join(build, "tintpuzzler-replay")
    missing = [t for t in ("Xvfb", "xdotool") if shutil.which(t) is None]
    if missing:
        sys.exit("window faults test needs %s (Debian: xvfb xdotool)" % ", ".join(missing))
    for b in (binary, replay):
        if not os.access(b, os.X_OK):
            sys.exit("no %s" % b)

    server = XServer()
    try:
        with tempfile.TemporaryDirectory() as workdir:
            faults(binary, replay, server, workdir)
    finally:
        server.close()
    if failures:
        sys.exit("window faults test: %d check(s) failed" % len(failures))
    print("window faults test: every check passed")


if __name__ == "__main__":
    main()
