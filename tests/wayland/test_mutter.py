"""The launcher on a scaled GNOME desktop: headless mutter with Xwayland's native scaling and the
desktop's settings service for X programs, as a GNOME session runs them, started with no
platform named. mutter draws no frames for native windows, so the launcher opens through
Xwayland, which there works at the device's pixels and tells its programs the scale as dpi: the
window is drawn from the double-size pictures, as crisp as on an X11 desktop of that dpi, in
mutter's frame with only a close button, centred."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from desktop import SHOWN_TITLE, wait_for
from layout import CLIENT
from pictures import ground
from test_scaled import assert_as_crisp_as_on_x11, x11_reference
from x11 import LAUNCHER, StandInBrowser

SETTINGS_SERVICE = "/usr/libexec/gsd-xsettings"
MONITOR = "1920x1080"
# Xwayland works at the output's scale rounded up, and the settings service tells it as dpi.
X_SCALE = 2


def version():
    """mutter's version as a tuple of numbers; None where it is missing."""
    if shutil.which("mutter") is None:
        return None
    said = subprocess.run(["mutter", "--version"], capture_output=True, text=True).stdout
    return tuple(int(number) for number in re.search(r"(\d+)\.(\d+)", said).groups())


class Mutter:
    """Context manager: a headless mutter at `scale` on a session bus of its own, with the settings
    service running; yields the environment its programs get."""

    def __init__(self, scale):
        self.scale = scale
        self.processes = []

    def __enter__(self):
        for tool in ("mutter", "gdctl", "gsettings", "dbus-daemon", "xdotool", "xprop", "xrdb", "import"):
            if shutil.which(tool) is None:
                raise RuntimeError(f"{tool} is missing; run scripts/setup first")
        self.runtime = tempfile.mkdtemp(prefix="mutter-")
        os.chmod(self.runtime, 0o700)
        bus = os.path.join(self.runtime, "bus")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "BROWSER", "DBUS_SESSION_BUS_ADDRESS")}
        # The settings live in a file of the session's own, which leaves no settings service running.
        env.update(XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=os.path.join(self.runtime, "config"),
                   GSETTINGS_BACKEND="keyfile", DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}")
        try:
            self._start(env, bus)
        except (RuntimeError, subprocess.CalledProcessError) as error:
            said = self._log_tail()
            self.__exit__()
            raise RuntimeError(f"{error}: {said}") from None
        return self.env

    def _start(self, env, bus):
        self.log = open(os.path.join(self.runtime, "session.log"), "w")
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={bus}"], env)
        if not wait_for(lambda: os.path.exists(bus), 30):
            raise RuntimeError("the session bus did not start")
        subprocess.run(["gsettings", "set", "org.gnome.mutter", "experimental-features",
                        "['scale-monitor-framebuffer', 'xwayland-native-scaling']"], env=env, check=True)
        # mutter ends with the program it starts, which tells its X display and the key to it (mutter
        # lets in only the programs that have it), and then lives as long as the test holds a pipe
        # open to it.
        display, hold = os.path.join(self.runtime, "display"), os.path.join(self.runtime, "hold")
        os.mkfifo(hold)
        self.hold = os.open(hold, os.O_RDWR)
        tell = f'printf "%s\\n%s" "$DISPLAY" "$XAUTHORITY" > {display}.part && mv {display}.part {display}'
        self.mutter = self._spawn(["mutter", "--wayland", "--headless", "--virtual-monitor", MONITOR, "--", "sh", "-c",
                                   f"{tell} && exec cat {hold}"], env)
        if not wait_for(lambda: os.path.exists(display) or self.mutter.poll() is not None, 30) \
                or self.mutter.poll() is not None:
            raise RuntimeError("mutter did not start")
        with open(display) as file:
            x_display, key = file.read().split("\n")
        self.env = dict(env, DISPLAY=x_display, XAUTHORITY=key, WAYLAND_DISPLAY="wayland-0")
        # mutter may start its program before it takes its name on the bus, where it is told the scale.
        said = []

        def scaled():
            done = subprocess.run(["gdctl", "set", "--logical-monitor", "--primary", "--monitor", "Meta-0",
                                   "--scale", str(self.scale)], env=self.env, capture_output=True, text=True)
            said[:] = [done.stderr.strip()]
            return done.returncode == 0

        if not wait_for(scaled, 30):
            raise RuntimeError(f"mutter took no scale {self.scale}: {said[0]}")
        self._spawn([SETTINGS_SERVICE], self.env)
        dpi = f"Xft.dpi:\t{96 * X_SCALE}\n"
        if not wait_for(lambda: dpi in self.x("xrdb", "-query"), 30):
            raise RuntimeError(f"the settings service told the X programs no {dpi.strip()}")

    def _spawn(self, command, env):
        process = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def _log_tail(self):
        if not hasattr(self, "log"):
            return ""
        self.log.flush()
        with open(self.log.name) as log:
            return " / ".join(log.read().strip().splitlines()[-3:])

    def x(self, *command):
        """What an X program run on Xwayland's display prints."""
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def screen(self):
        width, height = re.search(r"dimensions:\s+(\d+)x(\d+)", self.x("xdpyinfo")).groups()
        return int(width), int(height)

    def __exit__(self, *_):
        if hasattr(self, "hold"):
            os.close(self.hold)  # ends the program mutter started, and so mutter
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                process.wait(timeout=10)
        if hasattr(self, "log"):
            self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)
        return False


def grab(env, window):
    """Rows of (r, g, b) of an X window's own pixels, as its program drew them."""
    shot = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=env, capture_output=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", shot)
    if not header:
        return None
    columns, lines = int(header.group(1)), int(header.group(2))
    data = shot[header.end():]
    return [[tuple(data[(y * columns + x) * 3:(y * columns + x) * 3 + 3]) for x in range(columns)]
            for y in range(lines)]


@unittest.skipIf(version() and version() < (47,),
                 f"mutter {'.'.join(map(str, version() or ()))} has no native scaling for Xwayland")
class OnMutter:
    scale = 2

    @classmethod
    def setUpClass(cls):
        if not os.access(LAUNCHER, os.X_OK):
            raise RuntimeError("LAUNCHER does not name the built program")
        cls.reference = x11_reference(X_SCALE)
        cls.mutter = Mutter(cls.scale)
        cls.env = cls.mutter.__enter__()
        cls.addClassCleanup(cls.mutter.__exit__)
        cls.browser = StandInBrowser()
        cls.addClassCleanup(cls.browser.remove)
        cls.env = dict(cls.browser.environment(cls.env), XDG_SESSION_TYPE="wayland")
        cls.launcher = subprocess.Popen([LAUNCHER], env=cls.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.addClassCleanup(cls.launcher.wait, timeout=10)
        cls.addClassCleanup(cls.launcher.terminate)
        cls.window = wait_for(cls.shown_window, timeout=30)
        if not cls.window:
            raise AssertionError("the launcher's window did not appear on Xwayland")
        cls.face = wait_for(cls.painted_face, timeout=30)

    @classmethod
    def shown_window(cls):
        found = cls.mutter.x("xdotool", "search", "--all", "--pid", str(cls.launcher.pid), "--onlyvisible", "--name",
                             f"^{SHOWN_TITLE}$").split()
        return found[0] if found else None

    @classmethod
    def painted_face(cls):
        """The window's own pixels once painted: plain ground near its bottom left corner."""
        rows = grab(cls.env, cls.window)
        return rows if rows and rows[-4][4] == ground() else None

    def geometry(self):
        said = self.mutter.x("xwininfo", "-id", self.window)
        return tuple(int(re.search(rf"{name}:\s+(-?\d+)", said).group(1))
                     for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def window_property(self, name):
        return self.mutter.x("xprop", "-id", self.window, name)

    def test_drawn_at_the_x_screens_pixels_from_the_double_size_pictures(self):
        self.assertIsNotNone(self.face, "the window never showed its face")
        size = tuple(side * X_SCALE for side in CLIENT)
        self.assertEqual(self.geometry()[2:], size)
        self.assertEqual((len(self.face[0]), len(self.face)), size)
        assert_as_crisp_as_on_x11(self, self.face, self.reference, X_SCALE)

    def test_mutters_frame_offers_only_close(self):
        actions = self.window_property("_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        for action in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE", "FULLSCREEN"):
            with self.subTest(action):
                self.assertNotIn(f"_NET_WM_ACTION_{action}", actions)
        top = re.search(r"= \d+, \d+, (\d+), \d+", self.window_property("_NET_FRAME_EXTENTS"))
        self.assertTrue(top and int(top.group(1)) > 0, "mutter drew no title bar")

    def test_the_window_is_centred_on_the_x_screen(self):
        left, top, width, height = self.geometry()
        screen_width, screen_height = self.mutter.screen()
        self.assertLessEqual(abs(2 * left + width - screen_width), 1, (left, width, screen_width))
        # mutter centres the client area, or the whole frame with a title bar of the height it
        # had at that moment (both seen, as the settings service's scale reaches it): the client
        # area lies between the two, twice its offset at most the title bar's present height.
        above = int(re.search(r"= \d+, \d+, (\d+), \d+", self.window_property("_NET_FRAME_EXTENTS")).group(1))
        offset = 2 * top + height - screen_height
        self.assertTrue(-1 <= offset <= above + 1, (top, height, above, screen_height))


class AtTwo(OnMutter, unittest.TestCase):
    scale = 2


class AtOneAndAHalf(OnMutter, unittest.TestCase):
    scale = 1.5


if __name__ == "__main__":
    unittest.main()
