"""Keys on their way to the browser under Wine: characters of the code page and beyond it, typed
and pasted; and a shell that cannot be loaded, told in a box."""

import unittest

from desktop import opener_message, wait_for
from wine import WM_CLOSE, Driver, WineTest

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


class ShellThatCannotLoad(HandOffTest):

    def test_a_shell_that_cannot_be_loaded_is_told_in_a_box(self):
        """The launcher alone runs without the shell's library: its own driver starts it so."""
        self.assertEqual(self.close_and_exit_code("form", f"{WM_CLOSE:x}", "0"), 0)
        env = self.desktop.env
        driver = Driver(dict(env, WINEDLLOVERRIDES=env["WINEDLLOVERRIDES"] + ";shell32=d"))
        self.addCleanup(driver.close)
        self.desktop.driver, self.driver = driver, driver
        self.addCleanup(setattr, self.desktop, "driver", self.desktop.driver)
        self.launcher = self.desktop.start()
        self.paste("ABCD-1234")
        self.assertShown("ABCD-1234")
        self.press_enter()
        self.assertBoxOverTheWindow(opener_message(self.desktop.opener_name))
        self.assertAddresses([])
        self.assertShown("ABCD-1234")


if __name__ == "__main__":
    unittest.main()
