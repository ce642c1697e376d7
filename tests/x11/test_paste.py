"""The X11 ways of pasting into the key field beside ctrl+v: its context menu, and the primary
selection under the middle button."""

import unittest

from desktop import DesktopTest, wait_for
from layout import FIELD, middle


class PastedKeys(DesktopTest):

    def test_a_key_pasted_from_the_menu_or_the_primary_selection_is_trimmed(self):
        for way in ("menu", "middle"):
            with self.subTest(paste=way):
                self.desktop.clear_calls()
                self.launcher.copy("  AB CD  \t", "clipboard" if way == "menu" else "primary")
                self.launcher.keys("ctrl+a", "BackSpace")
                if way == "menu":
                    self.launcher.click(*middle(FIELD), button=3)
                    self.assertTrue(wait_for(lambda: len(self.launcher.visible_windows()) > 1), "no context menu")
                    self.launcher.keys("p")  # the context menu's Paste
                else:
                    self.launcher.click(*middle(FIELD), button=2)
                self.launcher.keys("Return")
                self.assertAddresses(["AB CD"])


if __name__ == "__main__":
    unittest.main()
