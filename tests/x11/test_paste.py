"""The X11 ways of pasting into the key field beside ctrl+v: its context menu, and the primary
selection under the middle button; each refuses whole a text longer than the field holds."""

import unittest

from desktop import FIELD_HOLDS, PASTE_TOO_LONG_MESSAGE, DesktopTest, wait_for
from layout import FIELD, middle


class PastedKeys(DesktopTest):

    def paste(self, way, text):
        self.launcher.copy(text, "clipboard" if way == "menu" else "primary")
        if way == "menu":
            self.launcher.click(*middle(FIELD), button=3)
            self.assertTrue(wait_for(lambda: len(self.launcher.visible_windows()) > 1), "no context menu")
            self.assertTrue(wait_for(self.menu_takes_paste, timeout=30), "the context menu stayed open")
        else:
            self.launcher.click(*middle(FIELD), button=2)

    def test_a_key_pasted_from_the_menu_or_the_primary_selection_is_trimmed(self):
        for way in ("menu", "middle"):
            with self.subTest(paste=way):
                self.desktop.clear_calls()
                self.launcher.keys("ctrl+a", "BackSpace")
                self.paste(way, "  AB CD  \t")
                self.launcher.keys("Return")
                self.assertAddresses(["AB CD"])

    def test_a_text_longer_than_the_field_holds_is_refused_from_the_menu_and_the_primary_selection(self):
        for way in ("menu", "middle"):
            with self.subTest(paste=way):
                self.launcher.keys("ctrl+a", "BackSpace")
                self.launcher.type("AB")
                self.paste(way, "K" * (FIELD_HOLDS + 1))
                self.assertBoxOverTheWindow(PASTE_TOO_LONG_MESSAGE)
                self.assertEqual(self.launcher.field_text(), "AB")

    def menu_takes_paste(self):
        """The context menu's Paste, and whether the menu then closed: a menu shown on a loaded
        machine may not yet take keys, and then stays open until it is asked again."""
        self.launcher.keys("p")
        return wait_for(lambda: len(self.launcher.visible_windows()) == 1 or self.launcher.box_window(), timeout=10)


if __name__ == "__main__":
    unittest.main()
