"""Keys on their way to the browser under Wine: characters of the code page and beyond it, typed
and pasted, and keys whose page address is too long to hand to the shell."""

import shutil
import unittest

from desktop import keys_about_the_address_limit, wait_for
from wine import LAUNCHES, WineTest

VK_RETURN, VK_END, VK_HOME = 13, 35, 36


class HandOffTest(WineTest):

    def replace_key(self):
        self.driver("key", VK_HOME)
        self.driver("key", VK_END, "shift")

    def paste(self, key):
        self.assertTrue(self.driver("copy", key)["done"])
        self.replace_key()
        self.driver("key", ord("V"), "ctrl")

    def assertShown(self, key):
        """The field holds the key, read back from it as UTF-16."""
        wait_for(lambda: self.field()["text"] == key)
        self.assertEqual(self.field()["text"], key)


class UnicodeKeys(HandOffTest):

    def test_typed_keys_in_and_beyond_the_code_page_arrive_whole(self):
        keys = ["Schlüssel-é", "Schlüssel-€", "ключ-鍵"]
        for key in keys:
            self.replace_key()
            self.driver("type", key)  # characters off the keyboard come as KEYEVENTF_UNICODE input
            self.assertShown(key)
            self.driver("key", VK_RETURN)
        self.assertAddresses(keys)

    def test_a_pasted_key_beyond_the_basic_plane_arrives_whole(self):
        key = "鍵-𝄞-ключ"
        self.paste(key)
        self.assertShown(key)
        self.driver("key", VK_RETURN)
        self.assertAddresses([key])


class AddressLimit(HandOffTest):

    def test_keys_about_the_limit(self):
        for name, key, goes in keys_about_the_address_limit():
            with self.subTest(name):
                shutil.rmtree(LAUNCHES, ignore_errors=True)
                windows_shown = self.windows_shown()
                self.paste(key)
                self.driver("key", VK_RETURN)
                self.assertAddresses([key] if goes else [])
                shutil.rmtree(LAUNCHES, ignore_errors=True)
                self.assertEqual(self.driver("exit", 0)["exit"], -1)  # still running
                self.assertTrue(self.state()["form"]["visible"])
                self.assertTrue(self.field()["text"] == key, "the field lost the key")
                self.assertEqual(self.windows_shown(), windows_shown)  # no message box, nothing
                self.paste("OK")
                self.driver("key", VK_RETURN)
                self.assertAddresses(["OK"])

    def windows_shown(self):
        return sum(event["event"] == "show" for event in self.driver("events"))


if __name__ == "__main__":
    unittest.main()
