"""An xdg-open that cannot be started, on a real desktop: a box over the window and one line on
standard error say why, the field keeps the key and the program goes on."""

import os
import subprocess
import tempfile
import unittest

from desktop import DesktopTest, opener_message


class MissingOpener(DesktopTest):

    def test_an_xdg_open_that_cannot_be_started_is_told_in_a_box_and_one_line(self):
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
                self.launcher = self.desktop.start(program_env=dict(self.desktop.env, PATH=path))
                self.addCleanup(self.launcher.stop)
                self.launcher.copy("ABCD-1234")
                self.launcher.keys("ctrl+a", "ctrl+v")
                self.press_enter()
                self.assertBoxOverTheWindow(opener_message("xdg-open"))
                self.assertAddresses([])
                self.assertIsNone(self.launcher.process.poll())
                self.assertEqual(self.launcher.field_text(), "ABCD-1234")
                errors = self.launcher.told()
                self.assertEqual(len(errors), 1, errors)
                self.assertRegex(errors[0], "^quorian-downloader: could not start xdg-open to open the registration page")


if __name__ == "__main__":
    unittest.main()
