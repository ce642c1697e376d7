"""The key field's caret on a real desktop: it blinks while the user works in the field, rests,
drawn, after a while without input, wakes on the next key, click or paste, and follows what the
desktop's settings manager publishes."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import DesktopTest
from layout import FIELD

SAMPLE_EVERY = 0.04  # seconds; a blink shows or hides the caret for half a second


def caret_drawn(rows):
    """Whether the field shows its caret after the text: the rightmost dark column of a text that
    ends in full stops is a dot unless the caret stands there, a line the height of the text."""
    width = len(rows[0])
    for x in range(width - 1, -1, -1):
        dark = sum(1 for row in rows if sum(row[x]) < 300)
        if dark:
            return dark >= 10
    return False


class SettingsManager:
    """The desktop's settings manager, publishing the given XSettings until stopped."""

    def __init__(self, env, settings):
        self.folder = tempfile.mkdtemp(prefix="xsettings-")
        config = os.path.join(self.folder, "xsettingsd.conf")
        with open(config, "w") as file:
            file.writelines(f"{name} {value}\n" for name, value in settings.items())
        self.process = subprocess.Popen(["xsettingsd", "-c", config], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        for line in self.process.stderr:
            if "Took ownership of selection" in line:
                return
        self.stop()
        raise AssertionError("xsettingsd did not take the settings selection")

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.process.stderr.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class CaretTest(DesktopTest):
    """A launcher with the caret at the end of the prompt; subclasses may publish XSettings."""

    SETTINGS = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.manager = SettingsManager(cls.desktop.env, cls.SETTINGS) if cls.SETTINGS else None

    @classmethod
    def tearDownClass(cls):
        if cls.manager:
            cls.manager.stop()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        left, top, _, _ = self.launcher.client()
        self.field = (left + FIELD[0], top + FIELD[1], FIELD[2], FIELD[3])
        self.launcher.keys("End")  # the prompt unselected, the caret after it

    def caret(self, seconds):
        """Whether the caret was drawn, looked at over the next `seconds`."""
        looks = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            looks.append(caret_drawn(self.launcher.screen.grab(*self.field).rows()))
            time.sleep(SAMPLE_EVERY)
        return looks

    def assertBlinks(self, seconds=2.0):
        looks = self.caret(seconds)
        self.assertIn(True, looks, "the caret was never drawn")
        self.assertIn(False, looks, "the caret did not blink")

    def assertRests(self, within):
        """Within `within` seconds the caret stays drawn for a second and a half."""
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            if all(self.caret(1.5)):
                return
        self.fail(f"the caret did not rest, drawn, within {within} s")


class CaretAtTheDefaults(CaretTest):

    def test_blinks_for_ten_seconds_after_the_last_key_then_rests_drawn_until_the_next(self):
        typed = time.monotonic()
        self.assertBlinks()
        time.sleep(max(0.0, typed + 7.5 - time.monotonic()))
        self.assertBlinks(1.5)
        time.sleep(max(0.0, typed + 10.5 - time.monotonic()))
        self.assertRests(within=4)
        self.launcher.keys("End")
        self.assertBlinks()


class CaretAfterTheDesktopsTimeout(CaretTest):
    SETTINGS = {"Net/CursorBlinkTimeout": 2}

    def test_rests_after_the_desktops_timeout_and_wakes_on_a_key_a_click_or_a_paste(self):
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"....", env=self.desktop.env, check=True)
        wakes = {"a key": lambda: self.launcher.keys("End"),
                 "a click": lambda: self.launcher.click(FIELD[0] + FIELD[2] - 4, FIELD[1] + FIELD[3] // 2),
                 "a paste": lambda: self.launcher.keys("ctrl+v")}
        self.assertRests(within=5)
        for name, wake in wakes.items():
            with self.subTest(name):
                wake()
                self.assertBlinks()
                self.assertRests(within=4)


class CaretTheDesktopKeepsStill(CaretTest):
    SETTINGS = {"Net/CursorBlink": 0}

    def test_the_caret_is_drawn_and_never_blinks(self):
        self.assertTrue(all(self.caret(2.0)))


if __name__ == "__main__":
    unittest.main()
