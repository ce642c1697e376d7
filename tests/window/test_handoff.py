"""Keys the system is not handed, and a missing xdg-open, on a real desktop: the press still
runs, one line on standard error says why, the field keeps the key and the program goes on."""

import os
import subprocess
import tempfile
import unittest

from desktop import BASE_ADDRESS, DesktopTest, Launcher, wait_for

LONGEST = 800  # bytes of UTF-8 in the longest page address handed to the system
ROOM = LONGEST - len(BASE_ADDRESS.encode())
TOO_LONG = "quorian-downloader: the key is too long to open in the browser"
PRESSED_PILL = (71 + 157, 219 + 10)  # a point of the button that the pressed picture lightens


class HandOffTest(DesktopTest):

    def paste(self, text):
        """Pasted: typing hundreds of characters, or ones off the keymap, is slow and racy."""
        subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode(), env=self.env, check=True)
        self.launcher.keys("ctrl+a", "ctrl+v")

    def field_text(self):
        """The field's text, copied out of it through the clipboard."""
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"", env=self.env, check=True)
        self.launcher.keys("ctrl+a", "ctrl+c", "End")
        read = lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                      capture_output=True).stdout.decode()
        return wait_for(read, timeout=5)

    def errors(self):
        """The lines the program has written on standard error since last asked."""
        stderr = self.launcher.process.stderr
        os.set_blocking(stderr.fileno(), False)
        return (stderr.read() or b"").decode().splitlines()

    def assertGoesOn(self, key):
        """Still running, the key in the field, and the next short key goes out."""
        self.assertIsNone(self.launcher.process.poll())
        self.assertEqual(self.field_text(), key)
        self.launcher.keys("ctrl+a")
        self.launcher.type("OK")
        self.launcher.keys("Return")
        self.assertAddresses(["OK"])
        self.browser.clear()


class AddressLimit(HandOffTest):

    def test_keys_about_the_limit(self):
        longest = "K" * ROOM
        cases = [("the longest address", longest, True),
                 ("a two-byte character ending on the limit", longest[2:] + "é", True),
                 ("one character more", longest + "K", False),
                 ("a two-byte character ending past it", longest[1:] + "é", False),
                 ("far past it", "K" * 200_000, False)]
        for name, key, goes in cases:
            with self.subTest(name):
                self.browser.clear()
                self.paste(key)
                self.launcher.keys("Return")
                self.assertAddresses([key] if goes else [])
                self.browser.clear()
                self.assertGoesOn(key)
                self.assertEqual(self.errors(), [] if goes else [TOO_LONG])

    def test_the_press_shows_for_a_key_too_long_to_open(self):
        self.paste("K" * (ROOM + 1))
        released = self.launcher.grab(*PRESSED_PILL, 1, 1)
        self.launcher.keys("Return")
        self.assertTrue(wait_for(lambda: self.launcher.grab(*PRESSED_PILL, 1, 1) != released, timeout=2),
                        "the pressed look did not show")
        self.assertTrue(wait_for(lambda: self.launcher.grab(*PRESSED_PILL, 1, 1) == released, timeout=5))


class MissingOpener(HandOffTest):

    def test_an_xdg_open_that_cannot_be_started_is_told_in_one_line(self):
        folder = tempfile.mkdtemp(prefix="no-xdg-open-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", folder]))
        unrunnable = os.path.join(folder, "refused")
        os.makedirs(unrunnable)
        with open(os.path.join(unrunnable, "xdg-open"), "wb") as opener:
            opener.write(b"\x7fELF, but not a program")
        os.chmod(os.path.join(unrunnable, "xdg-open"), 0o755)
        paths = {"not on the PATH": folder, "refused by the system": f"{unrunnable}:{os.environ['PATH']}"}
        for name, path in paths.items():
            with self.subTest(name):
                self.launcher.stop()
                self.launcher = Launcher(self.env, program_env=dict(self.env, PATH=path))
                self.addCleanup(self.launcher.stop)
                self.paste("ABCD-1234")
                self.launcher.keys("Return")
                self.assertAddresses([])
                self.assertIsNone(self.launcher.process.poll())
                self.assertEqual(self.field_text(), "ABCD-1234")
                errors = self.errors()
                self.assertEqual(len(errors), 1, errors)
                self.assertRegex(errors[0], "^quorian-downloader: could not start xdg-open to open the registration page")

if __name__ == "__main__":
    unittest.main()
