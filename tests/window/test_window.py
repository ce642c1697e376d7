"""The launcher window as the window manager and the user see it."""

import os
import re
import signal
import subprocess
import unittest

from desktop import SHOWN_TITLE, STARTUP_TITLE, DesktopTest, wait_for
from layout import CLIENT, PROMPT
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

    def test_client_area_is_fixed_at_its_designed_size_without_maximise_or_resize(self):
        self.assertEqual(self.launcher.client()[2:], CLIENT)
        hints = self.launcher.properties("WM_NORMAL_HINTS")
        self.assertIn("minimum size: {} by {}".format(*CLIENT), hints)
        self.assertIn("maximum size: {} by {}".format(*CLIENT), hints)
        actions = self.launcher.properties("_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE", actions)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)

    def test_frame_is_centred_on_the_desktop(self):
        left, top, width, height = self.launcher.client()
        frame_left, frame_right, frame_top, frame_bottom = self.launcher.frame_extents()
        outer_width, outer_height = width + frame_left + frame_right, height + frame_top + frame_bottom
        self.assertEqual(left - frame_left, max(0, (1280 - outer_width) // 2))
        self.assertEqual(top - frame_top, max(0, (1024 - outer_height) // 2))

    def test_typing_replaces_the_selected_prompt(self):
        self.launcher.type("K")
        self.launcher.keys("Return")
        self.assertAddresses(["K"])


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

    def test_arguments_change_nothing(self):
        for count, args in enumerate((["-reverse"], ["-style", "windows", "-platform", "offscreen"], ["--help", "x"])):
            launcher = self.desktop.start(args)
            self.addCleanup(launcher.stop)
            self.assertEqual(launcher.client()[2:], CLIENT, args)
            launcher.keys("Return")
            self.desktop.browser.wait_for_calls(count + 1)
            launcher.stop()
        self.assertAddresses([PROMPT] * 3)

    def test_several_copies_run_side_by_side(self):
        first, second = self.desktop.start(), self.desktop.start()
        self.addCleanup(first.stop)
        self.addCleanup(second.stop)
        self.assertNotEqual(first.window, second.window)
        self.assertIsNone(first.process.poll())


class Ending(DesktopTest):

    def ends_with_code_0(self):
        self.assertEqual(self.launcher.process.wait(timeout=10), 0)

    def test_alt_f4_ends_the_program(self):
        self.launcher.keys("alt+F4")
        self.ends_with_code_0()

    def test_the_close_button_ends_the_program(self):
        # What the frame's close button sends.
        subprocess.run(["wmctrl", "-i", "-c", self.launcher.window], env=self.desktop.env, check=True)
        self.ends_with_code_0()

    def test_a_logging_off_session_ends_the_program(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                launcher = self.desktop.start()
                self.addCleanup(launcher.stop)
                launcher.process.send_signal(sig)
                self.assertEqual(launcher.process.wait(timeout=10), 0)
        self.launcher.stop()

    def test_escape_does_not_close_the_window(self):
        self.launcher.keys("Escape")
        self.launcher.keys("Return")
        self.assertAddresses([PROMPT])
        self.assertIsNone(self.launcher.process.poll())


class WithoutADisplay(unittest.TestCase):

    def test_says_so_in_one_line_and_exits_1(self):
        if not LAUNCHER:
            self.skipTest("LAUNCHER does not name the built program")
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for env in (base, dict(base, DISPLAY=":59999")):
            with self.subTest(display=env.get("DISPLAY")):
                run = subprocess.run([LAUNCHER], env=env, capture_output=True, text=True, timeout=30)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertRegex(run.stderr, r"^quorian-downloader: needs a graphical display")


if __name__ == "__main__":
    unittest.main()
