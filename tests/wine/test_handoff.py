"""Keys on their way to the browser under Wine: characters of the code page and beyond it, typed
and pasted."""

import unittest

from desktop import wait_for
from wine import WineTest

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



if __name__ == "__main__":
    unittest.main()
