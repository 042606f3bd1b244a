#!/usr/bin/env python3
"""The Windows program under Wine on a virtual X server: a recorded game
typed with xdotool from the title page through a scored row and a win to
Exit; the window's picture against the replay's shot of its recording,
scaled by our own scaler; how it closes; what it prints; and what the
download holds.

Usage: wine_test.py BUILD_DIR WIN_DIR
  BUILD_DIR  this machine's build: tintpuzzler-replay, tintpuzzler-screenshot
  WIN_DIR    the Windows build (make windows): tintpuzzler.exe and its zip
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
# xsession lives in tools/: the start-up measurement in bench/ uses it too.
sys.path.insert(0, os.path.join(ROOT, "tools"))
import xsession  # noqa: E402
import winesession  # noqa: E402
from xsession import TIMEOUT, Game, check, read_png  # noqa: E402

OBJDUMP = "x86_64-w64-mingw32-objdump"
# What every Windows has: the program brings everything else inside itself.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll",
               "shcore.dll", "dwmapi.dll", "imm32.dll", "winmm.dll", "ole32.dll", "comctl32.dll"}


def replay(build, script, shots=None):
    """Runs the replay driver on a script: its status."""
    args = [os.path.join(build, "tintpuzzler-replay")] + (["--shots", shots] if shots else []) + [script]
    return subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT).returncode


def replayed_picture(build, recording, workdir, size):
    """The replay's last shot of the recording so far, scaled to size x size*3/4
    by the screenshot tool, which is the window's scaler."""
    copy = os.path.join(workdir, "so-far.txt")
    with open(recording) as f, open(copy, "w") as out:
        out.write(f.read() + "\n@shot now\n")
    shots = os.path.join(workdir, "shots")
    shutil.rmtree(shots, ignore_errors=True)
    status = replay(build, copy, shots)
    scaled = os.path.join(workdir, "scaled.png")
    subprocess.run([os.path.join(build, "tintpuzzler-screenshot"), os.path.join(shots, "now.png"), scaled,
                    str(size)], check=True, timeout=TIMEOUT)
    return status, read_png(scaled)


def same_picture(build, game, recording, workdir, what):
    """The window shows what the replay of its recording shows, pixel for
    pixel: scaled to the window's 4:3 box, black around it."""
    w, h, shot = game.screenshot()
    x0, y0, bw, bh = xsession.fit_4_3(w, h)
    status, (sw, sh, scaled) = replayed_picture(build, recording, workdir, bw)
    expected = [0] * (w * h)
    for y in range(min(bh, sh)):
        expected[(y0 + y) * w + x0:(y0 + y) * w + x0 + bw] = scaled[y * sw:(y + 1) * sw]
    differ = sum(1 for a, b in zip(shot, expected) if a != b)
    check(status == 3 and (sw, sh) == (bw, bh) and differ == 0,
          "%s: the %dx%d window is the replay's shot in its %dx%d box (replay status %d, %d pixels differ)"
          % (what, w, h, bw, bh, status, differ))


def secret_code(build, recording):
    """The code of the game just started: the recording so far, replayed with
    each candidate guess; the one that solves it ends the flash and Exits."""
    with open(recording) as f:
        code = xsession.solving_code(os.path.join(build, "tintpuzzler-replay"), f.read() + "\n")
    if code is None:
        raise RuntimeError("no candidate solves the recorded game")
    return code


def guess_keys(guess):
    return xsession.row_keys(guess) + ["Return"]


def typed(game, *keys):
    """Types keys and waits until the window has taken every one and the
    picture has settled: a busy machine may pause between two of them for
    longer than the picture takes to settle."""
    before = game.traced("key")
    game.keys_no_wait(*keys)
    check(game.wait_traced("key", before + len(keys)), "the window took %s" % " ".join(keys))
    game.wait_frames(game.frames())


def recorded_visit(exe, build, wine, server, workdir):
    recording = os.path.join(workdir, "game.txt")
    game = Game(exe, server, workdir, ["--record", wine.path(recording)], wine=wine)
    try:
        check(game.geometry() == (960, 720), "opens at 960x720 on a 1280x1024 screen: %r" % (game.geometry(),))
        same_picture(build, game, recording, workdir, "title page")
        typed(game, "space")
        typed(game, *xsession.FEW_CODES)
        typed(game, "s")
        code = secret_code(build, recording)
        wrong = next(g for g in xsession.CODES if g != code)
        typed(game, *guess_keys(wrong))
        same_picture(build, game, recording, workdir, "a scored row")
        # Wider than 4:3: the same picture between black bars.
        game.resized(1200, 720)
        same_picture(build, game, recording, workdir, "a scored row, wider")
        before = game.frames()
        game.keys_no_wait(*guess_keys(code))
        # The solved row blinks: frames keep coming with no key.
        check(game.wait_traced("frame", before + 4), "the solved row blinks")
        typed(game, "x")  # ends the win display
        game.keys_no_wait("e")
        status, out, err = game.finish()
        check(status == 0, "Exit from the menu after a win ends with status 0 (got %r, %r)" % (status, err))
        check(out == "", "nothing written to the terminal when the window was there: %r" % out)
    finally:
        game.kill()
    with open(recording) as f:
        text = f.read()
    check(re.search(r"^# clock (\d+)$", text, re.M) is not None and "<ENTER>" in text,
          "the recording names its clock and the keys: %r" % text[:120])
    check(replay(build, recording) == 0, "the whole recording replays on Linux to the win and Exit")


def closing(exe, wine, server, workdir):
    """The window's close box (the window manager's message) and Alt+F4 end
    the game with status 0, like Exit. Wine itself takes about two seconds
    to take down any program's window, the minimal Win32 program's too."""
    xsession.closes_at_menu(lambda: Game(exe, server, workdir, wine=wine), ("the window closed", "Alt+F4"), 5.0)


def answers(exe, wine):
    """--version and --help answer on the terminal it was started from."""
    for word, expect in (("--version", r"^tintpuzzler \S+\n$"), ("--help", r"^usage: tintpuzzler .*--record")):
        # Files, not pipes: Wine's helper processes would hold a pipe open.
        with tempfile.TemporaryFile() as out_file, tempfile.TemporaryFile() as err_file:
            p = wine.start(exe, [word], stdout=out_file, stderr=err_file)
            p.wait(timeout=TIMEOUT)
            out, err = (f.seek(0) or f.read().decode() for f in (out_file, err_file))
        check(p.returncode == 0 and re.search(expect, out.replace("\r\n", "\n"), re.S) is not None,
              "%s: status %d, %r %r" % (word, p.returncode, out[:200], err[:200]))


def download(exe, win_dir):
    """The zip holds the program, the manual and the licence, nothing else;
    the program needs no DLL beside it."""
    version = subprocess.run([OBJDUMP, "-p", exe], capture_output=True, text=True, check=True, timeout=TIMEOUT)
    dlls = sorted(d.lower() for d in re.findall(r"DLL Name: (\S+)", version.stdout))
    check(dlls and set(dlls) <= SYSTEM_DLLS, "the program imports only system DLLs: %s" % ", ".join(dlls))
    check("pei-x86-64" in version.stdout, "the program is a 64-bit Windows program")
    size = os.path.getsize(exe)
    check(size < 1 << 20, "the program is under 1 MB: %d bytes" % size)
    zips = glob.glob(os.path.join(win_dir, "tintpuzzler-*-windows-x64.zip"))
    if not check(len(zips) == 1, "one zip in %s: %r" % (win_dir, zips)):
        return
    licences = [os.path.basename(p) for p in glob.glob(os.path.join(ROOT, "LICEN[CS]E*"))
                + glob.glob(os.path.join(ROOT, "COPYING*"))]
    with zipfile.ZipFile(zips[0]) as z:
        names = sorted(z.namelist())
        check(names == sorted(["tintpuzzler.exe", "TINTPUZL.DOC"] + licences),
              "the zip holds the program, the manual and the licence: %r" % names)
        if "tintpuzzler.exe" in names:
            check(z.read("tintpuzzler.exe") == open(exe, "rb").read(), "the zip's program is the one built")
        if "TINTPUZL.DOC" in names:
            check(z.read("TINTPUZL.DOC") == open(os.path.join(ROOT, "TINTPUZL.DOC"), "rb").read(),
                  "the zip's manual is the project's")


def visit(build, win_dir, exe, wine, server, workdir):
    download(exe, win_dir)
    recorded_visit(exe, build, wine, server, workdir)
    closing(exe, wine, server, workdir)
    answers(exe, wine)


if __name__ == "__main__":
    winesession.main(__doc__, "Wine test", ("Xvfb", "xdotool", "xwd", "wine", "wineserver", OBJDUMP),
                     "xvfb xdotool x11-apps wine wine64 binutils-mingw-w64-x86-64",
                     ("tintpuzzler-replay", "tintpuzzler-screenshot"), visit)
