"""The press action on a real desktop: the button's look, what counts as a press, and the
address that the real xdg-open hands to the default browser."""

import os
import subprocess
import time
import unittest

from desktop import DesktopTest, read_bmp, wait_for
from layout import BUTTON, FIELD, PROMPT, middle

PILL_POINT = (157, 10)  # a point of the pill, in the button picture


class PressedLook(DesktopTest):

    def button_point_on_screen(self):
        x, y = PILL_POINT
        return self.launcher.grab(BUTTON[0] + x, BUTTON[1] + y, 1, 1)[0][0]

    def test_the_pressed_picture_is_on_screen_during_the_pause(self):
        x, y = PILL_POINT
        pressed, released = read_bmp("pressed-button.bmp")[y][x], read_bmp("released-button.bmp")[y][x]
        self.assertNotEqual(pressed, released)
        self.assertEqual(self.button_point_on_screen(), released)
        during = self.launcher.first_grab_where((BUTTON[0] + x, BUTTON[1] + y, 1, 1),
                                                lambda grab: grab.pixel(0, 0) == pressed,
                                                lambda: self.launcher.click(BUTTON[0] + 100, BUTTON[1] + 10))
        self.assertIsNotNone(during, "no grab caught the pressed button")
        self.assertTrue(wait_for(lambda: self.button_point_on_screen() == released, timeout=5))
        self.assertAddresses([PROMPT])


class WhatCountsAsAPress(DesktopTest):

    def test_clicks_at_the_edges_of_the_button(self):
        left, top, width, height = BUTTON
        inside = [(left, top), (left + width - 1, top + height - 1), (left + width - 4, top + 15)]
        outside = [(left - 1, top + 15), (left + width, top + 15), (left + 100, top - 1), (left + 100, top + height)]
        for x, y in outside + inside:
            self.launcher.click(x, y)
            time.sleep(0.6)  # apart from the next click further than a double click's limit
        self.assertAddresses([PROMPT] * len(inside))

    def test_release_outside_the_button_runs_nothing(self):
        window, (x, y) = self.launcher.window, middle(BUTTON)
        self.launcher.tool("xdotool", "mousemove", "--window", window, str(x), str(y), "mousedown", "1",
                           "mousemove", "--window", window, str(x), str(y + BUTTON[3]), "mouseup", "1")
        self.launcher.click(x, y)  # the one press that counts
        self.assertAddresses([PROMPT])

    def test_a_double_click_runs_one_press_action(self):
        self.launcher.click(*middle(BUTTON), "--repeat", "2", "--delay", "60")
        self.assertAddresses([PROMPT])

    def test_a_click_during_a_press_action_runs_its_own_afterwards(self):
        left, top, width, _ = BUTTON
        self.launcher.click(left + 30, top + 10)
        time.sleep(0.1)
        self.launcher.click(left + width - 40, top + 20)  # too far away to make a double click
        self.assertAddresses([PROMPT] * 2)

    def test_every_enter_runs_a_press_action(self):
        self.launcher.type("  ABCD-1234  ")
        enters = ["Return", "KP_Enter", "shift+Return", "ctrl+Return", "alt+Return"]
        for enter in enters:
            self.launcher.keys(enter)
        self.assertAddresses(["ABCD-1234"] * len(enters), timeout=20)

    def test_tab_and_shift_tab_leave_the_prompt_selected(self):
        self.launcher.keys("Tab", "shift+Tab", "ISO_Left_Tab")
        self.launcher.type("Z")
        self.launcher.keys("Return")
        self.assertAddresses(["Z"])


class AddressInTheBrowser(DesktopTest):

    def test_the_untouched_prompt_goes_as_it_stands(self):
        self.launcher.keys("KP_Enter")
        self.assertAddresses([PROMPT])

    def test_shell_metacharacters_run_nothing(self):
        canary = os.path.join(self.browser.root, "canary")
        key = f"$(touch {canary});`touch {canary}`|touch {canary}&&touch {canary}'\"<>*?~#%20"
        self.launcher.type(key)
        self.launcher.keys("Return")
        self.assertAddresses([key])
        self.assertFalse(os.path.exists(canary))

    def test_a_pasted_key_is_trimmed_and_keeps_inner_blanks(self):
        field_middle = [str(n) for n in middle(FIELD)]
        for selection, paste in (("clipboard", "ctrl+v"), ("clipboard", "menu"), ("primary", "middle")):
            with self.subTest(paste=paste):
                subprocess.run(["xclip", "-selection", selection], input=b"  AB CD  \t", env=self.env, check=True)
                self.launcher.keys("ctrl+a", "BackSpace")
                if paste == "ctrl+v":
                    self.launcher.keys(paste)
                elif paste == "menu":
                    self.launcher.tool("xdotool", "mousemove", "--window", self.launcher.window, *field_middle,
                                       "click", "3")
                    self.assertTrue(wait_for(lambda: len(self.launcher.visible_windows()) > 1), "no context menu")
                    self.launcher.keys("p")  # the context menu's Paste
                else:
                    self.launcher.tool("xdotool", "mousemove", "--window", self.launcher.window, *field_middle,
                                       "click", "2")
                self.launcher.keys("Return")
                self.assertAddresses(["AB CD"])
                self.browser.clear()

    def test_non_ascii_goes_as_utf8(self):
        # Pasted: typing characters off the keymap races with xdotool's keymap changes.
        subprocess.run(["xclip", "-selection", "clipboard"], input="Schlüssel-€".encode(), env=self.env, check=True)
        self.launcher.keys("ctrl+v", "Return")
        self.assertAddresses(["Schlüssel-€"])


if __name__ == "__main__":
    unittest.main()
