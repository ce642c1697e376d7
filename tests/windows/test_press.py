"""The press action under Wine: the button's look, what counts as a press, and the page address
that the real ShellExecuteW hands to the stand-in browser."""

import os
import time
import unittest

from layout import BUTTON, CLIENT, PROMPT, middle
from wine import LAUNCHES, WineTest, read_bmp, wait_for, windows_path

VK_RETURN, VK_TAB, VK_END, VK_HOME = 13, 9, 35, 36


class PressedLook(WineTest):

    def button_on_screen(self):
        left, top, width, height = BUTTON
        return self.grab(left, top, width, height)

    def expected_button(self, picture):
        """The button's rectangle as the design composes it: the picture's top rows as high as the
        button, and the background in the columns the picture does not cover."""
        background, button = read_bmp("background.bmp"), read_bmp(picture)
        left, top, width, height = BUTTON
        return [[button[y][x] if x < len(button[0]) else background[top + y][left + x] for x in range(width)]
                for y in range(height)]

    def test_the_pressed_picture_is_on_screen_during_the_pause(self):
        pressed, released = self.expected_button("pressed-button.bmp"), self.expected_button("released-button.bmp")
        self.assertNotEqual(pressed, released)
        self.assertEqual(self.button_on_screen(), released)
        during = self.first_grab_where(BUTTON, lambda grab: grab.rows() == pressed,
                                       lambda: self.driver("click", *middle(BUTTON)))
        self.assertIsNotNone(during, "no grab caught the pressed button")
        self.assertTrue(wait_for(lambda: self.button_on_screen() == released, timeout=5))
        self.assertAddresses([PROMPT])

    def test_the_press_takes_at_least_200_ms_before_the_browser_starts(self):
        started = time.monotonic()
        self.driver("key", VK_RETURN)
        self.assertAddresses([PROMPT])
        self.assertGreaterEqual(time.monotonic() - started, 0.2)


class WhatCountsAsAPress(WineTest):

    def test_clicks_at_the_edges_of_the_button(self):
        left, top, width, height = BUTTON
        inside = [(left, top), (left + width - 1, top + height - 1), (left + width - 4, top + 15)]
        outside = [(left - 1, top + 15), (left + width, top + 15), (left + 100, top - 1), (left + 100, top + height)]
        for x, y in outside + inside:
            self.driver("click", x, y)
            self.driver("pause", 600)  # apart from the next click further than a double click's limit
        self.assertAddresses([PROMPT] * len(inside))

    def test_release_outside_the_button_runs_nothing(self):
        x, y = middle(BUTTON)
        # Below it, on the caption, beside the window.
        for release in ((x, y + BUTTON[3]), (x, -20), (CLIENT[0] + 50, y)):
            self.driver("press", x, y)
            self.driver("release", *release)
            self.driver("pause", 600)
        self.driver("click", x, y)  # the one press that counts
        self.assertAddresses([PROMPT])

    def test_a_double_click_runs_one_press_action(self):
        self.driver("dblclick", *middle(BUTTON))
        self.assertAddresses([PROMPT])

    def test_a_click_during_a_press_action_runs_its_own_afterwards(self):
        left, top, width, _ = BUTTON
        self.driver("click", left + 30, top + 10)
        self.driver("pause", 100)
        self.driver("click", left + width - 40, top + 20)  # too far away to make a double click
        self.assertAddresses([PROMPT] * 2)

    def test_every_enter_runs_a_press_action(self):
        self.driver("type", "  ABCD-1234  ")
        enters = [[], ["ext"], ["shift"], ["ctrl"], ["alt"]]  # main, keypad, with each modifier
        for modifiers in enters:
            self.driver("key", VK_RETURN, *modifiers)
        self.assertAddresses(["ABCD-1234"] * len(enters), timeout=20)
        self.assertEqual(self.field()["text"], "  ABCD-1234  ")

    def test_each_auto_repeated_enter_runs_a_press_action(self):
        self.driver("hold", VK_RETURN, 3)
        self.assertAddresses([PROMPT] * 3, timeout=20)

    def test_tab_and_shift_tab_leave_the_prompt_selected(self):
        self.driver("key", VK_TAB)
        self.driver("key", VK_TAB, "shift")
        self.assertEqual(self.field()["selection"], [0, len(PROMPT)])
        self.driver("type", "Z")
        self.driver("key", VK_RETURN)
        self.assertAddresses(["Z"])


class AddressInTheBrowser(WineTest):

    def select_all(self):
        self.driver("key", VK_HOME)
        self.driver("key", VK_END, "shift")

    def enter(self, key):
        self.driver("type", key)
        self.driver("key", VK_RETURN)

    def test_the_untouched_prompt_goes_as_it_stands(self):
        self.driver("key", VK_RETURN, "ext")
        self.assertAddresses([PROMPT])

    def test_keys_as_typed_after_trimming(self):
        canary = os.path.join(os.path.dirname(LAUNCHES), "canary")
        metacharacters = f"a&echo x>{windows_path(canary)}|b<c^d!e;f$(g)`h`'i'~#%20"
        cases = [("  AB CD  ", "AB CD"), ("   ", ""), ("Schlüssel-€", "Schlüssel-€"), (metacharacters, metacharacters)]
        for typed, _ in cases:
            self.select_all()
            self.enter(typed)
        self.assertAddresses([key for _, key in cases], timeout=20)
        self.assertFalse(os.path.exists(canary))

    def test_a_pasted_key_is_trimmed(self):
        self.driver("copy", "\t AB CD \t")
        self.driver("key", ord("V"), "ctrl")
        self.driver("key", VK_RETURN)
        self.assertAddresses(["AB CD"])


if __name__ == "__main__":
    unittest.main()
