"""What cmake --install puts in place: every file, and the validators on
the desktop entry, the AppStream metadata and the manual pages.

Usage: install_test.py BUILD_DIR   (installs it into a temporary prefix)
"""
import gzip
import os
import subprocess
import sys
import tempfile

# xsession lives in tools/: the start-up measurement in bench/ uses it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from xsession import TIMEOUT, check, tally  # noqa: E402

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
APP_ID = "org.tintpuzzler.Tintpuzzler"


def expected_files(bindir, tooldir):
    files = [bindir + "/tintpuzzler", tooldir + "/tintpuzzler-replay",
             "share/doc/tintpuzzler/TINTPUZL.DOC",
             "share/man/man6/tintpuzzler.6.gz", "share/man/man6/tintpuzzler-replay.6.gz",
             "share/applications/%s.desktop" % APP_ID,
             "share/metainfo/%s.metainfo.xml" % APP_ID]
    files += ["share/icons/hicolor/%dx%d/apps/tintpuzzler.png" % (s, s) for s in ICON_SIZES]
    return files


def cache_entry(build, name):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.rstrip("\n").split("=", 1)[1]
    sys.exit("no %s in %s/CMakeCache.txt" % (name, build))


def project_version(build):
    """The version project() gave the build under test."""
    return cache_entry(build, "CMAKE_PROJECT_VERSION")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def check_tree(prefix, what, bindir="bin", tooldir="bin"):
    """Every installed file is there; the icons are the size their folder says."""
    for rel in expected_files(bindir, tooldir):
        check(os.path.isfile(os.path.join(prefix, rel)), "%s: %s" % (what, rel))
    for s in ICON_SIZES:
        path = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/tintpuzzler.png" % (s, s))
        if os.path.isfile(path):
            check(png_size(path) == (s, s), "%s: the %dx%d icon measures %r" % (what, s, s, png_size(path)))
    for folder, prog in ((bindir, "tintpuzzler"), (tooldir, "tintpuzzler-replay")):
        path = os.path.join(prefix, folder, prog)
        check(os.access(path, os.X_OK), "%s: %s is executable" % (what, prog))


def startup_wm_class(prefix):
    """The window class the desktop entry ties its menu item to."""
    with open(os.path.join(prefix, "share/applications/%s.desktop" % APP_ID)) as f:
        for line in f:
            if line.startswith("StartupWMClass="):
                return line.rstrip("\n").split("=", 1)[1]
    return None


def manual_named(prefix, configured_prefix):
    """The game's manual page names the manual where the configured prefix puts it, and it is there."""
    rel = "share/doc/tintpuzzler/TINTPUZL.DOC"
    with gzip.open(os.path.join(prefix, "share/man/man6/tintpuzzler.6.gz"), "rt") as f:
        page = f.read()
    path = "%s/%s" % (configured_prefix.rstrip("/"), rel)
    check(page.count(path) == page.count("/TINTPUZL.DOC") == 2, "the manual page names the manual as %s" % path)
    check(os.path.isfile(os.path.join(prefix, rel)), "the manual is installed as %s" % rel)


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


def versions(prefix, version):
    """The installed files that state the version state the project's."""
    doc = "share/doc/tintpuzzler/"
    for rel, line in (("share/man/man6/tintpuzzler.6.gz", '"Tintpuzzler %s" "Games"'),
                      ("share/man/man6/tintpuzzler-replay.6.gz", '"Tintpuzzler %s" "Games"'),
                      ("share/man/man6/tintpuzzler.6.gz", '.BR "tintpuzzler %s" ,'),
                      (doc + "changelog.gz", "tintpuzzler (%s) unstable"),
                      (doc + "copyright", "Tintpuzzler %s\n"),
                      ("share/metainfo/%s.metainfo.xml" % APP_ID, '<release version="%s" ')):
        path = os.path.join(prefix, rel)
        with (gzip.open if path.endswith(".gz") else open)(path, "rt") as f:
            text = f.read()
        check(line % version in text, "%s says %s" % (rel, (line % version).strip()))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as prefix:
        p = subprocess.run(["cmake", "--install", os.path.abspath(sys.argv[1]), "--prefix", prefix],
                           capture_output=True, text=True, timeout=120)
        check(p.returncode == 0, "cmake --install: %s" % p.stderr.strip())
        check_tree(prefix, "cmake --install")
        validators(prefix)
        versions(prefix, project_version(sys.argv[1]))
        # Configured for /usr/local, not the /usr a package uses.
        manual_named(prefix, cache_entry(sys.argv[1], "CMAKE_INSTALL_PREFIX"))
    tally("install test")


if __name__ == "__main__":
    main()
