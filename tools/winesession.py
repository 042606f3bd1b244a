"""Windows programs under Wine for the scripts in tests/ and bench/win32/:
a prefix of their own, kept warm by a wineserver that outlives each
program, Windows names for the files they are handed, and the frame of
a Wine test script."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from xsession import XServer, tally

BOOT_TIMEOUT = 180.0


class Wine:
    def __init__(self, prefix, display):
        self.env = {
            "WINEPREFIX": os.path.abspath(prefix),
            "WINEDEBUG": "-all",
            # No offer to fetch Mono or Gecko when the prefix is made.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "DISPLAY": display,
        }
        self.full_env = dict(os.environ, **self.env)
        # A new prefix takes seconds to make; later runs find it made.
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            self.quietly("wineboot", "-i")
        # One server for the whole script: each program then starts in a
        # fraction of a second instead of starting a server of its own.
        self.quietly("wineserver", "-p")
        self.prefix = os.path.abspath(prefix)
        # The prefix outlives the script: a palette an earlier run chose must not colour this one's pictures.
        for folder in self.palette_folders():
            shutil.rmtree(folder, ignore_errors=True)

    def palette_folders(self):
        """The game's folders in %APPDATA% of every user of the prefix."""
        users = os.path.join(self.prefix, "drive_c", "users", "*")
        return [f for roaming in ("AppData/Roaming", "Application Data")
                for f in glob.glob(os.path.join(users, roaming, "tintpuzzler"))]

    @staticmethod
    def path(unix_path):
        """The same file as a Windows program names it: Wine's Z: is /."""
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    @staticmethod
    def command(exe, args=()):
        return ["wine", exe, *args]

    def start(self, exe, args=(), **kw):
        return subprocess.Popen(self.command(exe, args), env=self.full_env, **kw)

    def quietly(self, *command):
        # The server lives on after the command: it must not hold a pipe of ours.
        subprocess.run(command, env=self.full_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=BOOT_TIMEOUT, check=command[0] != "wineserver")

    def close(self):
        self.quietly("wineserver", "-k")


def main(doc, what, tools, debian, programs, body):
    """The whole of a Wine script: checks its arguments (this machine's
    build folder and the Windows build's), the tools and the programs it
    needs, then runs body(build, win_dir, exe, wine, server, workdir) with
    the Windows build's tintpuzzler.exe, and exits with the tally."""
    if len(sys.argv) != 3:
        sys.exit(doc)
    build, win_dir = (os.path.abspath(a) for a in sys.argv[1:])
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        sys.exit("the %s needs %s (Debian: %s)" % (what, ", ".join(missing), debian))
    exe = os.path.join(win_dir, "tintpuzzler.exe")
    for path in [exe] + [os.path.join(build, name) for name in programs]:
        if not os.path.exists(path):
            sys.exit("no %s" % path)
    server = XServer()
    try:
        # The prefix is kept in the build folder: only the first run makes it.
        wine = Wine(os.path.join(build, "wine-prefix"), server.display)
        try:
            with tempfile.TemporaryDirectory() as workdir:
                body(build, win_dir, exe, wine, server, workdir)
        finally:
            wine.close()
    finally:
        server.close()
    tally(what)
