"""The launcher on desktops scaled above 1: the face drawn from the double-size pictures, the
controls and clicks in the design's pixels, the frame at the centre."""

import math
import unittest

from desktop import DesktopTest, wait_for
from layout import BUTTON, CLIENT, FIELD, PILL_POINT, PROMPT
from pictures import difference, read_bmp, shown

DESKTOP = (1280, 1024)  # the X session's screen


def device_span(start, length, scale):
    """First and last device pixel whose middle lies in [start, start + length) design pixels."""
    return math.ceil(start * scale - 0.5), math.ceil((start + length) * scale - 0.5) - 1


def clicked_span(start, length, scale):
    """First and last device pixel that a click counts in for [start, start + length) design
    pixels: the toolkit hands over pointer positions in design pixels, rounded half up."""
    return math.ceil((start - 0.5) * scale), math.ceil((start + length - 0.5) * scale) - 1


def device_box(box, scale, margin=0):
    """A design box as device pixels (left, top, right, bottom inclusive), grown by `margin`."""
    left, right = device_span(box[0], box[2], scale)
    top, bottom = device_span(box[1], box[3], scale)
    return left - margin, top - margin, right + margin, bottom + margin


def inside(box, x, y):
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


class ScaledDesktop:
    """Tests of one scaled X session, for a DesktopTest class that says how the desktop is scaled.
    `tolerance` is what rounding may change against the committed pictures: at 2 they are shown
    pixel for pixel, at 1.5 reduced."""

    scale = 2
    tolerance = 2

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.scale_the_desktop()
        cls.pictures = {name: read_bmp(name.replace(".bmp", "@2x.bmp"))
                        for name in ("background.bmp", "released-button.bmp", "pressed-button.bmp")}

    def size(self):
        return round(CLIENT[0] * self.scale), round(CLIENT[1] * self.scale)

    def pill_point(self):
        """The device pixel over the middle of a point of the pill."""
        return tuple(round((BUTTON[i] + PILL_POINT[i] + 0.5) * self.scale) for i in (0, 1))

    def pill_on_screen(self):
        return self.launcher.grab(*self.pill_point(), 1, 1)[0][0]

    def pill_in(self, name):
        return shown(self.pictures[name], BUTTON[:2], self.scale, *self.pill_point())

    def near(self, pixel, expected):
        return difference(pixel, expected) <= self.tolerance

    def test_the_window_is_the_design_at_the_scale(self):
        self.assertEqual(self.launcher.client()[2:], self.size())

    def test_the_frame_is_centred_within_one_device_pixel(self):
        left, top, width, height = self.launcher.client()
        frame_left, frame_right, frame_top, frame_bottom = self.launcher.frame_extents()
        above, below = top - frame_top, DESKTOP[1] - (top + height + frame_bottom)
        before, after = left - frame_left, DESKTOP[0] - (left + width + frame_right)
        self.assertLessEqual(abs(above - below), 1, (above, below))
        self.assertLessEqual(abs(before - after), 1, (before, after))

    def test_the_face_is_the_double_size_picture_outside_the_controls(self):
        width, height = self.size()
        screen = self.launcher.grab(0, 0, width, height)
        background = self.pictures["background.bmp"]
        # Where a control's edge falls between device pixels, both sides blend there.
        margin = 0 if self.scale == 2 else 1
        controls = [device_box(box, self.scale, margin) for box in (BUTTON, FIELD)]
        differences = [difference(screen[y][x], shown(background, (0, 0), self.scale, x, y))
                       for y in range(height) for x in range(width)
                       if not any(inside(box, x, y) for box in controls)]
        self.assertLessEqual(max(differences), self.tolerance)

    def test_the_pressed_look_is_on_screen_during_the_pause(self):
        pressed, released = self.pill_in("pressed-button.bmp"), self.pill_in("released-button.bmp")
        self.assertGreater(difference(pressed, released), 2 * self.tolerance)
        self.assertTrue(self.near(self.pill_on_screen(), released), (self.pill_on_screen(), released))
        during = self.launcher.first_grab_where((*self.pill_point(), 1, 1),
                                                lambda grab: self.near(grab.pixel(0, 0), pressed),
                                                lambda: self.launcher.click(*self.pill_point()))
        self.assertIsNotNone(during, f"no grab caught the pressed look {pressed}")
        self.assertTrue(wait_for(lambda: self.near(self.pill_on_screen(), released), timeout=5))
        self.assertAddresses([PROMPT])

    def test_clicks_count_at_the_button_edges_in_design_pixels(self):
        (left, right), (top, bottom) = clicked_span(BUTTON[0], BUTTON[2], self.scale), clicked_span(
            BUTTON[1], BUTTON[3], self.scale)
        middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
        # Each edge's first device pixel outside, each edge's last inside; no two clicks in a row
        # close enough to make a double click, however the load spaces them.
        clicks = [((left - 1, middle_y), False), ((right, middle_y), True), ((middle_x, top - 1), False),
                  ((middle_x, bottom), True), ((right + 1, middle_y), False), ((left, middle_y), True),
                  ((middle_x, bottom + 1), False), ((middle_x, top), True)]
        presses = 0
        for point, counts in clicks:
            self.launcher.click(*point)
            if counts:
                presses += 1
                self.desktop.browser.wait_for_calls(presses)
                self.assertEqual(len(self.desktop.browser.calls()), presses, point)
        self.assertAddresses([PROMPT] * presses)

    def test_the_key_field_lies_at_its_place_in_design_pixels(self):
        left, top, right, bottom = device_box(FIELD, self.scale)
        margin = math.ceil(self.scale)

        def unselected():
            """The window, once the field's right end shows plain white."""
            screen = self.launcher.grab(0, 0, *self.size())
            field_right = (screen[y][x] for y in range(top + margin, bottom - margin) for x in range(right - 40, right + 1))
            return screen if all(pixel == (255, 255, 255) for pixel in field_right) else None

        self.launcher.click(right - 2, (top + bottom) // 2)  # unselects the prompt
        screen = wait_for(unselected, timeout=20)
        self.assertIsNotNone(screen, "the field's right end never showed plain white")
        beside = [screen[y][x] for y in range(top, bottom + 1) for x in (left - margin, right + margin)]
        beside += [screen[y][x] for x in range(left, right + 1) for y in (top - margin, bottom + margin)]
        self.assertFalse(any(pixel == (255, 255, 255) for pixel in beside))


class AtTwiceTheSizeByTheDesktopsDpi(ScaledDesktop, DesktopTest):
    """A desktop set to 192 dots per inch, as scaled desktops tell their programs."""

    @classmethod
    def scale_the_desktop(cls):
        cls.desktop.session.set_dpi(192)


class AtOneAndAHalf(ScaledDesktop, DesktopTest):
    """Scaled by 1.5: the double-size pictures, smoothly reduced."""

    scale = 1.5
    tolerance = 6

    @classmethod
    def scale_the_desktop(cls):
        cls.desktop.env = dict(cls.desktop.env, QT_SCALE_FACTOR="1.5")


if __name__ == "__main__":
    unittest.main()
