"""What only the Linux program's window shows: its X titles and icons, no plugins or workers at
start, several copies, a session that logs off, and a start without a display."""

import os
import re
import signal
import subprocess
import unittest

from desktop import SHOWN_TITLE, STARTUP_TITLE, DesktopTest, wait_for
from x11 import LAUNCHER


class WindowOnTheDesktop(DesktopTest):

    def test_caption_and_task_bar_entry_read_the_shown_title(self):
        props = self.launcher.properties("_NET_WM_NAME", "WM_NAME", "_NET_WM_ICON_NAME")
        self.assertIn(f'_NET_WM_NAME(UTF8_STRING) = "{SHOWN_TITLE}"', props)
        self.assertIn(f'_NET_WM_ICON_NAME(UTF8_STRING) = "{SHOWN_TITLE}"', props)
        self.assertNotIn(STARTUP_TITLE, props)

    def test_window_icon_comes_in_the_three_drawn_sizes(self):
        sizes = re.findall(r"Icon \((\d+) x (\d+)\)", self.launcher.properties("_NET_WM_ICON"))
        self.assertEqual(sorted(set(sizes), key=lambda s: int(s[0])), [("16", "16"), ("32", "32"), ("64", "64")])

    def test_start_maps_no_image_format_plugin_and_paints_without_worker_threads(self):
        # The pictures and the icon are plain bitmaps, ready for the screen when the window loads.
        pid = self.launcher.process.pid
        with open(f"/proc/{pid}/maps") as maps:
            self.assertNotIn("/imageformats/", maps.read())
        threads = []
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/comm") as name:
                threads.append(name.read().strip())
        self.assertNotIn("Thread (pooled)", threads)


class WindowFromTheFirstMoment(DesktopTest):

    def setUp(self):
        self.desktop.browser.clear()

    def test_no_visible_window_ever_shows_the_startup_title(self):
        process = subprocess.Popen([LAUNCHER], env=self.desktop.env)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        seen = []

        def shown():
            for title in (STARTUP_TITLE, SHOWN_TITLE):
                if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=self.desktop.env,
                                  capture_output=True).returncode == 0:
                    seen.append(title)
            return SHOWN_TITLE in seen

        self.assertTrue(wait_for(shown, step=0.005))
        self.assertNotIn(STARTUP_TITLE, seen)

    def test_several_copies_run_side_by_side(self):
        first, second = self.desktop.start(), self.desktop.start()
        self.addCleanup(first.stop)
        self.addCleanup(second.stop)
        self.assertNotEqual(first.window, second.window)
        self.assertIsNone(first.process.poll())


class Ending(DesktopTest):

    def test_a_logging_off_session_ends_the_program(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                launcher = self.desktop.start()
                self.addCleanup(launcher.stop)
                launcher.process.send_signal(sig)
                self.assertEqual(launcher.process.wait(timeout=10), 0)
        self.launcher.stop()



class WithoutADisplay(unittest.TestCase):

    def test_says_so_in_one_line_and_exits_1(self):
        if not LAUNCHER:
            self.fail("LAUNCHER does not name the built program")
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for env in (base, dict(base, DISPLAY=":59999")):
            with self.subTest(display=env.get("DISPLAY")):
                run = subprocess.run([LAUNCHER], env=env, capture_output=True, text=True, timeout=30)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertRegex(run.stderr, r"^quorian-downloader: needs a graphical display")


if __name__ == "__main__":
    unittest.main()
