"""The real launcher on a real X desktop: start it, find its window, drive it, read the screen."""

import functools
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from layout import BASE_ADDRESS, SOURCE_DIR
from screen import Screen, first_grab_where
from xsession import XSession

HERE = os.path.dirname(os.path.abspath(__file__))
LAUNCHER = os.environ.get("LAUNCHER", "")
SHOWN_TITLE = "Tarnovi Quorian Downloader"
STARTUP_TITLE = "Tarnovi Bexhold Downloader"
LONGEST_ADDRESS = 800  # bytes of UTF-8 in the longest page address handed to the system


def keys_about_the_address_limit():
    """(name, key, whether its page address is handed to the system), about the limit."""
    longest = "K" * (LONGEST_ADDRESS - len(BASE_ADDRESS.encode()))
    return [("the longest address", longest, True),
            ("a two-byte character ending on the limit", longest[2:] + "é", True),
            ("one character more", longest + "K", False),
            ("a two-byte character ending past it", longest[1:] + "é", False),
            ("1,500 characters", "K" * 1500, False),
            ("5,000 characters", "K" * 5000, False)]


def wait_for(condition, timeout=10.0, step=0.02):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


class StandInBrowser:
    """A throwaway XDG configuration whose default https handler records what it is given."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="standin-browser-")
        self.log = os.path.join(self.root, "addresses.jsonl")
        applications = os.path.join(self.root, "data", "applications")
        os.makedirs(applications)
        os.makedirs(os.path.join(self.root, "config"))
        with open(os.path.join(applications, "standin-browser.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Stand-in browser\n"
                        f"Exec={os.path.join(HERE, 'record-address')} %u\n"
                        "MimeType=x-scheme-handler/https;\n")
        with open(os.path.join(self.root, "config", "mimeapps.list"), "w") as defaults:
            defaults.write("[Default Applications]\nx-scheme-handler/https=standin-browser.desktop\n")

    def environment(self, env):
        env = dict(env, XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                   XDG_DATA_HOME=os.path.join(self.root, "data"), RECORD_ADDRESSES_TO=self.log)
        for desktop_hint in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"):
            env.pop(desktop_hint, None)
        return env

    def calls(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="surrogateescape") as log:
            return [json.loads(line) for line in log]

    def wait_for_calls(self, count, timeout=10.0):
        return wait_for(lambda: len(self.calls()) >= count and self.calls(), timeout) or []

    def clear(self):
        if os.path.exists(self.log):
            os.remove(self.log)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Launcher:
    """One run of the program, with its window once the window manager shows it."""

    def __init__(self, env, args=(), program_env=None):
        """program_env, when given, is the program's own environment; env stays the tools'."""
        self.env = env
        self.screen = Screen(env["DISPLAY"])
        self.process = subprocess.Popen([LAUNCHER, *args], env=program_env or env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.window = wait_for(lambda: self._visible_window(SHOWN_TITLE))
        if not self.window:
            self.stop()
            raise AssertionError("the launcher window did not appear")
        wait_for(lambda: self.tool("xdotool", "getwindowfocus") == self.window)
        wait_for(lambda: shows_its_face(self.grab, self.geometry()[3]))

    def _visible_window(self, name):
        found = self.tool("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                          "--name", f"^{name}$")
        return found.split()[0] if found else None

    def visible_windows(self):
        """The program's windows on the screen: its launcher window, and a menu while one is open."""
        return self.tool("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)).split()

    def tool(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout.strip()

    def properties(self, *names):
        return self.tool("xprop", "-id", self.window, *names)

    def geometry(self):
        info = self.tool("xwininfo", "-id", self.window)
        value = lambda label: int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))
        return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")

    def frame_extents(self):
        found = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)",
                          self.properties("_NET_FRAME_EXTENTS"))
        return tuple(int(n) for n in found.groups()) if found else None

    def keys(self, *keys):
        self.tool("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        self.tool("xdotool", "type", "--delay", "20", text)

    def click(self, x, y, *extra):
        """A left click at a point of the client area."""
        self.tool("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", *extra, "1")

    def grab(self, x, y, width, height):
        """The screen's pixels over part of the client area, as rows of (r, g, b)."""
        left, top, _, _ = self.geometry()
        return self.screen.grab(left + x, top + y, width, height).rows()

    def first_grab_where(self, area, condition, action):
        """The first grab of `area` (x, y, width, height in the client area) that meets `condition`,
        grabbing over and over from just before `action`; None if none does within 5 s."""
        left, top, _, _ = self.geometry()
        x, y, width, height = area
        return first_grab_where(self.screen, (left + x, top + y, width, height), condition, action)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()
        self.screen.close()


def shows_its_face(grab, height):
    """Whether the window has painted: a window is mapped before it paints, and the face's bottom
    row is plain ground. `grab` grabs a part of the client area, `height` high on the screen."""
    return grab(0, height - 1, 1, 1)[0][0] == ground()


@functools.cache
def ground():
    return read_bmp("background.bmp")[-1][0]


def read_bmp(name):
    """A picture of the art folder, as rows of (r, g, b) from the top."""
    with open(os.path.join(SOURCE_DIR, "art", name), "rb") as f:
        data = f.read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = data[offset + (height - 1 - y) * stride:]
        rows.append([(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]) for x in range(width)])
    return rows


class DesktopTest(unittest.TestCase):
    """One X session and stand-in browser for a test class; a fresh launcher per test."""

    @classmethod
    def setUpClass(cls):
        if not LAUNCHER or not os.access(LAUNCHER, os.X_OK):
            raise unittest.SkipTest("LAUNCHER does not name the built program")
        cls.session = XSession()
        cls.browser = StandInBrowser()
        cls.env = cls.browser.environment(cls.session.__enter__())

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)
        cls.browser.remove()

    def setUp(self):
        self.browser.clear()
        self.launcher = Launcher(self.env)
        self.addCleanup(self.launcher.stop)

    def assertAddresses(self, keys, timeout=10.0):
        """The stand-in browser was given exactly these page addresses, each as the only argument."""
        expected = [[BASE_ADDRESS + key] for key in keys]
        self.assertEqual(self.browser.wait_for_calls(len(expected), timeout) if expected else [], expected)
        time.sleep(0.5)  # nothing more is on its way
        self.assertEqual(self.browser.calls(), expected)
