"""The shared table of keys through the real program and the system's real way of opening an
address: exactly one argument reaches the stand-in browser, and the shop, reading its query as a
server does, reads exactly the key that was typed, trimmed."""

import unittest

from desktop import KEY_TOO_LONG_MESSAGE, DesktopTest, wait_for
from key_table import key_cases, key_the_shop_reads
from layout import BASE_ADDRESS


class KeyTable(DesktopTest):

    def test_the_shop_reads_each_key_as_typed_from_one_argument(self):
        for case in key_cases(BASE_ADDRESS, self.desktop.program):
            with self.subTest(case.name):
                self.desktop.clear_calls()
                self.launcher.copy(case.typed)  # pasted: typing hundreds of characters is slow
                self.launcher.keys("Home", "shift+End", "ctrl+v")
                self.assertTrue(wait_for(lambda: self.launcher.field_text() == case.typed), "the field lost the key")
                self.press_enter()
                if not case.goes:
                    self.assertBoxOverTheWindow(KEY_TOO_LONG_MESSAGE)
                calls = self.handed_off(1 if case.goes else 0, timeout=20)
                self.assertIsNone(self.launcher.exit_code(0), "the program ended")
                if not case.goes:
                    self.assertEqual(calls, [])
                    continue
                self.assertEqual(len(calls), 1, calls)
                address = self.desktop.address_of(calls[0])
                self.assertIsNotNone(address, f"not exactly one argument: {calls[0]}")
                self.assertEqual(key_the_shop_reads(address), case.reads)
                self.assertEqual(address, BASE_ADDRESS + case.sent)


if __name__ == "__main__":
    unittest.main()
