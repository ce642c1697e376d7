"""The key field under Wine: focus, auto-select, hidden selection, typing, Tab, a held Enter;
pastes measured when the program cannot start a copy of itself to measure them."""

import os
import shutil
import tempfile
import unittest

from desktop import FIELD_HOLDS, wait_for
from layout import FIELD, PROMPT
from wine import LAUNCHER, VIRTUAL_KEYS, Driver, WineTest, windows_path

WS_BORDER, WS_EX_CLIENTEDGE = 0x00800000, 0x200


class KeyField(WineTest):

    def highlighted(self):
        """Whether the screen shows a selection in the field: pixels of neither the field's white
        nor the text's grey levels."""
        return any(abs(r - b) > 60 for row in self.launcher.grab(*FIELD) for r, g, b in row)

    def test_at_start_the_field_has_the_focus_with_the_prompt_selected(self):
        field = self.field()
        self.assertEqual((field["text"], field["selection"]), (PROMPT, [0, len(PROMPT)]))
        self.assertEqual(self.state()["input"], {"focus": "field", "active": "form", "foreground": "form"})
        self.assertFalse(field["style"] & WS_BORDER or field["exstyle"] & WS_EX_CLIENTEDGE)

    def test_tab_shift_tab_and_escape_change_nothing(self):
        for key in (("9",), ("9", "shift"), ("27",)):
            self.driver("key", *key)
        self.driver("pause", 300)
        field = self.field()
        self.assertEqual((field["text"], field["selection"]), (PROMPT, [0, len(PROMPT)]))
        self.assertEqual(self.state()["input"]["focus"], "field")

    def test_a_click_into_the_field_places_the_caret_and_clears_the_selection(self):
        x, y = 40, 9  # inside the prompt, in the field's own coordinates
        self.driver("click", FIELD[0] + x, FIELD[1] + y)
        index = self.driver("charfrompos", x, y)["index"]
        self.assertTrue(wait_for(lambda: self.field()["selection"] == [index, index]))
        self.assertTrue(0 < index < len(PROMPT))
        self.assertEqual(self.field()["text"], PROMPT)

    def test_switching_away_hides_the_selection_and_back_restores_it_unchanged(self):
        self.assertTrue(wait_for(self.highlighted))
        self.driver("foreground", "other")
        self.assertTrue(wait_for(lambda: not self.highlighted()))
        self.assertEqual(self.field()["selection"], [0, len(PROMPT)])
        self.driver("type", "")  # nothing
        self.driver("foreground", "form")
        self.assertTrue(wait_for(lambda: self.state()["input"]["focus"] == "field"))
        self.driver("key", 39)  # Right: the caret to the end, nothing selected
        self.driver("foreground", "other")
        self.driver("foreground", "form")
        self.assertTrue(wait_for(lambda: self.state()["input"]["focus"] == "field"))
        self.assertEqual(self.field()["selection"], [len(PROMPT), len(PROMPT)])  # not selected anew

    def test_ctrl_a_selects_the_whole_text(self):
        self.driver("type", "AB-12 KEY")
        self.driver("key", 37)  # Left: nothing selected
        self.assertTrue(wait_for(lambda: self.field()["selection"] == [8, 8]))
        self.driver("key", ord("A"), "ctrl")
        self.assertTrue(wait_for(lambda: self.field()["selection"] == [0, 9]), self.field())
        self.assertEqual(self.field()["text"], "AB-12 KEY")

    def test_each_auto_repeated_enter_runs_a_press_action(self):
        # Windows gives a held key's repeats as key-downs; X repeats by time, not a count to test.
        self.driver("hold", VIRTUAL_KEYS["Return"][0], 3)
        self.assertAddresses([PROMPT] * 3, timeout=20)


class PasteWithoutTheProgramFile(WineTest):
    """A paste is measured by a copy of the program, started from its file; with the file gone
    (removed while the program runs, as an uninstall may do) the program measures it itself."""

    def test_pastes_are_still_taken_or_refused_whole(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        program = shutil.copy(LAUNCHER, folder)
        driver = Driver(self.desktop.env, windows_path(program))
        self.addCleanup(driver.close)
        driver("start", 1)
        self.assertTrue(wait_for(lambda: (driver("state")["field"] or {}).get("text") == PROMPT))
        os.remove(program)
        driver("foreground", "form")  # over the launcher that the other cases share
        self.assertTrue(wait_for(lambda: driver("state")["input"]["focus"] == "field"))
        home, end = VIRTUAL_KEYS["Home"][0], VIRTUAL_KEYS["End"][0]
        for pasted, box in (("K" * (FIELD_HOLDS + 1), True), ("ABCD-1234", False)):
            with self.subTest(len(pasted)):
                self.assertTrue(driver("copy", pasted)["done"])
                for key in ((home,), (end, "shift"), (ord("V"), "ctrl")):
                    driver("key", *key)
                if box:
                    self.assertTrue(wait_for(lambda: driver("state")["box"]), "no box over the window")
                    driver("key", VIRTUAL_KEYS["Return"][0])
                    self.assertTrue(wait_for(lambda: not driver("state")["box"]))
                    self.assertEqual(driver("state")["field"]["text"], PROMPT)
                else:
                    self.assertTrue(wait_for(lambda: driver("state")["field"]["text"] == pasted),
                                    driver("state")["field"])


if __name__ == "__main__":
    unittest.main()
