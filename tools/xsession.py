"""What the window scripts in tests/ and the measurements in bench/startup/
and bench/win32/ share: a private X server, the game running on it with its
key and frame timestamps, the X11 requests a window manager would send,
window dumps, the sanitizer suppressions for system libraries, and a
running tally of checks."""
import glob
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
import zlib

TIMEOUT = 10.0
NO_GRAPHICS = "\n\nGraphics not supported.  See TINTPUZL.DOC\n"

# Sanitizer builds: leaks inside system libraries are not the program's, and
# the list of suppressions used is no output of the program's either.
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window_lsan.supp")
os.environ["LSAN_OPTIONS"] = ":".join(
    filter(None, [os.environ.get("LSAN_OPTIONS"), "suppressions=" + SUPPRESSIONS, "print_suppressions=0"]))

# The settings dialled at the main menu for a game of few codes (three of
# four colours, no repeats), and those codes.
FEW_CODES = ["c", "p", "3", "Return", "c", "4", "Return", "d", "n", "Return", "m"]
CODES = ["".join(p) for p in itertools.permutations("kbgy", 3)]

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(*args, timeout=TIMEOUT, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=timeout, **kw).stdout


def tally(what):
    """Ends a script: exits with the number of failed checks, if any."""
    if failures:
        sys.exit("%s: %d check(s) failed" % (what, len(failures)))
    print("%s: every check passed" % what)


def without_display():
    """This environment with no display named and no video driver chosen."""
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}


def trace_stamps(path, kind):
    """The timestamps of one kind of line ("frame", "key", ...) a program
    appended to its TINTPUZZLER_TRACE file so far."""
    try:
        with open(path) as f:
            return [int(line.split()[1]) for line in f if line.startswith(kind + " ")]
    except FileNotFoundError:
        return []


def wait_stamps(path, kind, count, proc, timeout=TIMEOUT, poll=0.01):
    """The timestamps of one kind once the trace holds at least count of
    them; RuntimeError when the program ends or the time is up first."""
    deadline = time.monotonic() + timeout
    while True:
        stamps = trace_stamps(path, kind)
        if len(stamps) >= count:
            return stamps
        if time.monotonic() > deadline or proc.poll() is not None:
            raise RuntimeError("no %s %d (status %s)" % (kind, count, proc.poll()))
        time.sleep(poll)


def settle(path, quiet):
    """Waits until no frame has come for quiet seconds; the frames so far."""
    seen = len(trace_stamps(path, "frame"))
    while True:
        time.sleep(quiet)
        now = len(trace_stamps(path, "frame"))
        if now == seen:
            return now
        seen = now


def focused_window(proc, env, only_visible=False):
    """The program's window once it is there, given the keyboard focus."""
    visible = ["--onlyvisible"] if only_visible else []
    window = int(run("xdotool", "search", "--sync", *visible, "--pid", str(proc.pid), "--name", "^Tintpuzzler$",
                     env=env).split()[0])
    run("xdotool", "windowfocus", "--sync", str(window), env=env)
    return window


def stop(proc):
    """Ends a program with SIGTERM, or SIGKILL when that is not enough."""
    proc.terminate()
    try:
        proc.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def cpu_ns(pid):
    """CPU time of every thread of pid, in ns (scheduler accounting)."""
    total = 0
    for stat in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except (OSError, IndexError):
            pass  # a thread that ended meanwhile
    return total


class XServer:
    """A private Xvfb on the first free display number."""

    def __init__(self, screen="1280x1024x24"):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.number = f.readline().strip()
        if not self.number:
            self.proc.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + self.number

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=TIMEOUT)


class Game:
    """tintpuzzler on the X server, with its key and frame timestamps."""

    def __init__(self, binary, server, workdir, args=(), wine=None, config=None):
        """wine: a winesession.Wine that runs the Windows program instead.
        config: the configuration folder (XDG_CONFIG_HOME) the game keeps its
        palette in; by default the one main() set for the whole script."""
        self.server = server
        self.trace = os.path.join(workdir, "trace-%s.txt" % uuid.uuid4().hex)
        # Whatever the program starts inherits this mark, so leftovers can be found.
        self.mark = "TINT_WINDOW_RUN=" + uuid.uuid4().hex
        name, value = self.mark.split("=")
        env = dict(without_display(), DISPLAY=server.display, TINTPUZZLER_TRACE=self.trace)
        env[name] = value
        if config is not None:
            env["XDG_CONFIG_HOME"] = config
        command = [binary, *args]
        if wine is not None:
            env.update(wine.env, TINTPUZZLER_TRACE=wine.path(self.trace))
            command = wine.command(binary, args)
        self.env = env
        # Under Wine the helper processes the program starts inherit its
        # output and outlive it: files, not pipes, so nobody waits on them.
        self.outputs = None
        out = err = subprocess.PIPE
        if wine is not None:
            self.outputs = out, err = tuple(tempfile.TemporaryFile(dir=workdir) for _ in range(2))
        # A shell's background job ignores SIGINT; a player's terminal does not.
        self.proc = subprocess.Popen(command, env=env, stdout=out, stderr=err,
                                     preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        # Wine gives each program a hidden window of the same name besides.
        self.window = focused_window(self.proc, env, only_visible=wine is not None)
        self.wait_frames(1)

    def xdotool(self, *args):
        return run("xdotool", *(str(a) for a in args), env=self.env)

    def stamps(self, kind):
        return trace_stamps(self.trace, kind)

    def frames(self):
        return len(self.stamps("frame"))

    def traced(self, kind):
        """How many times the window logged an event of that kind."""
        return len(self.stamps(kind))

    def wait_traced(self, kind, count, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while self.traced(kind) < count and time.monotonic() < deadline:
            time.sleep(0.02)
        return self.traced(kind) >= count

    def wait_frames(self, count):
        """Waits until at least count frames were presented, then for the
        picture to settle (no new frame for a moment)."""
        wait_stamps(self.trace, "frame", count, self.proc)
        return settle(self.trace, 0.15)

    def keys(self, *names):
        """Types keys and waits for the picture they change."""
        before = self.frames()
        self.keys_no_wait(*names)
        return self.wait_frames(before + 1)

    def resized(self, width, height):
        """Moves the window to the screen's corner, where xwd sees all of
        it, resizes it, and waits for the picture that changes."""
        before = self.frames()
        self.xdotool("windowmove", "--sync", self.window, 0, 0)
        self.xdotool("windowsize", self.window, width, height)
        return self.wait_frames(before + 1)

    def keys_no_wait(self, *names):
        self.xdotool("key", "--delay", "30", *names)

    def screenshot(self):
        raw = subprocess.run(["xwd", "-id", str(self.window), "-silent"], env=self.env, check=True,
                             capture_output=True, timeout=TIMEOUT).stdout
        return parse_xwd(raw)

    def placement(self):
        """(x, y, width, height) of the window on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        g = dict(line.split("=", 1) for line in out.split())
        return tuple(int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def geometry(self):
        return self.placement()[2:]

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def close(self, how):
        """Closes the program as a player can: "SIGINT", "SIGTERM", "SIGHUP",
        "Alt+F4", "window destroyed" (by another program, as xdotool
        windowclose does) or the window manager's close message."""
        if how in ("SIGINT", "SIGTERM", "SIGHUP"):
            self.proc.send_signal(getattr(signal, how))
        elif how == "Alt+F4":
            self.keys_no_wait("alt+F4")
        elif how == "window destroyed":
            self.xdotool("windowclose", self.window)
        else:
            close_message(self.server.number, self.window)

    def closed(self, how):
        """Closes the program as close does and waits for it to end:
        (status, stdout, stderr, the seconds that took), as finish."""
        start = time.monotonic()
        self.close(how)
        return (*self.finish(), time.monotonic() - start)

    def finish(self):
        """(status, stdout, stderr) once the program ends; status None when
        it had to be killed."""
        if self.outputs is not None:
            try:
                self.proc.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            out, err = (f.seek(0) or f.read() for f in self.outputs)
            status = self.proc.returncode if self.proc.returncode >= 0 else None
            return status, out.decode(), err.decode()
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


def closes_at_menu(start_game, ways, within):
    """Each way of closing (Game.close's names), at the main menu waiting for
    a key, ends the program with status 0 within the given seconds."""
    for name in ways:
        game = start_game()
        try:
            game.keys("space")  # at the main menu, waiting for a key
            status, _, _, elapsed = game.closed(name)
            check(status == 0 and elapsed < within,
                  "%s at the menu: status %r after %.0f ms" % (name, status, elapsed * 1000))
        finally:
            game.kill()


def recorded_keys(path):
    """The keys a recording holds, as written, without the directives."""
    with open(path) as f:
        words = [w for line in f if not line.startswith("#") for w in line.split()]
    # Each directive takes one word after it.
    return [w for i, w in enumerate(words) if not w.startswith("@") and (i == 0 or not words[i - 1].startswith("@"))]


def row_keys(code):
    """The keys that paint a code into a row, as xdotool names them."""
    keys = []
    for n, letter in enumerate(code):
        keys += (["Right"] if n else []) + [letter]
    return keys


def solving_code(replay, so_far, args=()):
    """Which of CODES solves the game a key script has started, or None:
    the replay driver tries each after the script, and only a solved game
    takes x at the flash and then E at the menu, ending with status 0."""
    for code in CODES:
        script = so_far + " <RIGHT> ".join(code) + " <ENTER> x E\n"
        p = subprocess.run([replay, *args, "-"], input=script, capture_output=True, text=True, timeout=TIMEOUT)
        if p.returncode == 0:
            return code
    return None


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


def fit_4_3(w, h):
    """The largest 4:3 box centred in a w x h window, as the window's
    scaler places the picture: (x, y, width, height)."""
    bw, bh = (h * 4 // 3, h) if w * 3 >= h * 4 else (w, w * 3 // 4)
    return (w - bw) // 2, (h - bh) // 2, bw, bh


def window_picture(shot):
    """The game's 640x350 picture in a window screenshot, found where the
    window's scaler puts it, the largest 4:3 box centred in the window: for
    each source pixel the first window pixel wholly inside its block, which
    the sharp scaler paints in the pixel's own colour (at any box from
    640x480 up). Returns (pixels, the box as x, y, width, height, whether
    everything around the box is black)."""
    w, h, px = shot
    bx, by, bw, bh = fit_4_3(w, h)
    cols = [bx + (x * bw + 639) // 640 for x in range(640)]
    rows = [by + (y * bh + 349) // 350 for y in range(350)]
    pixels = [px[r * w + c] for r in rows for c in cols]
    around = [px[y * w + x] for y in range(0, h, 3) for x in range(0, w, 3)
              if not (bx <= x < bx + bw and by <= y < by + bh)]
    return pixels, (bx, by, bw, bh), not any(around)


def read_png(path):
    """An 8-bit RGB PNG as written by the replay: (width, height, pixels as 0xRRGGBB)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                raise RuntimeError("unexpected PNG: depth %d, colour type %d" % (depth, colour))
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    pixels = [r[3 * x] << 16 | r[3 * x + 1] << 8 | r[3 * x + 2] for r in rows for x in range(width)]
    return width, height, pixels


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


def main(doc, what, tools, debian, programs, body):
    """The whole of a window script: checks its argument (the build folder),
    the tools and the programs it needs, then runs body(paths, server,
    workdir) with the programs' paths by name, and exits with the tally."""
    if len(sys.argv) != 2:
        sys.exit(doc)
    build = os.path.abspath(sys.argv[1])
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        sys.exit("%s needs %s (Debian: %s)" % (what, ", ".join(missing), debian))
    paths = {name: os.path.join(build, name) for name in programs}
    for path in paths.values():
        if not os.access(path, os.X_OK):
            sys.exit("no %s" % path)

    server = XServer()
    try:
        with tempfile.TemporaryDirectory() as workdir:
            # The player's own remembered palette stays out of the tests, and theirs out of it.
            os.environ["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")
            body(paths, server, workdir)
    finally:
        server.close()
    tally(what)
