"""The press action: the button's look, what counts as a press, and the page address that the
system's real way of opening it hands to the default browser."""

import os
import time
import unittest

from desktop import DesktopTest, wait_for
from layout import BUTTON, BUTTON_EDGE_CLICKS, CLIENT, PROMPT, middle
from pictures import composed_button


class PressedLook(DesktopTest):

    def button_on_screen(self):
        return self.launcher.grab(*BUTTON)

    def test_the_pressed_picture_is_on_screen_during_the_pause(self):
        pressed, released = composed_button("pressed-button.bmp"), composed_button("released-button.bmp")
        self.assertNotEqual(pressed, released)
        self.assertEqual(self.button_on_screen(), released)
        during = self.launcher.first_grab_where(BUTTON, lambda grab: grab.rows() == pressed,
                                                lambda: self.launcher.click(*middle(BUTTON)))
        self.assertIsNotNone(during, "no grab caught the pressed button")
        self.assertTrue(wait_for(lambda: self.button_on_screen() == released, timeout=5))
        self.assertAddresses([PROMPT])

    def test_the_press_takes_at_least_200_ms_before_the_browser_starts(self):
        started = time.monotonic()
        self.launcher.keys("Return")
        self.assertAddresses([PROMPT])
        self.assertGreaterEqual(time.monotonic() - started, 0.2)


class WhatCountsAsAPress(DesktopTest):

    def test_clicks_at_the_edges_of_the_button(self):
        for point, _ in BUTTON_EDGE_CLICKS:
            self.launcher.click(*point)
            time.sleep(0.6)  # apart from the next click further than a double click's limit
        self.assertAddresses([PROMPT] * sum(counts for _, counts in BUTTON_EDGE_CLICKS))

    def test_release_outside_the_button_runs_nothing(self):
        x, y = middle(BUTTON)
        # Below it, on the caption, beside the window.
        for release in ((x, y + BUTTON[3]), (x, -20), (CLIENT[0] + 50, y)):
            self.launcher.press(x, y)
            self.launcher.release(*release)
            time.sleep(0.6)
        self.launcher.click(x, y)  # the one press that counts
        self.assertAddresses([PROMPT])

    def test_a_double_click_runs_one_press_action(self):
        self.launcher.double_click(*middle(BUTTON))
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
        self.assertEqual(self.launcher.field_text(), "  ABCD-1234  ")

    def test_tab_and_shift_tab_leave_the_prompt_selected(self):
        self.launcher.keys("Tab", "shift+Tab", "ISO_Left_Tab")
        self.launcher.type("Z")
        self.launcher.keys("Return")
        self.assertAddresses(["Z"])


class AddressInTheBrowser(DesktopTest):

    def replace_key(self, keys):
        """Each of `keys` in turn, entered over the whole field."""
        for key in keys:
            self.launcher.keys("Home", "shift+End")
            self.launcher.type(key)
            self.launcher.keys("Return")

    def test_typing_replaces_the_selected_prompt(self):
        self.launcher.type("K")
        self.assertTrue(wait_for(lambda: self.launcher.field_text() == "K"))
        self.launcher.keys("Return")
        self.assertAddresses(["K"])

    def test_the_untouched_prompt_goes_as_it_stands(self):
        self.launcher.keys("KP_Enter")
        self.assertAddresses([PROMPT])

    def test_keys_as_typed_after_trimming(self):
        metacharacters, canary = self.desktop.metacharacter_key()
        cases = [("  AB CD  ", "AB CD"), ("   ", ""), (metacharacters, metacharacters)]
        self.replace_key([typed for typed, _ in cases])
        self.assertKeysRead([key for _, key in cases], timeout=20)
        self.assertFalse(os.path.exists(canary))

    def test_pasted_keys_are_trimmed_and_keep_inner_blanks(self):
        for pasted in ("  AB CD  \t", "\t AB CD \t"):
            with self.subTest(pasted=pasted):
                self.desktop.clear_calls()
                self.launcher.copy(pasted)
                self.launcher.keys("Home", "shift+End", "ctrl+v", "Return")
                self.assertAddresses(["AB CD"])

    def test_non_ascii_goes_as_utf8(self):
        # Pasted: typing characters off the X keymap races with xdotool's keymap changes.
        self.launcher.copy("Schlüssel-€")
        self.launcher.keys("ctrl+v", "Return")
        self.assertAddresses(["Schlüssel-€"])


if __name__ == "__main__":
    unittest.main()
