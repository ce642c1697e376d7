"""The launcher under Wine on desktops of 96, 144 and 192 dots per inch: the window, the field
and its font at the design's size times dpi / 96, the face from the double-size pictures, the
pressed look, clicks at the button's edges in device pixels and the frame at the centre."""

import unittest

from desktop import SHOWN_TITLE, wait_for
from layout import BUTTON, CLIENT, FIELD, PILL_POINT, PROMPT
from pictures import difference, read_bmp, shown
from wine import WineTest, set_dpi

PICTURES = ("background.bmp", "released-button.bmp", "pressed-button.bmp")


def device(design, dpi):
    """A design length or edge in device pixels: rounded to the nearest, halves up."""
    return (2 * design * dpi + 96) // 192


def device_rect(rect, dpi):
    """left, top, right, bottom (exclusive) in device pixels."""
    left, top, width, height = rect
    return device(left, dpi), device(top, dpi), device(left + width, dpi), device(top + height, dpi)


class Dpi:
    """Tests of one density, for a WineTest class that sets `dpi`. Where the stored pictures are
    shown pixel for pixel, they are compared exactly. Between, the pictures are sampled smoothly
    between the stored pixels, as the expectation is, but in the program's fixed-point steps:
    `tolerance` is what that changes in smooth areas of the pictures, and the sharpest edges may
    differ more."""

    dpi = 96
    desktop_dpi = None  # the same as dpi, unless the window is moved to a monitor of dpi
    tolerance = 0

    @classmethod
    def setUpClass(cls):
        set_dpi(cls.desktop_dpi or cls.dpi)
        cls.addClassCleanup(set_dpi, 96)  # after the desktop has closed, which is cleaned up first
        super().setUpClass()
        stored = "{}" if cls.dpi <= 96 else "{}@2x"
        cls.pictures = {name: read_bmp(stored.format(name[:-4]) + ".bmp") for name in PICTURES}

    def scale(self):
        return self.dpi / 96

    def exact(self):
        return self.dpi in (96, 192)

    def expected(self, name, origin, x, y):
        """What device pixel (x, y) shows of a picture drawn at `origin` in design pixels, which
        lies at the device pixel nearest to it."""
        picture = self.pictures[name]
        left, top = (device(o, self.dpi) for o in origin)
        if self.exact():
            return picture[y - top][x - left]
        return shown(picture, (left / self.scale(), top / self.scale()), self.scale(), x, y)

    def test_window_field_and_font_are_the_design_at_the_scale(self):
        state = self.state()
        self.assertEqual(state["form"]["client"], [device(CLIENT[0], self.dpi), device(CLIENT[1], self.dpi)])
        self.assertEqual(state["field"]["rect"], list(device_rect(FIELD, self.dpi)))
        self.assertEqual(state["field"]["margins"], [0, 0])
        self.assertEqual(self.driver("font"), {"face": "MS Sans Serif", "height": -device(11, self.dpi)})

    def test_the_frame_is_in_its_place(self):
        """Centred on the virtual screen, in device pixels."""
        left, top, width, height = self.launcher.frame()
        _, _, screen_width, screen_height = self.state()["screen"]
        self.assertEqual((left, top), (max(0, (screen_width - width) // 2), max(0, (screen_height - height) // 2)))

    def test_the_face_shows_the_pictures_for_the_scale_outside_the_controls(self):
        width, height = self.state()["form"]["client"]
        screen = self.launcher.grab(0, 0, width, height)
        margin = 0 if self.dpi % 96 == 0 else 1  # where a control's edge falls between device pixels
        controls = [device_rect(box, self.dpi) for box in (BUTTON, FIELD)]
        differences = [((x, y), difference(screen[y][x], self.expected("background.bmp", (0, 0), x, y)))
                       for y in range(height) for x in range(width)
                       if not any(l - margin <= x < r + margin and t - margin <= y < b + margin
                                  for l, t, r, b in controls)]
        off = [at for at, d in differences if d > self.tolerance]
        if self.exact():
            self.assertEqual(off[:10], [])
        else:
            self.assertLess(len(off), len(differences) * 0.06, off[:10])
            self.assertLess(sum(d for _, d in differences) / len(differences), 1)

    def pill_point(self):
        """The device pixel over the middle of a point of the pill."""
        return tuple(int((BUTTON[i] + PILL_POINT[i] + 0.5) * self.scale()) for i in (0, 1))

    def test_the_pressed_look_is_on_screen_during_the_pause(self):
        at = self.pill_point()
        pressed, released = (self.expected(name, BUTTON[:2], *at) for name in PICTURES[2:0:-1])
        self.assertGreater(difference(pressed, released), 2 * self.tolerance + 2)
        near = lambda pixel, expected: difference(pixel, expected) <= self.tolerance
        self.assertTrue(near(self.launcher.grab(*at, 1, 1)[0][0], released))
        during = self.launcher.first_grab_where((*at, 1, 1), lambda grab: near(grab.pixel(0, 0), pressed),
                                                lambda: self.launcher.click(*at))
        self.assertIsNotNone(during, f"no grab caught the pressed look {pressed}")
        self.assertTrue(wait_for(lambda: near(self.launcher.grab(*at, 1, 1)[0][0], released), timeout=5))
        self.assertAddresses([PROMPT])

    def test_clicks_count_at_every_edge_of_the_button_in_device_pixels(self):
        left, top, right, bottom = device_rect(BUTTON, self.dpi)
        x, y = (left + right) // 2, (top + bottom) // 2
        inside = [(left, y), (right - 1, y), (x, top), (x, bottom - 1)]
        outside = [(left - 1, y), (right, y), (x, top - 1), (x, bottom)]
        for point in outside + inside:
            self.driver("click", *point)
            self.driver("pause", 600)  # apart from the next click further than a double click's limit
        self.assertAddresses([PROMPT] * len(inside))

    def test_a_screen_reader_finds_the_button_where_it_is_drawn(self):
        left, top, right, bottom = device_rect(BUTTON, self.dpi)
        button = self.msaa("tree")["window"]["children"][1]
        x, y = self.launcher.origin
        self.assertEqual(button["location"], [x + left, y + top, right - left, bottom - top])
        self.assertEqual(self.msaa("at", right - 1, bottom - 1)["name"], button["name"])
        self.assertEqual(self.msaa("at", right, bottom - 1)["name"], SHOWN_TITLE)


class MovedFrom96To192(Dpi, WineTest):
    """Started on a desktop of 96 dpi, then told, as the system tells it, that it moved to a
    monitor of 192 dpi."""

    desktop_dpi = 96
    dpi = 192

    def setUp(self):
        super().setUp()
        self.driver("dpichange", self.dpi)
        self.assertTrue(wait_for(lambda: self.state()["form"]["client"] == [900, 600]), self.state()["form"])
        self.launcher.origin = tuple(self.state()["form"]["origin"])
        self.launcher.wait_until_painted()

    def test_the_frame_is_in_its_place(self):
        """Not centred again: where the system suggests, on the other monitor."""
        self.assertEqual(self.state()["form"]["rect"][:2], [0, 0])


class At96(Dpi, WineTest):
    dpi = 96


class At144(Dpi, WineTest):
    dpi = 144
    tolerance = 4


class At192(Dpi, WineTest):
    dpi = 192


if __name__ == "__main__":
    unittest.main()
