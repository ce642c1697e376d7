"""The .deb the build made, unpacked or installed, and the launcher started from its menu entry."""

import os
import re
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
# The desktop drivers, the clean systems that the tests share with the scripts, and the maker of
# the portable download.
sys.path[:0] = [os.path.join(REPO, "tests", "desktop"), os.path.join(REPO, "tests", "x11"),
                os.path.join(REPO, "scripts", "lib"), os.path.join(REPO, "packaging", "linux", "portable")]

from clean_system import run  # noqa: E402,F401
from desktop import SHOWN_TITLE, wait_for  # noqa: E402
from handoffs import runs  # noqa: E402
from portable import system_reason  # noqa: E402

PACKAGE_DIR = os.environ.get("PACKAGE_DIR", "")
APP_ID = os.environ.get("APP_ID", "example.tarnovi.QuorianDownloader")
NAME = "quorian-downloader"


def deb():
    found = [name for name in os.listdir(PACKAGE_DIR) if name.endswith(".deb")] if os.path.isdir(PACKAGE_DIR) else []
    if len(found) != 1:
        raise RuntimeError(f"run through ctest: no single .deb in PACKAGE_DIR ({PACKAGE_DIR!r})")
    return os.path.join(PACKAGE_DIR, found[0])


def flagged(report, *severities):
    """The lines of a validator's report that carry one of these severity letters."""
    return [line for line in report.splitlines() if line.split(":", 1)[0].strip() in severities]


def processes_of(program):
    """The ids of the running processes that run this file, natively or under the emulator."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if runs(pid, os.path.realpath(program)):
                found.append(int(pid))
        except OSError:
            pass
    return found


class LaunchedFromEntry:
    """The program as the desktop starts it from its menu entry: `gio launch` of the desktop file,
    which runs its Exec line. Ends every copy of the program when done."""

    def __init__(self, entry, program, env):
        self.program, self.env = program, env
        # The program inherits gio's output, so nothing waits on it.
        subprocess.run(["gio", "launch", entry], env=env, check=True, timeout=30, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.window = wait_for(lambda: self._tool("xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$"),
                               timeout=20)

    def _tool(self, *command):
        return run(*command, env=self.env).stdout.strip()

    def window_class(self):
        """WM_CLASS: the instance name and the class."""
        line = self._tool("xprop", "-id", self.window.split()[0], "WM_CLASS")
        return [part.strip().strip('"') for part in line.split("=", 1)[1].split(",")] if "=" in line else []

    def press_enter(self):
        self._tool("xdotool", "windowactivate", "--sync", self.window.split()[0])
        self._tool("xdotool", "key", "Return")

    def close(self):
        for pid in processes_of(self.program):
            os.kill(pid, signal.SIGTERM)
        wait_for(lambda: not processes_of(self.program))


PORTABLE_ARCHIVE = os.environ.get("PORTABLE_ARCHIVE", "")
# The Debian the release makes the portable download on (scripts/release): the oldest it serves.
PORTABLE_MADE_ON = "12"


def unpacked_portable(folder):
    """The portable download unpacked into folder; the path of the folder it makes."""
    if not os.path.isfile(PORTABLE_ARCHIVE):
        raise RuntimeError(f"run through ctest: PORTABLE_ARCHIVE ({PORTABLE_ARCHIVE!r}) is missing")
    os.makedirs(folder, exist_ok=True)
    run("tar", "-xf", PORTABLE_ARCHIVE, "-C", folder, check=True)
    return os.path.join(folder, os.path.basename(PORTABLE_ARCHIVE).removesuffix(".tar.xz"))


def mapped_libraries(pid, system=None):
    """The shared libraries a process has mapped, by path. Of a process in a clean system, read
    as the process sees them and given by their paths here: from outside, the files of a chroot
    made within another chroot show by paths of neither."""
    if system:
        maps = run("nsenter", f"--target={pid}", "--mount", "--root", "cat", f"/proc/{pid}/maps", check=True).stdout
    else:
        with open(f"/proc/{pid}/maps", encoding="utf-8") as file:
            maps = file.read()
    paths = {line.split(None, 5)[5].strip() for line in maps.splitlines() if len(line.split(None, 5)) == 6}
    libraries = {path for path in paths if re.search(r"\.so(\.\d+)*$", path)}
    return {system.path(path) for path in libraries} if system else libraries


def soname_and_needed(path):
    dynamic = run("readelf", "-dW", path, check=True).stdout
    soname = re.search(r"\(SONAME\)\s+Library soname: \[(.+?)\]", dynamic)
    return soname.group(1) if soname else os.path.basename(path), set(re.findall(r"\(NEEDED\).*\[(.+?)\]", dynamic))


def not_of_the_system_line(libraries, package_of, opened=lambda path: path):
    """Those of the libraries from outside the download that its line between brought and system
    libraries does not allow: a library is allowed when its package is one the download leaves to
    the system, or when an allowed library needs it. package_of(path) gives (source, package);
    opened(path) is where this machine reads the file."""
    elf = {path: soname_and_needed(opened(path)) for path in libraries}
    allowed = {path for path in libraries if system_reason(*package_of(path))}
    while True:
        needed = set().union(*(elf[path][1] for path in allowed))
        more = {path for path in libraries - allowed if elf[path][0] in needed}
        if not more:
            return sorted(libraries - allowed)
        allowed |= more
