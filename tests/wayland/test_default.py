"""On an unscaled Wayland desktop that also runs Xwayland, the program opens its window through
X11 unless the user chooses with QT_QPA_PLATFORM; alone on Wayland it runs natively; a display
that refuses the connection leaves the other to open the window."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from desktop import SHOWN_TITLE, wait_for

LAUNCHER = os.environ.get("LAUNCHER", "")
REFUSED_X11 = ":59999"  # an X display where no server listens
REFUSED_WAYLAND = "wayland-nobody"  # a socket no compositor made


class Weston:
    """Headless weston, with Xwayland unless told not to, on a socket of its own; yields its runtime
    folder, its Wayland display and its X display (None without Xwayland)."""

    def __init__(self, xwayland=True):
        self.xwayland = xwayland

    def __enter__(self):
        if shutil.which("weston") is None:
            raise RuntimeError("weston is missing; run scripts/setup first")
        # The X servers' socket folder, as every desktop has it from boot: Xwayland's goes there.
        os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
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
            said = ""
            if os.path.exists(self.log):
                with open(self.log) as log:
                    said = " / ".join(log.read().strip().splitlines()[-4:])
            self.__exit__()
            raise RuntimeError(f"weston started no Xwayland: {said}")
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

    def settings(self, **settings):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        # As a Wayland desktop session sets it, on which Qt would choose Wayland by itself.
        env = dict(env, XDG_RUNTIME_DIR=self.runtime, XDG_SESSION_TYPE="wayland",
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent", **settings)
        return env

    def started(self, **settings):
        """Starts the program with these settings and returns its process."""
        launcher = subprocess.Popen([LAUNCHER], env=self.settings(**settings), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
        for display in ({}, {"DISPLAY": REFUSED_X11}):
            with self.subTest(**display):
                launcher = self.started(WAYLAND_DISPLAY=self.wayland, **display)
                self.assertFalse(wait_for(lambda: launcher.poll() is not None, timeout=5), "the program ended")
                launcher.terminate()
                launcher.wait(timeout=10)

    def test_takes_x11_where_wayland_refuses(self):
        launcher = self.started(WAYLAND_DISPLAY=REFUSED_WAYLAND, DISPLAY=self.x_display)
        self.assertTrue(wait_for(self.x11_windows, timeout=20), "no X11 window")
        self.assertIsNone(launcher.poll())

    def test_says_in_one_line_what_could_not_start(self):
        cases = [
            ("neither display answers", {"WAYLAND_DISPLAY": REFUSED_WAYLAND, "DISPLAY": REFUSED_X11},
             f"needs a graphical display, and none could be opened \\(WAYLAND_DISPLAY={REFUSED_WAYLAND}, "
             f"DISPLAY={REFUSED_X11}\\)"),
            ("a platform that does not exist", {"DISPLAY": self.x_display, "QT_QPA_PLATFORM": "nonesuch"},
             f"the display is there \\(DISPLAY={self.x_display}\\), but the platform that "
             "QT_QPA_PLATFORM=nonesuch names could not start"),
            ("Wayland named, only X11 there", {"DISPLAY": self.x_display, "QT_QPA_PLATFORM": "wayland"},
             f"the display is there \\(DISPLAY={self.x_display}\\), but the platform that "
             "QT_QPA_PLATFORM=wayland names"),
        ]
        for name, settings, line in cases:
            with self.subTest(name):
                run = subprocess.run([LAUNCHER], env=self.settings(**settings), capture_output=True, text=True,
                                     timeout=60)
                self.assertEqual(run.returncode, 1)
                self.assertRegex(run.stderr, f"^quorian-downloader: {line}[^\\n]*\\n$")


if __name__ == "__main__":
    unittest.main()
