"""The composed face as the screen shows it: pictures, button and key field together."""

import unittest

from desktop import DesktopTest, wait_for
from layout import BUTTON, CLIENT, FIELD, PROMPT, middle
from pictures import read_bmp


def grey(pixel):
    r, g, b = pixel
    return 0.299 * r + 0.587 * g + 0.114 * b


def ring(left, top, width, height, distance):
    """The points just outside a rectangle, `distance` pixels away from it."""
    right, bottom = left + width - 1 + distance, top + height - 1 + distance
    left, top = left - distance, top - distance
    return ([(x, top) for x in range(left, right + 1)] + [(x, bottom) for x in range(left, right + 1)]
            + [(left, y) for y in range(top, bottom + 1)] + [(right, y) for y in range(top, bottom + 1)])


class ComposedFace(DesktopTest):

    def client_area(self):
        return self.launcher.grab(0, 0, *CLIENT)

    def assertNoSeamAroundTheButton(self, screen):
        left, top, width, height = BUTTON
        # Across the button's edge, the screen changes no more than the background itself does.
        background = read_bmp("background.bmp")
        worst = 0
        for x in range(left, left + width):
            for y_in, y_out in ((top, top - 1), (top + height - 1, top + height)):
                seam = abs(grey(screen[y_in][x]) - grey(screen[y_out][x]))
                natural = abs(grey(background[y_in][x]) - grey(background[y_out][x]))
                worst = max(worst, seam - natural)
        for y in range(top, top + height):
            for x_in, x_out in ((left, left - 1), (left + width - 1, left + width)):
                seam = abs(grey(screen[y][x_in]) - grey(screen[y][x_out]))
                natural = abs(grey(background[y][x_in]) - grey(background[y][x_out]))
                worst = max(worst, seam - natural)
        self.assertLessEqual(worst, 4)

    def test_the_screen_shows_the_pictures_exactly_outside_the_key_field(self):
        background, button = read_bmp("background.bmp"), read_bmp("released-button.bmp")
        screen = self.client_area()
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

    def test_no_seam_around_the_button_at_rest(self):
        self.assertNoSeamAroundTheButton(self.client_area())

    def test_no_seam_around_the_button_while_pressed(self):
        pressed = read_bmp("pressed-button.bmp")
        is_pressed = lambda grab: grab.pixel(BUTTON[0] + 157, BUTTON[1] + 10) == pressed[10][157]
        click = lambda: self.launcher.click(*middle(BUTTON))
        during = self.launcher.first_grab_where((0, 0, *CLIENT), is_pressed, click)
        self.assertIsNotNone(during, "no grab caught the pressed button")
        self.assertNoSeamAroundTheButton(during.rows())
        # The click's hand-off ends within the case: the next one's start would end this run,
        # and under Wine a run ended inside its hand-off can leave the browser's start hanging.
        self.assertAddresses([PROMPT])

    def test_the_key_field_shows_whiter_inside_the_near_white_bar(self):
        self.launcher.click(FIELD[0] + FIELD[2] - 2, FIELD[1] + 9)  # unselects the prompt
        screen = self.client_area()
        left, top, width, height = FIELD
        field_right = [screen[y][x] for y in range(top + 2, top + height - 2) for x in range(left + 200, left + width)]
        self.assertTrue(all(pixel == (255, 255, 255) for pixel in field_right))
        bar = [screen[y][x] for x, y in ring(left, top, width, height, 2)]
        self.assertTrue(all(grey(pixel) <= 249 for pixel in bar))
        self.assertGreater(sum(grey(p) for p in bar) / len(bar), 200)

    def test_the_selection_is_hidden_while_another_window_is_active_and_back_after(self):
        left, top, width, height = FIELD
        field = lambda: [p for row in self.launcher.grab(left, top, width, height) for p in row]
        selected = lambda pixels: sum(1 for r, g, b in pixels if b > r + 60)  # the highlight is blue
        self.assertTrue(wait_for(lambda: selected(field()) > 100))
        self.launcher.switch_away()
        self.assertTrue(wait_for(lambda: selected(field()) == 0))
        self.launcher.switch_back()
        self.assertTrue(wait_for(lambda: selected(field()) > 100))
        # Still the whole prompt: typing replaces it.
        self.launcher.type("Z")
        self.launcher.keys("Return")
        self.assertAddresses(["Z"])


if __name__ == "__main__":
    unittest.main()
