"""The Debian package: builds it as `make deb` does, in BUILD_DIR/package (a
release build, not the sanitized one under test); checks its computed
dependencies and lintian; extracts it and plays the packaged game under Xvfb
from the title page to Exit. With CI=true (a throw-away machine, as root) it
also installs it with apt-get, plays the installed game and removes it.

Usage: package_test.py BUILD_DIR
"""
import glob
import os
import subprocess
import sys
import tempfile

# xsession lives in tools/: the start-up measurement in bench/ uses it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from install_test import check_tree, manual_named, project_version, startup_wm_class, versions  # noqa: E402
from xsession import TIMEOUT, Game, check, main, run  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def play(binary, server, what, wm_class=None):
    """Title page, Enter, the main menu, E: the game ends with status 0. With
    wm_class, the window's class is that one (the desktop entry's)."""
    with tempfile.TemporaryDirectory() as workdir:
        try:
            game = Game(binary, server, workdir)
        except (subprocess.SubprocessError, RuntimeError, IndexError) as e:
            check(False, "%s: no window: %s" % (what, e))
            return
        try:
            if wm_class is not None:
                found = run("xprop", "-id", str(game.window), "WM_CLASS", env=game.env)
                check(found.rstrip("\n").endswith(', "%s"' % wm_class),
                      "%s: the window's class is the desktop entry's %r: %s" % (what, wm_class, found.strip()))
            # Typed ahead, the menu's E waits its turn behind the title page's Enter.
            game.keys_no_wait("Return", "e")
            status, out, err = game.finish()
            check(status == 0 and not out and not err,
                  "%s: title page, main menu, Exit: status %r, output %r" % (what, status, out + err))
        finally:
            game.kill()


def replay(binary, game, version, what):
    p = subprocess.run([binary, "-"], input="<ENTER> E\n", capture_output=True, text=True, timeout=TIMEOUT)
    check(p.returncode == 0, "%s: a replayed visit ends with status %d" % (what, p.returncode))
    p = subprocess.run([game, "--version"], capture_output=True, text=True,
                       timeout=TIMEOUT)
    check(p.stdout == "tintpuzzler %s\n" % version, "%s: --version says %r" % (what, p.stdout))


def build_deb(source, build):
    """The package exactly as `make deb` builds it."""
    folder = os.path.join(build, "package")
    # A make of its own: not a part of the make that may have started the tests.
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    p = subprocess.run(["make", "-s", "-C", source, "deb", "DEB_BUILD=" + folder, "JOBS=4"],
                       capture_output=True, text=True, env=env, timeout=900)
    if p.returncode != 0:
        print(p.stdout + p.stderr)
    debs = glob.glob(os.path.join(folder, "tintpuzzler_*.deb"))
    check(p.returncode == 0 and len(debs) == 1, "make deb builds one package: %r" % debs)
    return debs[0] if len(debs) == 1 else None


def lintian(deb):
    p = subprocess.run(["lintian", "--tag-display-limit", "0", deb], capture_output=True, text=True, timeout=300)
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
    version = project_version(build)
    check("Version: " + version in fields and "Section: games" in fields, "package fields:\n" + fields)
    # Computed from the programs, so SDL2 and libpng are named without our saying so.
    check("libsdl2" in fields and "libpng" in fields and "libc6" in fields, "computed dependencies:\n" + fields)
    lintian(deb)
    with tempfile.TemporaryDirectory() as root:
        run("dpkg-deb", "-x", deb, root)
        prefix = os.path.join(root, "usr")
        # Debian's place for games; the replay driver is a tool.
        check_tree(prefix, "package", "games", "bin")
        versions(prefix, version)
        manual_named(prefix, "/usr")
        replay(os.path.join(prefix, "bin/tintpuzzler-replay"), os.path.join(prefix, "games/tintpuzzler"), version,
               "packaged")
        wm_class = startup_wm_class(prefix)
        check(wm_class is not None, "the desktop entry has a StartupWMClass")
        play(os.path.join(prefix, "games/tintpuzzler"), server, "packaged game", wm_class)
    if os.environ.get("CI") == "true" and os.geteuid() == 0:
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        p = subprocess.run(["apt-get", "install", "-y", "./" + os.path.basename(deb)], cwd=os.path.dirname(deb),
                           capture_output=True, text=True, env=env, timeout=600)
        check(p.returncode == 0, "apt-get install ./%s: %s" % (os.path.basename(deb), p.stderr.strip()[-500:]))
        try:
            check(os.access("/usr/games/tintpuzzler", os.X_OK), "installed as /usr/games/tintpuzzler")
            replay("/usr/bin/tintpuzzler-replay", "/usr/games/tintpuzzler", version, "installed")
            play("/usr/games/tintpuzzler", server, "installed game")
        finally:
            p = subprocess.run(["apt-get", "remove", "-y", "tintpuzzler"], capture_output=True, text=True,
                               env=env, timeout=600)
            check(p.returncode == 0 and not os.path.exists("/usr/games/tintpuzzler"),
                  "apt-get remove tintpuzzler: %s" % p.stderr.strip()[-500:])


if __name__ == "__main__":
    main(__doc__, "package test", ["dpkg-deb", "dpkg-shlibdeps", "lintian", "fakeroot", "cpack", "Xvfb", "xdotool"],
         "dpkg-dev fakeroot lintian cmake xvfb xdotool", [],
         lambda paths, server, workdir: deb_test(SOURCE, os.path.abspath(sys.argv[1]), server))
