"""The launcher window under Wine as the system shows it: its caption, its frame's styles, and the
key field's edges."""

import unittest

from desktop import SHOWN_TITLE, wait_for
from layout import FIELD
from wine import WineTest

WS_CAPTION, WS_SYSMENU, WS_THICKFRAME = 0x00C00000, 0x00080000, 0x00040000
WS_MINIMIZEBOX, WS_MAXIMIZEBOX = 0x00020000, 0x00010000


class Frame(WineTest):

    def test_caption_reads_the_shown_title(self):
        self.assertEqual(self.state()["form"]["title"], SHOWN_TITLE)

    def test_a_fixed_single_frame_with_only_the_system_menu_and_close(self):
        style = self.state()["form"]["style"]
        self.assertEqual(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU)
        self.assertFalse(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX))



class ComposedFace(WineTest):

    def test_the_key_field_is_borderless_white_with_its_text_at_its_left_edge(self):
        self.launcher.click(FIELD[0] + FIELD[2] - 2, FIELD[1] + 9)  # unselects the prompt
        field = self.field()
        left, top, width, height = FIELD
        self.assertEqual(field["rect"], [left, top, left + width, top + height])
        self.assertEqual(field["margins"], [0, 0])
        dark_columns = lambda screen: [x for x in range(60) if any(max(row[x]) < 128 for row in screen)]

        def unselected():  # the field repaints after the click: dark text on white
            screen = self.launcher.grab(*FIELD)
            return screen if dark_columns(screen) else None

        screen = wait_for(unselected)
        self.assertTrue(screen, "the prompt does not show unselected")
        self.assertTrue(all(pixel == (255, 255, 255) for row in screen for pixel in row[200:]))
        self.assertLessEqual(dark_columns(screen)[0], 1)  # the prompt's E starts at the edge


if __name__ == "__main__":
    unittest.main()
