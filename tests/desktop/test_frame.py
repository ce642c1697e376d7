"""The launcher window as the window manager shows it, how it starts and how it ends."""

import unittest

from desktop import DesktopTest, wait_for
from layout import CLIENT, PROMPT


class Frame(DesktopTest):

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
        left, top, width, height = self.launcher.frame()
        desktop_width, desktop_height = self.desktop.screen_size
        self.assertEqual(left, max(0, (desktop_width - width) // 2))
        self.assertEqual(top, max(0, (desktop_height - height) // 2))


class Starting(DesktopTest):

    def setUp(self):
        self.desktop.clear_calls()

    def test_arguments_change_nothing(self):
        arguments = (["-reverse"], ["-style", "windows", "-platform", "offscreen"], ["--help", "x"],
                     ["/S", "-reverse", "--help", "x"])
        for count, args in enumerate(arguments):
            launcher = self.desktop.start(args)
            self.addCleanup(launcher.stop)
            self.assertEqual(launcher.client()[2:], CLIENT, args)
            launcher.keys("Return")
            wait_for(lambda: len(self.desktop.calls()) > count)
            launcher.stop()
        self.assertAddresses([PROMPT] * len(arguments))


class Ending(DesktopTest):

    def test_alt_f4_ends_the_program(self):
        # alt+F4 is the window manager's key. On two busy cores openbox, just started, was seen to
        # miss the first one of its session while the window was focused and active; a program
        # that ignores the close request still fails on every try.
        code = None
        for _ in range(3):
            self.launcher.keys("alt+F4")
            code = self.launcher.exit_code(10)
            if code is not None:
                break
        self.assertEqual(code, 0)

    def test_the_close_button_ends_the_program(self):
        self.launcher.close_window()
        self.assertEqual(self.launcher.exit_code(10), 0)

    def test_escape_does_not_close_the_window(self):
        self.launcher.keys("Escape")
        self.launcher.keys("Return")
        self.assertAddresses([PROMPT])
        self.assertIsNone(self.launcher.exit_code(0))


if __name__ == "__main__":
    unittest.main()
