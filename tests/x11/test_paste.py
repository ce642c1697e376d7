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
                    self.assertTrue(wait_for(self.menu_takes_paste, timeout=30), "the context menu stayed open")
                else:
                    self.launcher.click(*middle(FIELD), button=2)
                self.launcher.keys("Return")
                self.assertAddresses(["AB CD"])

    def menu_takes_paste(self):
        """The context menu's Paste, and whether the menu then closed: a menu shown on a loaded
        machine may not yet take keys, and then stays open until it is asked again."""
        self.launcher.keys("p")
        return wait_for(lambda: len(self.launcher.visible_windows()) == 1, timeout=10)


if __name__ == "__main__":
    unittest.main()
