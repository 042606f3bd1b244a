"""What a user installs: the files cmake --install puts in place, and the
Debian package.

  package_test.py install SOURCE_DIR BUILD_DIR
      installs BUILD_DIR into a temporary prefix; checks every file and runs
      the validators on the desktop entry, the AppStream metadata and the
      manual pages.
  package_test.py deb SOURCE_DIR BUILD_DIR
      builds the package as `make deb` does, in BUILD_DIR/package (a release
      build, not the sanitized one under test); checks its computed
      dependencies and lintian; extracts it and plays the packaged game under
      Xvfb from the title page to Exit. With CI=true (a throw-away machine,
      as root) it also installs it with apt-get, plays the installed game and
      removes it.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import TIMEOUT, XServer, check, failures, run

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
APP_ID = "org.tintpuzzler.Tintpuzzler"


def expected_files(bindir):
    files = [bindir + "/tintpuzzler", bindir + "/tintpuzzler-replay",
             "share/doc/tintpuzzler/TINTPUZL.DOC",
             "share/man/man6/tintpuzzler.6.gz", "share/man/man6/tintpuzzler-replay.6.gz",
             "share/applications/%s.desktop" % APP_ID,
             "share/metainfo/%s.metainfo.xml" % APP_ID]
    files += ["share/icons/hicolor/%dx%d/apps/tintpuzzler.png" % (s, s) for s in ICON_SIZES]
    return files


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def check_tree(prefix, what, bindir="bin"):
    """Every installed file is there; the icons are the size their folder says."""
    for rel in expected_files(bindir):
        check(os.path.isfile(os.path.join(prefix, rel)), "%s: %s" % (what, rel))
    for s in ICON_SIZES:
        path = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/tintpuzzler.png" % (s, s))
        if os.path.isfile(path):
            check(png_size(path) == (s, s), "%s: the %dx%d icon measures %r" % (what, s, s, png_size(path)))
    for prog in ("tintpuzzler", "tintpuzzler-replay"):
        path = os.path.join(prefix, bindir, prog)
        check(os.access(path, os.X_OK), "%s: %s is executable" % (what, prog))


def validators(prefix):
    """The desktop entry, the AppStream metadata and the manual pages are clean."""
    desktop = os.path.join(prefix, "share/applications/%s.desktop" % APP_ID)
    p = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True, timeout=TIMEOUT)
    check(p.returncode == 0 and not p.stdout.strip(), "desktop-file-validate: %s" % (p.stdout + p.stderr).strip())
    with open(desktop) as f:
        entry = f.read()
    check("Categories=Game;LogicGame;" in entry, "the desktop entry is in Games, LogicGame")

    metainfo = os.path.join(prefix, "share/metainfo/%s.metainfo.xml" % APP_ID)
    p = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True,
                       timeout=60)
    check(p.returncode == 0, "appstreamcli validate --no-net: %s" % (p.stdout + p.stderr).strip())

    for page in ("tintpuzzler.6.gz", "tintpuzzler-replay.6.gz"):
        path = os.path.join(prefix, "share/man/man6", page)
        env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
        p = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", path],
                           capture_output=True, text=True, env=env, timeout=TIMEOUT)
        check(p.returncode == 0 and not p.stderr.strip(), "man --warnings %s: %s" % (page, p.stderr.strip()))


def play(binary, display, what):
    """Title page, Enter, the main menu, E: the game ends with status 0."""
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "trace")
        env = dict(os.environ, DISPLAY=display, TINTPUZZLER_TRACE=trace)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        proc = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = run("xdotool", "search", "--sync", "--name", "^Tintpuzzler$", env=env).split()[0]
            run("xdotool", "windowfocus", "--sync", window, env=env)
            # Keys typed before the title page is on view would go nowhere.
            deadline = time.monotonic() + TIMEOUT
            while not (os.path.exists(trace) and "frame " in open(trace).read()):
                if time.monotonic() > deadline or proc.poll() is not None:
                    raise RuntimeError("no first frame (status %r)" % proc.poll())
                time.sleep(0.02)
            # Typed ahead, the menu's E waits its turn behind the title page's Enter.
            run("xdotool", "key", "--delay", "30", "Return", "e", env=env)
            status = proc.wait(timeout=TIMEOUT)
            out, err = proc.communicate()
            check(status == 0 and not out and not err,
                  "%s: title page, main menu, Exit: status %r, output %r" % (what, status, out + err))
        except (subprocess.SubprocessError, RuntimeError, IndexError) as e:
            check(False, "%s: %s" % (what, e))
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()


def replay(binary, what):
    p = subprocess.run([binary, "-"], input="<ENTER> E\n", capture_output=True, text=True, timeout=TIMEOUT)
    check(p.returncode == 0, "%s: a replayed visit ends with status %d" % (what, p.returncode))
    p = subprocess.run([binary.replace("-replay", ""), "--version"], capture_output=True, text=True,
                       timeout=TIMEOUT)
    check(p.stdout == "tintpuzzler 1.00\n", "%s: --version says %r" % (what, p.stdout))


def build_deb(source, build):
    """The package exactly as `make deb` builds it."""
    folder = os.path.join(build, "package")
    p = subprocess.run(["make", "-s", "-C", source, "deb", "DEB_BUILD=" + folder, "JOBS=4"],
                       capture_output=True, text=True, timeout=900)
    if p.returncode != 0:
        print(p.stdout + p.stderr)
    debs = glob.glob(os.path.join(folder, "tintpuzzler_*.deb"))
    check(p.returncode == 0 and len(debs) == 1, "make deb builds one package: %r" % debs)
    return debs[0] if len(debs) == 1 else None


def lintian(deb):
    p = subprocess.run(["lintian", "--no-tag-display-limit", deb], capture_output=True, text=True, timeout=300)
    tags = [line for line in p.stdout.splitlines() if line[:2] in ("E:", "W:")]
    errors = [t for t in tags if t.startswith("E:")]
    for t in tags:
        print("     lintian " + t)
    check(not errors, "lintian: no errors (%d warning(s) listed above)" % (len(tags) - len(errors)))


def deb_test(source, build, server):
    deb = build_deb(source, build)
    if deb is None:
        return
    fields = run("dpkg-deb", "--field", deb, "Package", "Version", "Depends", "Section")
    check("Version: 1.00" in fields and "Section: games" in fields, "package fields:\n" + fields)
    # Computed from the programs, so SDL2 and libpng are named without our saying so.
    check("libsdl2" in fields and "libpng" in fields and "libc6" in fields, "computed dependencies:\n" + fields)
    lintian(deb)
    with tempfile.TemporaryDirectory() as root:
        run("dpkg-deb", "-x", deb, root)
        prefix = os.path.join(root, "usr")
        # Debian's place for games.
        check_tree(prefix, "package", "games")
        replay(os.path.join(prefix, "games/tintpuzzler-replay"), "packaged")
        play(os.path.join(prefix, "games/tintpuzzler"), server.display, "packaged game")
    if os.environ.get("CI") == "true" and os.geteuid() == 0:
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        p = subprocess.run(["apt-get", "install", "-y", "./" + os.path.basename(deb)], cwd=os.path.dirname(deb),
                           capture_output=True, text=True, env=env, timeout=600)
        check(p.returncode == 0, "apt-get install ./%s: %s" % (os.path.basename(deb), p.stderr.strip()[-500:]))
        try:
            check(os.access("/usr/games/tintpuzzler", os.X_OK), "installed as /usr/games/tintpuzzler")
            replay("/usr/games/tintpuzzler-replay", "installed")
            play("/usr/games/tintpuzzler", server.display, "installed game")
        finally:
            p = subprocess.run(["apt-get", "remove", "-y", "tintpuzzler"], capture_output=True, text=True,
                               env=env, timeout=600)
            check(p.returncode == 0 and not os.path.exists("/usr/games/tintpuzzler"),
                  "apt-get remove tintpuzzler: %s" % p.stderr.strip()[-500:])


def install_test(build):
    with tempfile.TemporaryDirectory() as prefix:
        p = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, text=True,
                           timeout=120)
        check(p.returncode == 0, "cmake --install: %s" % p.stderr.strip())
        check_tree(prefix, "cmake --install")
        validators(prefix)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("install", "deb"):
        sys.exit(__doc__)
    mode, source, build = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    tools = {"install": ["desktop-file-validate", "appstreamcli", "man"],
             "deb": ["dpkg-deb", "dpkg-shlibdeps", "lintian", "fakeroot", "Xvfb", "xdotool", "cpack"]}[mode]
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        sys.exit("package test needs %s (see the Makefile's package lists)" % ", ".join(missing))
    if mode == "install":
        install_test(build)
    else:
        server = XServer()
        try:
            deb_test(source, build, server)
        finally:
            server.close()
    if failures:
        sys.exit("package test (%s): %d check(s) failed" % (mode, len(failures)))
    print("package test (%s): every check passed" % mode)


if __name__ == "__main__":
    main()
