"""Frame extents as a window manager may answer them, sane or not: a fake window manager answers
the launcher's request with the extents of each case. Sane ones centre the whole frame; negative
ones, ones of the wrong type or format, and ones larger than the desktop are ignored, and the
client area is centred as if there were no frame, as it is with no window manager at all. The
program never ends or leaves the screen."""

import os
import re
import subprocess
import unittest

from desktop import SHOWN_TITLE, wait_for
from layout import CLIENT
from xsession import XSession

LAUNCHER = os.environ.get("LAUNCHER", "")
FRAME_WM = os.environ.get("FRAME_WM", "")
DESKTOP = (1280, 1024)
INT_MAX, INT_MIN = 2**31 - 1, -2**31

# name, (type, format, values as left, right, top, bottom), the frame the window is placed in
CASES = [
    ("a usual frame", ("CARDINAL", 32, [4, 4, 24, 4]), (4, 4, 24, 4)),
    ("no frame", ("CARDINAL", 32, [0, 0, 0, 0]), (0, 0, 0, 0)),
    ("a frame taller than the desktop leaves", ("CARDINAL", 32, [0, 0, 900, 0]), (0, 0, 900, 0)),
    ("100000 on each side", ("CARDINAL", 32, [100000] * 4), None),
    ("INT_MAX on each side", ("CARDINAL", 32, [INT_MAX] * 4), None),
    ("INT_MIN on each side", ("CARDINAL", 32, [INT_MIN] * 4), None),
    ("the largest unsigned value", ("CARDINAL", 32, [2**32 - 1] * 4), None),
    ("one side negative", ("CARDINAL", 32, [-4, 4, 24, 4]), None),
    ("sides that together are wider than the desktop", ("CARDINAL", 32, [700, 700, 0, 0]), None),
    ("three values", ("CARDINAL", 32, [4, 4, 24]), None),
    ("16-bit values", ("CARDINAL", 16, [4, 4, 24, 4]), None),
    ("of type INTEGER", ("INTEGER", 32, [4, 4, 24, 4]), None),
]


def client_place(frame):
    """Where the client area goes when this frame (left, right, top, bottom) is centred."""
    left, right, top, bottom = frame or (0, 0, 0, 0)
    outer = (CLIENT[0] + left + right, CLIENT[1] + top + bottom)
    return (max(0, (DESKTOP[0] - outer[0]) // 2) + left, max(0, (DESKTOP[1] - outer[1]) // 2) + top)


class FrameExtents(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if not LAUNCHER or not FRAME_WM:
            raise RuntimeError("run through ctest: LAUNCHER or FRAME_WM is not set")
        cls.session = XSession(*DESKTOP, window_manager=False)
        cls.env = cls.session.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def tool(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout.strip()

    def start(self, command, **options):
        process = subprocess.Popen(command, env=self.env, **options)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        return process

    def placed_at(self, answer=None):
        """Where the client area is shown with the fake window manager giving this answer, or
        with no window manager at all."""
        if answer:
            kind, format_, values = answer
            wm = self.start([FRAME_WM, kind, str(format_), *map(str, values)], stdout=subprocess.PIPE, text=True)
            self.assertEqual(wm.stdout.readline().strip(), "ready")
        launcher = self.start([LAUNCHER], stderr=subprocess.PIPE)
        window = wait_for(lambda: self.tool("xdotool", "search", "--onlyvisible", "--pid", str(launcher.pid),
                                            "--name", f"^{SHOWN_TITLE}$"))
        self.assertTrue(window, "the launcher window did not appear")
        info = self.tool("xwininfo", "-id", window.split()[0])
        place = tuple(int(re.search(rf"Absolute upper-left {axis}:\s+(-?\d+)", info).group(1)) for axis in "XY")
        self.assertIsNone(launcher.poll(), launcher.stderr.read() if launcher.poll() is not None else "")
        return place

    def test_sane_extents_centre_the_frame_and_others_are_ignored(self):
        for name, answer, frame in CASES:
            with self.subTest(name):
                try:
                    self.assertEqual(self.placed_at(answer), client_place(frame))
                finally:
                    self.doCleanups()  # this case's programs end before the next case starts

    def test_without_a_window_manager_the_client_area_is_centred(self):
        self.assertEqual(self.placed_at(), client_place(None))


if __name__ == "__main__":
    unittest.main()
