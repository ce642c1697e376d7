"""The launcher window under Wine as the system and the screen show it: caption, frame, size,
place and the composed face."""

import subprocess
import unittest

from desktop import SHOWN_TITLE, wait_for
from layout import BUTTON, CLIENT, FIELD
from pictures import read_bmp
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

    def test_client_area_keeps_its_designed_size_and_the_window_manager_cannot_resize_it(self):
        self.assertEqual(self.state()["form"]["client"], list(CLIENT))
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$"], env=self.desktop.env,
                                capture_output=True, text=True).stdout.split()
        hints = [subprocess.run(["xprop", "-id", w, "WM_NORMAL_HINTS"], env=self.desktop.env, capture_output=True,
                                text=True).stdout for w in window]
        fixed = "minimum size: {0} by {1}", "maximum size: {0} by {1}"
        self.assertTrue(any(all(size.format(*CLIENT) in h for size in fixed) for h in hints), hints)

    def test_outer_window_is_centred_on_the_virtual_screen(self):
        state = self.state()
        left, top, right, bottom = state["form"]["rect"]
        _, _, width, height = state["screen"]
        self.assertEqual(left, max(0, (width - (right - left)) // 2))
        self.assertEqual(top, max(0, (height - (bottom - top)) // 2))


class ComposedFace(WineTest):

    def test_the_screen_shows_the_pictures_exactly_outside_the_key_field(self):
        background, button = read_bmp("background.bmp"), read_bmp("released-button.bmp")
        screen = self.launcher.grab(0, 0, *CLIENT)
        left, top, width, height = FIELD
        button_left, button_top, button_width, button_height = BUTTON
        covered = min(button_width, len(button[0]))  # the picture's own width, clipped to the control
        wrong = []
        for y in range(CLIENT[1]):
            for x in range(CLIENT[0]):
                if left <= x < left + width and top <= y < top + height:
                    continue
                on_button = button_left <= x < button_left + covered and button_top <= y < button_top + button_height
                expected = button[y - button_top][x - button_left] if on_button else background[y][x]
                if screen[y][x] != expected:
                    wrong.append((x, y))
        self.assertEqual(wrong[:10], [])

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
