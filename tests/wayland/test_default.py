"""On a Wayland desktop that also runs Xwayland, the program opens its window through X11 unless
the user chooses with QT_QPA_PLATFORM; alone on Wayland it runs natively."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from desktop import SHOWN_TITLE, wait_for

LAUNCHER = os.environ.get("LAUNCHER", "")


class Weston:
    """Headless weston, with Xwayland unless told not to, on a socket of its own; yields its runtime
    folder, its Wayland display and its X display (None without Xwayland)."""

    def __init__(self, xwayland=True):
        self.xwayland = xwayland

    def __enter__(self):
        if shutil.which("weston") is None:
            raise RuntimeError("weston is missing; run scripts/setup first")
        self.runtime = tempfile.mkdtemp(prefix="weston-")
        self.log = os.path.join(self.runtime, "weston.log")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env = dict(env, XDG_RUNTIME_DIR=self.runtime)
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", *(["--xwayland"] if self.xwayland else []),
             "--socket=wayland-test", "--idle-time=0", f"--log={self.log}"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not self.xwayland:
            if not wait_for(lambda: os.path.exists(os.path.join(self.runtime, "wayland-test")), timeout=20):
                self.__exit__()
                raise RuntimeError("weston did not start")
            return self.runtime, "wayland-test", None
        x_display = wait_for(self._x_display, timeout=20)
        if not x_display:
            self.__exit__()
            raise RuntimeError("weston started no Xwayland")
        return self.env["XDG_RUNTIME_DIR"], "wayland-test", x_display

    def _x_display(self):
        if not os.path.exists(self.log):
            return None
        with open(self.log) as log:
            found = re.search(r"xserver listening on display (:\d+)", log.read())
        return found and found.group(1)

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.runtime, ignore_errors=True)
        return False


class OnWeston(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(LAUNCHER):
            raise RuntimeError("run through ctest: LAUNCHER is missing")
        cls.weston = Weston()
        cls.runtime, cls.wayland, cls.x_display = cls.weston.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.weston.__exit__()

    def started(self, **settings):
        """Starts the program with these settings and returns its process."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        # As a Wayland desktop session sets it, on which Qt would choose Wayland by itself.
        env = dict(env, XDG_RUNTIME_DIR=self.runtime, XDG_SESSION_TYPE="wayland",
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent", **settings)
        launcher = subprocess.Popen([LAUNCHER], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(launcher.wait, timeout=10)
        self.addCleanup(launcher.terminate)
        return launcher

    def x11_windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$"],
                               env=dict(os.environ, DISPLAY=self.x_display), capture_output=True, text=True)
        return found.stdout.split()

    def test_takes_x11_where_both_are_there(self):
        self.started(WAYLAND_DISPLAY=self.wayland, DISPLAY=self.x_display)
        self.assertTrue(wait_for(self.x11_windows, timeout=20), "no X11 window")

    def test_the_users_choice_of_wayland_wins(self):
        launcher = self.started(WAYLAND_DISPLAY=self.wayland, DISPLAY=self.x_display, QT_QPA_PLATFORM="wayland")
        self.assertFalse(wait_for(self.x11_windows, timeout=5), "an X11 window although Wayland was chosen")
        self.assertIsNone(launcher.poll(), "the program did not keep running on Wayland")

    def test_runs_natively_where_there_is_no_x11(self):
        launcher = self.started(WAYLAND_DISPLAY=self.wayland)
        self.assertFalse(wait_for(lambda: launcher.poll() is not None, timeout=5), "the program ended")


if __name__ == "__main__":
    unittest.main()
