"""What a screen reader finds in the launcher under Wine through MSAA, as read by a small client:
the window's client object with the key field and the launch button, the hit test, the button's
default action, and the name changes a reader hears."""

import unittest

from desktop import SHOWN_TITLE, wait_for
from layout import BUTTON, FIELD, PILL_POINT, PROMPT, middle
from pictures import read_bmp
from wine import WineTest

FOCUSABLE, FOCUSED = 0x100000, 0x4
S_OK, S_FALSE, E_INVALIDARG = 0, 1, -2147024809
FIELD_NAME, FIELD_DESCRIPTION = "Registration key", "ENTER REGISTRATION KEY BELOW:"
BUTTON_NAME = "Register & Download"


class TheTree(WineTest):

    def on_screen(self, rect):
        left, top, width, height = rect
        x, y = self.launcher.origin
        return [x + left, y + top, width, height]

    def test_the_window_holds_the_key_field_and_the_button_in_that_order(self):
        tree = self.msaa("tree")
        window = tree["window"]
        self.assertEqual((window["role"], window["name"]), ("client", SHOWN_TITLE))
        self.assertEqual([child["name"] for child in window["children"]], [FIELD_NAME, BUTTON_NAME])
        field, button = window["children"]
        self.assertEqual({k: field[k] for k in ("role", "description", "value", "location")},
                         {"role": "text", "description": FIELD_DESCRIPTION, "value": PROMPT,
                          "location": self.on_screen(FIELD)})
        self.assertEqual(field["state"] & (FOCUSABLE | FOCUSED), FOCUSABLE | FOCUSED)
        self.assertEqual({k: button[k] for k in ("role", "action", "location", "children")},
                         {"role": "push button", "action": "Press", "location": self.on_screen(BUTTON),
                          "children": []})
        self.assertFalse(button["state"] & FOCUSABLE, "the field stays the one keyboard focus")

    def test_the_fields_own_client_object_is_the_same_with_the_window_as_parent(self):
        tree = self.msaa("tree")
        self.assertEqual(tree["field"], tree["window"]["children"][0])
        self.assertTrue(tree["field_parent_is_window"])

    def test_the_window_answers_for_the_fields_child_id_as_the_field_does(self):
        tree = self.msaa("tree")
        self.assertEqual(tree["field_by_id"], tree["field"])

    def test_a_property_a_child_lacks_is_absent_and_the_fields_help_is_its_heading(self):
        tree = self.msaa("tree")
        window = tree["window"]
        field, button = window["children"]
        absent = {"result": S_FALSE, "text": None}
        heading = {"result": S_OK, "text": FIELD_DESCRIPTION}
        cases = {"window": (window, absent), "field": (field, heading), "button": (button, absent)}
        for case, (found, help_text) in cases.items():
            with self.subTest(case):
                self.assertEqual({k: found[k] for k in ("help", "shortcut")}, {"help": help_text, "shortcut": absent})
                # The system's own objects do not take part in help topics (Wine answers E_NOTIMPL);
                # none is a child that does not exist.
                self.assertNotEqual(found["help_topic"]["result"], E_INVALIDARG)
                self.assertIsNone(found["help_topic"]["text"])
        self.assertEqual(button["help_topic"], absent)

    def test_the_fields_value_is_what_was_typed(self):
        self.driver("type", "AB-12 ü")
        self.assertEqual(self.msaa("tree")["field"]["value"], "AB-12 ü")

    def test_the_hit_test_finds_the_button_over_its_whole_rectangle(self):
        left, top, width, height = BUTTON
        cases = {"centre": (middle(BUTTON), BUTTON_NAME), "right margin": ((left + width - 4, top + 15), BUTTON_NAME),
                 "first column": ((left, top), BUTTON_NAME), "field": (middle(FIELD), FIELD_NAME),
                 "below the button": ((left + 100, top + height), SHOWN_TITLE),
                 "left of the button": ((left - 1, top + 15), SHOWN_TITLE)}
        for case, (point, name) in cases.items():
            with self.subTest(case):
                self.assertEqual(self.msaa("at", *point)["name"], name)


class TheButtonsAction(WineTest):

    def pill(self):
        return self.launcher.grab(BUTTON[0] + PILL_POINT[0], BUTTON[1] + PILL_POINT[1], 1, 1)[0][0]

    def test_press_returns_at_once_and_presses_as_a_click_does(self):
        x, y = PILL_POINT
        released, pressed = (read_bmp(name)[y][x] for name in ("released-button.bmp", "pressed-button.bmp"))
        self.assertEqual(self.pill(), released)
        replies = []
        during = self.launcher.first_grab_where((BUTTON[0] + x, BUTTON[1] + y, 1, 1),
                                                lambda grab: grab.pixel(0, 0) == pressed,
                                                lambda: replies.append(self.msaa("press", BUTTON_NAME)))
        self.assertIsNotNone(during, "no grab caught the pressed look")
        self.assertEqual(replies[0]["result"], S_OK)
        # The press itself takes the 200 ms pause: a call that returns sooner did not wait for it.
        self.assertLess(replies[0]["milliseconds"], 200)
        self.assertAddresses([PROMPT])
        self.assertTrue(wait_for(lambda: self.pill() == released))

    def test_a_press_asked_for_after_the_close_does_nothing(self):
        # The second press and the close wait in the queue behind the first press's pause.
        self.msaa("press-close-press", BUTTON_NAME)
        self.assertEqual(self.driver("exit", 10000)["exit"], 0)
        self.assertAddresses([PROMPT])


class WhatAReaderHears(WineTest):

    def test_the_caption_and_the_task_bar_entry_are_heard_taking_the_shown_title(self):
        heard = [(e["window"], e["title"]) for e in self.driver("events") if e["event"] == "name"]
        self.assertIn(("form", SHOWN_TITLE), heard)
        self.assertIn(("entry", SHOWN_TITLE), heard)


if __name__ == "__main__":
    unittest.main()
