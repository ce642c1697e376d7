"""The launcher on a Wayland desktop scaled by 1, 1.5 and 2 (headless sway, Xwayland beside it),
started with no platform named, as a desktop's menu starts it: at 1 it opens through Xwayland as
before; scaled, natively, drawn at the device's pixels from the double-size pictures, in the
compositor's frame. Its lettering is held to the same program on an X11 desktop of that scale's
dpi, the crisp reference."""

import os
import subprocess
import sys
import unittest

from desktop import SHOWN_TITLE, wait_for
from layout import BASE_ADDRESS, BUTTON, CLIENT
from pictures import ground
from sway import LOGICAL_SIZE, Sway, version
from x11 import LAUNCHER, Desktop, StandInBrowser

# Where the lettering lies in the window, in design pixels: the wordmark, the heading above the
# field, and the button's.
CLOSE = 2  # the largest mean difference from the reference that is the same drawing
LETTERING = {"wordmark": (205, 12, 220, 86), "heading": (71, 135, 308, 16), "button": BUTTON}


def device_box(box, scale):
    return tuple(round(side * scale) for side in box)


def largest_step(rows, box, scale):
    """The largest step between neighbouring device pixels over a design box: a picture
    stretched smoothly from fewer pixels has smaller ones than one drawn at the device's pixels."""
    left, top, width, height = device_box(box, scale)
    return max(max(abs(a - b) for a, b in zip(rows[y][x], rows[y + dy][x + dx]))
               for y in range(top, top + height - 1) for x in range(left, left + width - 1)
               for dx, dy in ((1, 0), (0, 1)))


def distance(rows, reference, box, scale):
    """The mean difference of the samples over a design box from the crisp reference's."""
    left, top, width, height = device_box(box, scale)
    samples = [abs(a - b) for y in range(top, top + height) for x in range(left, left + width)
               for a, b in zip(rows[y][x], reference[y][x])]
    return sum(samples) / len(samples)


def figures(rows, reference, scale):
    """Per piece of lettering: its largest step, the reference's, and the distance from it."""
    return {name: (largest_step(rows, box, scale), largest_step(reference, box, scale),
                   round(distance(rows, reference, box, scale), 2)) for name, box in LETTERING.items()}


def assert_as_crisp_as_on_x11(test, face, reference, scale):
    """Each piece of lettering steps as sharply as the reference's and lies close to it."""
    shown = figures(face, reference, scale)
    print(f"\n{test.id()}: lettering (largest step, on X11, distance) {shown}", file=sys.stderr)
    for name, (step, reference_step, apart) in shown.items():
        with test.subTest(name):
            test.assertGreaterEqual(step, 0.95 * reference_step, shown)
            test.assertLessEqual(apart, CLOSE, shown)


def x11_reference(scale):
    """The window's face on an X11 desktop that tells its programs the scale's dpi."""
    desktop = Desktop()
    try:
        desktop.session.set_dpi(round(96 * scale))
        run = desktop.start()
        try:
            return run.grab(0, 0, *run.client()[2:])
        finally:
            run.stop()
    finally:
        desktop.close()


class OnSway:
    """One sway session at `scale`, with the launcher started in it as `native` says it opens."""

    scale = 1
    native = False  # whether the launcher opens natively rather than through Xwayland

    @classmethod
    def setUpClass(cls):
        if not os.access(LAUNCHER, os.X_OK):
            raise RuntimeError("LAUNCHER does not name the built program")
        cls.reference = x11_reference(cls.scale)
        cls.sway = Sway(cls.scale)
        cls.env = cls.sway.__enter__()
        cls.addClassCleanup(cls.sway.__exit__)
        cls.browser = StandInBrowser()
        cls.addClassCleanup(cls.browser.remove)
        cls.env = dict(cls.browser.environment(cls.env), XDG_SESSION_TYPE="wayland",
                       DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        cls.launcher = cls.started()
        if not wait_for(cls.shown_window, timeout=30):
            raise AssertionError("the launcher window did not appear floating")
        cls.face = cls.settled_face()
        cls.window = cls.shown_window()

    @classmethod
    def tearDownClass(cls):
        cls.browser.settle()

    @classmethod
    def started(cls, **settings):
        process = subprocess.Popen([LAUNCHER], env=dict(cls.env, **settings), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        cls.addClassCleanup(process.wait, timeout=10)
        cls.addClassCleanup(process.terminate)
        return process

    @classmethod
    def shown_window(cls, process=None):
        """The launcher's window once sway has placed it: sway first maps a window into its tiles,
        then floats one of a fixed size, centred."""
        pid = (process or cls.launcher).pid
        found = [node for node in cls.sway.windows()
                 if node["pid"] == pid and node["name"] == SHOWN_TITLE and node["type"] == "floating_con"]
        return found[0] if found else None

    @classmethod
    def client_area(cls, window):
        """left, top, width, height of the window's own area, in the desktop's pixels."""
        outer, inner = window["rect"], window["window_rect"]
        return outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"]

    @classmethod
    def painted_face(cls, process=None):
        """The window's face at the device's pixels, once it is painted: near its bottom left corner
        it shows plain ground, a few pixels in, where a window stretched smoothly by the compositor
        does not blend with what lies around it."""
        window = cls.shown_window(process)
        if not window:
            return None
        rows = cls.sway.screenshot(*cls.client_area(window))
        return rows if rows[-4][4] == ground() else None

    @classmethod
    def settled_face(cls):
        """The face once its lettering is the reference's: a window may first draw at the output's
        whole scale and only then at its fractional one. Otherwise the last face painted, for the
        figures to tell how far it is."""
        painted = []

        def like_the_reference():
            face = cls.painted_face()
            painted[:] = [face] if face else painted
            return face if face and all(apart <= CLOSE for _, _, apart in
                                        figures(face, cls.reference, cls.scale).values()) else None

        return wait_for(like_the_reference, timeout=30) or (painted[0] if painted else None)

    def test_the_path_the_frame_and_the_size(self):
        self.assertEqual(self.window["shell"], "xdg_shell" if self.native else "xwayland")
        # sway's own title bar, which offers no buttons at all, rather than one the toolkit draws.
        self.assertEqual(self.window["border"], "normal")
        self.assertEqual(self.client_area(self.window)[2:], CLIENT)
        self.assertIsNotNone(self.face, "the window never showed its face")
        self.assertEqual((len(self.face[0]), len(self.face)), tuple(round(side * self.scale) for side in CLIENT))

    def test_the_window_is_centred_on_the_output(self):
        left, top, width, height = self.client_area(self.window)
        self.assertLessEqual(abs(2 * left + width - LOGICAL_SIZE[0]), 1, (left, width))
        self.assertLessEqual(abs(2 * top + height - LOGICAL_SIZE[1]), 1, (top, height))

    def test_the_lettering_is_as_crisp_as_on_x11(self):
        assert_as_crisp_as_on_x11(self, self.face, self.reference, self.scale)

    def test_a_typed_key_reaches_the_browser(self):
        self.assertTrue(wait_for(lambda: self.shown_window()["focused"]), "the window never took the focus")
        # A virtual keyboard's first key can be lost while its keymap reaches the window: that one
        # is F13, which the field ignores.
        subprocess.run(["wtype", "-k", "F13", "KEY-2027", "-k", "Return"], env=self.env, check=True)
        self.assertEqual(self.browser.wait_for_calls(1), [[BASE_ADDRESS + "KEY-2027"]])


class ScaledOnSway(OnSway):
    """A scaled output also shows what the launcher avoids: through Xwayland, the stretched
    window's lettering falls short of the reference."""

    def test_through_xwayland_the_lettering_is_softer(self):
        run = self.started(QT_QPA_PLATFORM="xcb")
        face = wait_for(lambda: self.painted_face(run), timeout=30)
        self.assertIsNotNone(face, "the window through Xwayland never showed its face")
        stretched = figures(face, self.reference, self.scale)
        print(f"\nscale {self.scale}: through Xwayland {stretched}", file=sys.stderr)
        for name, (_, _, apart) in stretched.items():
            with self.subTest(name):
                self.assertGreater(apart, CLOSE, stretched)


class AtOne(OnSway, unittest.TestCase):
    scale = 1


class AtTwo(ScaledOnSway, unittest.TestCase):
    scale = 2
    native = True


@unittest.skipIf(version() < (1, 8), f"sway {'.'.join(map(str, version()))} tells its clients no fractional scale")
class AtOneAndAHalf(ScaledOnSway, unittest.TestCase):
    scale = 1.5
    native = True


if __name__ == "__main__":
    unittest.main()
