"""Keys whose page address is too long to hand to the system: it is not handed, the program
tells what it tells, the field keeps the key and the next key goes out."""

import unittest

from desktop import DesktopTest, keys_about_the_address_limit


class AddressLimit(DesktopTest):

    def paste(self, text):
        """Pasted: typing hundreds of characters is slow."""
        self.launcher.copy(text)
        self.launcher.keys("Home", "shift+End", "ctrl+v")

    def test_keys_about_the_limit(self):
        for name, key, goes in keys_about_the_address_limit() + [("past what Linux passes as an argument", "K" * 200_000, False)]:
            with self.subTest(name):
                self.desktop.clear_calls()
                self.paste(key)
                self.press_enter()
                self.assertAddresses([key] if goes else [])
                self.desktop.clear_calls()
                self.assertIsNone(self.launcher.exit_code(0))  # still running
                self.assertTrue(self.launcher.shown())
                self.assertEqual(self.launcher.field_text(), key, "the field lost the key")
                self.assertEqual(self.launcher.told(), [] if goes else self.desktop.told_of_a_too_long_key)
                self.paste("OK")
                self.launcher.keys("Return")
                self.assertAddresses(["OK"])


if __name__ == "__main__":
    unittest.main()
