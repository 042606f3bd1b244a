"""What the window scripts share: a private X server, the sanitizer
suppressions for system libraries, and a running tally of checks."""
import os
import subprocess

TIMEOUT = 10.0
NO_GRAPHICS = "\n\nGraphics not supported.  See TINTPUZL.DOC\n"

# Sanitizer builds: leaks inside system libraries are not the program's.
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window_lsan.supp")
os.environ["LSAN_OPTIONS"] = ":".join(
    filter(None, [os.environ.get("LSAN_OPTIONS"), "suppressions=" + SUPPRESSIONS]))

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=TIMEOUT, **kw).stdout


class XServer:
    """A private Xvfb on the first free display number."""

    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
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
