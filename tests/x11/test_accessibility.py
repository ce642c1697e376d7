"""The launcher as a screen reader meets it: the tree the real AT-SPI registry hands out, and
driving the program through it alone. Runs on a session bus of its own (dbus-run-session)."""

import os
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

from desktop import KEY_TOO_LONG_MESSAGE, SHOWN_TITLE, DesktopTest, wait_for  # noqa: E402
from handoffs import ticks_since_boot  # noqa: E402
from layout import BASE_ADDRESS, BUTTON, PILL_POINT, PROMPT  # noqa: E402
from pictures import read_bmp  # noqa: E402

HEADING = "ENTER REGISTRATION KEY BELOW:"


def states_of(accessible):
    return {state.value_nick for state in accessible.get_state_set().get_states()}


def descendants(accessible):
    for child in map(accessible.get_child_at_index, range(accessible.get_child_count())):
        if child:
            yield child
            yield from descendants(child)


def outline(accessible):
    """(role, name, description) of an accessible and of its children, in order."""
    return [(child.get_role(), child.get_name(), child.get_description())
            for child in map(accessible.get_child_at_index, range(accessible.get_child_count()))]


class ScreenReaderTest(DesktopTest):

    @classmethod
    def setUpClass(cls):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise RuntimeError("needs a session bus of its own: run under dbus-run-session")
        super().setUpClass()
        cls.desktop.env = dict(cls.desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # As on a desktop, the accessibility bus and its registry run before the program starts.
        Atspi.get_desktop(0).get_child_count()

    def setUp(self):
        super().setUp()
        # A loaded machine can take a while to bring the bridge up; the wait ends as soon as it is.
        self.application = wait_for(self._application_of_the_launcher, timeout=30)
        self.assertIsNotNone(self.application, "the launcher never appeared to the AT-SPI registry")
        self.frame = self.application.get_child_at_index(0)
        self.field, self.button = (self.frame.get_child_at_index(i) for i in range(2))

    def _application_of_the_launcher(self):
        desktop = Atspi.get_desktop(0)
        # The desktop's list of programs is cached from the registry's signals; one missed while
        # the program registers would hide it for good, so ask the registry afresh each time.
        desktop.clear_cache()
        applications = map(desktop.get_child_at_index, range(desktop.get_child_count()))
        return next((a for a in applications if a and a.get_process_id() == self.launcher.process.pid), None)


class WhatAScreenReaderFinds(ScreenReaderTest):

    def test_a_frame_with_the_key_field_and_the_button_and_no_pictures(self):
        self.assertEqual(self.application.get_name(), SHOWN_TITLE)
        self.assertEqual(outline(self.application), [(Atspi.Role.FRAME, SHOWN_TITLE, "")])
        children = outline(self.frame)
        self.assertEqual(len(children), 2, children)
        field, button = children
        # Qt's bridge gives every editable field the text role; newer ones may say entry.
        self.assertIn(field[0], (Atspi.Role.ENTRY, Atspi.Role.TEXT))
        self.assertEqual(field[1:], ("Registration key", HEADING))
        self.assertEqual(button, (Atspi.Role.PUSH_BUTTON, "Register & Download", ""))
        self.assertEqual(self.button.get_child_count(), 0)

    def test_the_field_has_the_focus_and_the_button_is_pressed_not_focused(self):
        self.assertLessEqual({"active", "showing"}, states_of(self.frame))
        self.assertLessEqual({"editable", "focusable", "focused", "showing", "enabled"}, states_of(self.field))
        self.assertLessEqual({"showing", "visible", "enabled", "sensitive"}, states_of(self.button))
        self.assertFalse({"focusable", "focused"} & states_of(self.button))
        self.assertEqual([self.button.get_action_name(i) for i in range(self.button.get_n_actions())], ["Press"])

    def test_the_button_lies_where_it_is_drawn(self):
        left, top, _, _ = self.launcher.client()
        extents = self.button.get_extents(Atspi.CoordType.SCREEN)
        self.assertEqual((extents.x - left, extents.y - top, extents.width, extents.height), BUTTON)
        centre = self.frame.get_accessible_at_point(
            extents.x + extents.width // 2, extents.y + extents.height // 2, Atspi.CoordType.SCREEN)
        self.assertEqual((centre.get_role(), centre.get_name()), (Atspi.Role.PUSH_BUTTON, "Register & Download"))


class WhatAScreenReaderReadsOfARefusal(ScreenReaderTest):

    def box(self):
        """The program's second window, once it is up: a dialog or an alert named with the title."""
        windows = map(self.application.get_child_at_index, range(self.application.get_child_count()))
        return next((w for w in windows if w and w.get_role() in (Atspi.Role.DIALOG, Atspi.Role.ALERT)), None)

    def test_a_key_too_long_to_open_is_read_out_from_its_box(self):
        self.launcher.copy("K" * 1500)
        self.launcher.keys("ctrl+a", "ctrl+v", "Return")
        box = wait_for(self.box, timeout=30)
        self.assertIsNotNone(box, "no box appeared to the screen reader")
        self.assertEqual(box.get_name(), SHOWN_TITLE)
        texts = [child.get_name() for child in descendants(box)]
        self.assertIn(KEY_TOO_LONG_MESSAGE, texts)
        self.assertIn("OK", [child.get_name().replace("&", "") for child in descendants(box)
                             if child.get_role() == Atspi.Role.PUSH_BUTTON])
        self.launcher.close_box()
        self.assertIn("focused", states_of(self.field))


class DrivenThroughTheTree(ScreenReaderTest):

    def button_point_on_screen(self):
        x, y = PILL_POINT
        return self.launcher.grab(BUTTON[0] + x, BUTTON[1] + y, 1, 1)[0][0]

    def test_a_key_set_in_the_field_reaches_the_browser_by_the_buttons_action(self):
        self.assertTrue(self.field.set_text_contents("  AT-SPI KEY 42  "))
        self.assertEqual(Atspi.Text.get_text(self.field, 0, -1), "  AT-SPI KEY 42  ")
        self.assertTrue(self.button.do_action(0))
        self.assertAddresses(["AT-SPI KEY 42"])
        self.assertEqual(Atspi.Text.get_text(self.field, 0, -1), "  AT-SPI KEY 42  ")
        self.assertIn("focused", states_of(self.field))

    def test_the_action_shows_the_pressed_look_as_a_click_does(self):
        x, y = PILL_POINT
        pressed, released = read_bmp("pressed-button.bmp")[y][x], read_bmp("released-button.bmp")[y][x]
        during = self.launcher.first_grab_where((BUTTON[0] + x, BUTTON[1] + y, 1, 1),
                                                lambda grab: grab.pixel(0, 0) == pressed,
                                                lambda: self.assertTrue(self.button.do_action(0)))
        self.assertIsNotNone(during, "no grab caught the pressed button")
        self.assertTrue(wait_for(lambda: self.button_point_on_screen() == released, timeout=5))
        self.assertAddresses([PROMPT])

    def ask_for_presses(self, count, wait=True):
        """Asks for the button's action this many times at once, as a screen reader does with the
        presses its user queued; unless told not to wait, until the program has answered each.
        On a main context of its own: the default one is AT-SPI's, whose events stay unread."""
        context = GLib.MainContext.new()
        context.push_thread_default()
        self.addCleanup(context.pop_thread_default)
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        self.addCleanup(bus.close_sync)
        answers = []
        for _ in range(count):
            bus.call(self.button.app.bus_name, self.button.path, "org.a11y.atspi.Action", "DoAction",
                     GLib.Variant("(i)", (0,)), None, Gio.DBusCallFlags.NONE, -1, None,
                     lambda connection, result: answers.append(connection.call_finish(result)))
        bus.flush_sync()
        while wait and len(answers) < count:
            context.iteration(True)

    def close_and_time_the_end(self):
        """Closes the window through the window manager; the seconds from the window's going to
        the program's end. Notes the moment the window was seen gone in `gone`, in the clock that
        stamps the hand-offs."""
        self.launcher.close_window()
        self.assertTrue(wait_for(lambda: not self.launcher.visible_windows(), timeout=30), "the window stays")
        gone, self.gone = time.monotonic(), ticks_since_boot()
        self.assertTrue(wait_for(lambda: self.launcher.process.poll() is not None, timeout=30), "the program goes on")
        self.assertEqual(self.launcher.process.returncode, 0)
        return time.monotonic() - gone

    def test_presses_asked_for_before_a_close_all_run_first(self):
        presses = 25  # five seconds of presses, most of them still waiting at the close
        self.ask_for_presses(presses)
        self.close_and_time_the_end()
        self.assertAddresses([PROMPT] * presses, timeout=60)

    def test_once_the_window_is_closed_no_press_runs_and_the_program_ends(self):
        # Asked for while a press holds the program, together with the close: whichever of them
        # the program takes in first, no press may run once the window is gone.
        self.assertTrue(self.button.do_action(0))
        self.ask_for_presses(25, wait=False)
        # Well under a second in fact; a press after the close would add 0.2 s each, all 25 five.
        self.assertLess(self.close_and_time_the_end(), 5.0, "presses ran after the window was gone")
        calls = self.handed_off(1, timeout=60)  # the program has ended: all it started, it has
        self.assertTrue(1 <= len(calls) <= 26, calls)
        self.assertEqual(calls, [[BASE_ADDRESS + PROMPT]] * len(calls))
        late = [start for start in self.desktop.browser.starts() if start > self.gone]
        self.assertEqual(late, [], "presses ran after the window was gone")


if __name__ == "__main__":
    unittest.main()
