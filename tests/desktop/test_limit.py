"""Keys whose page address is too long to hand to the system, and pastes longer than the field
holds: nothing is handed off or cut, a box over the window says so, the field keeps its text and
the focus, and the next key goes out."""

import subprocess
import unittest

from desktop import (FIELD_HOLDS, KEY_TOO_LONG_MESSAGE, PASTE_TOO_LONG_MESSAGE, DesktopTest,
                     keys_about_the_address_limit, wait_for)


class AddressLimit(DesktopTest):

    def paste(self, text):
        """Pasted over the whole field: typing hundreds of characters is slow."""
        self.launcher.copy(text)
        self.launcher.keys("Home", "shift+End", "ctrl+v")

    def assertNextKeyGoes(self):
        self.paste("OK")
        self.launcher.keys("Return")
        self.assertAddresses(["OK"])

    def test_keys_about_the_limit(self):
        for name, key, goes in keys_about_the_address_limit():
            with self.subTest(name):
                self.desktop.clear_calls()
                self.paste(key)
                self.press_enter()
                if not goes:
                    self.assertBoxOverTheWindow(KEY_TOO_LONG_MESSAGE)
                self.assertAddresses([key] if goes else [])
                self.desktop.clear_calls()
                self.assertIsNone(self.launcher.exit_code(0))  # still running
                self.assertEqual(self.launcher.field_text(), key, "the field lost the key")
                self.assertEqual(self.launcher.told(), [] if goes else self.desktop.told_of_a_too_long_key)
                self.assertNextKeyGoes()

    def test_a_paste_longer_than_the_field_holds_leaves_it_as_it_was(self):
        for name, pasted in [("one character more", "K" * (FIELD_HOLDS + 1)), ("a megabyte", "K" * 1_000_000)]:
            with self.subTest(name):
                self.paste("ABCD")
                self.assertTrue(wait_for(lambda: self.launcher.field_text() == "ABCD"))  # before the clipboard changes
                self.paste(pasted)
                self.assertBoxOverTheWindow(PASTE_TOO_LONG_MESSAGE)
                self.assertEqual(self.launcher.field_text(), "ABCD")
                self.launcher.told()  # the box's show, under Wine
                self.assertNextKeyGoes()

    def test_keys_pressed_right_after_a_paste_come_after_it(self):
        pasted = "K" * (FIELD_HOLDS - 2)
        self.paste(pasted)
        self.launcher.keys("a", "b")
        self.assertTrue(wait_for(lambda: self.launcher.field_text() == pasted + "ab"), self.launcher.field_text())

    def test_the_box_stands_over_the_window_where_the_user_moved_it(self):
        x, y, _, _ = self.launcher.frame()
        subprocess.run(["wmctrl", "-i", "-r", self.launcher.window, "-e", "0,30,40,-1,-1"], env=self.launcher.env,
                       check=True)
        self.assertTrue(wait_for(lambda: self.launcher.frame()[:2] != (x, y)), "the window did not move")
        self.paste("K" * (FIELD_HOLDS + 1))
        self.assertBoxOverTheWindow(PASTE_TOO_LONG_MESSAGE)


if __name__ == "__main__":
    unittest.main()
