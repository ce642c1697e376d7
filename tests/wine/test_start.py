"""Start-up under Wine: the show states, the task bar entry and its titles, the program file,
and the ways the program ends."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from xml.etree import ElementTree

from desktop import SHOWN_TITLE, STARTUP_TITLE, wait_for
from layout import PROMPT
from wine import (LAUNCHER, SC_CLOSE, SC_MINIMIZE, SC_RESTORE, WM_CLOSE, WM_ENDSESSION, WM_SYSCOMMAND, Driver, WineTest,
                  windows_path)

WS_CAPTION, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW = 0x00C00000, 0x80, 0x40000
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
VERSION = os.environ.get("VERSION", "")
# The manifest's ids of Windows 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"}


class TaskBarEntry(WineTest):

    def test_the_entry_shows_up_under_the_startup_title_and_takes_the_shown_one_before_the_window(self):
        events = [(e["event"], e["window"], e["title"]) for e in self.driver("events") if e["window"] != "other"]
        shown = [e for e in events if e[0] == "show"]
        self.assertEqual(shown, [("show", "entry", STARTUP_TITLE), ("show", "form", SHOWN_TITLE)])
        between = events[events.index(shown[0]):events.index(shown[1])]
        self.assertIn(("title", "entry", SHOWN_TITLE), between)
        self.assertIn(("title", "form", SHOWN_TITLE), between)

    def test_the_entry_is_the_applications_zero_size_window_and_owns_the_launcher_window(self):
        state = self.state()
        entry, form = state["entry"], state["form"]
        self.assertEqual(form["owner"], "entry")
        self.assertEqual(entry["owner"], "none")
        left, top, right, bottom = entry["rect"]
        self.assertEqual((right - left, bottom - top), (0, 0))
        self.assertTrue(entry["visible"])
        self.assertEqual(entry["style"] & WS_CAPTION, WS_CAPTION)
        self.assertFalse(entry["exstyle"] & WS_EX_TOOLWINDOW)
        self.assertFalse(form["exstyle"] & WS_EX_APPWINDOW)

    def test_minimise_and_restore_from_the_entry_do_not_run_the_show_handler_again(self):
        before = len(self.driver("events"))
        self.driver("post", "entry", f"{WM_SYSCOMMAND:x}", f"{SC_MINIMIZE:x}")
        self.assertTrue(wait_for(lambda: self.state()["entry"]["iconic"] and not self.state()["form"]["visible"]))
        self.driver("post", "entry", f"{WM_SYSCOMMAND:x}", f"{SC_RESTORE:x}")
        self.assertTrue(wait_for(self.ready))
        self.assertEqual([e for e in self.driver("events")[before:] if e["event"] == "title"], [])
        self.assertEqual(self.field()["selection"], [0, len(PROMPT)])

    def test_activating_the_entry_gives_the_focus_to_the_key_field(self):
        self.driver("foreground", "other")
        self.assertTrue(wait_for(lambda: self.state()["input"]["foreground"] == "other"))
        self.driver("foreground", "entry")
        self.assertTrue(wait_for(lambda: self.state()["input"] == {"focus": "field", "active": "form",
                                                                   "foreground": "form"}))


class ShowStates(WineTest):

    def test_show_state_3_shows_the_window_maximised(self):
        self.driver("start", 3)
        self.assertTrue(wait_for(lambda: self.ready() and self.state()["form"]["zoomed"]))
        self.assertEqual(self.state()["form"]["title"], SHOWN_TITLE)

    def test_show_state_7_minimises_to_the_entry_until_restored(self):
        self.driver("start", 7)
        entry_only = lambda: self.state()["entry"] and self.state()["entry"]["iconic"]
        self.assertTrue(wait_for(entry_only))
        self.driver("pause", 500)
        state = self.state()
        self.assertEqual((state["entry"]["title"], state["entry"]["visible"]), (STARTUP_TITLE, True))
        self.assertFalse(state["form"]["visible"])
        self.driver("post", "entry", f"{WM_SYSCOMMAND:x}", f"{SC_RESTORE:x}")
        self.assertTrue(wait_for(self.ready))
        state = self.state()
        self.assertEqual((state["entry"]["title"], state["form"]["title"]), (SHOWN_TITLE, SHOWN_TITLE))
        self.assertEqual(self.field()["selection"], [0, len(PROMPT)])

    def test_other_show_states_show_the_window_normally(self):
        for show in (0, 2, 5, 6, 10):  # hidden, minimised, plain show, minimise, default
            with self.subTest(show=show):
                self.driver("start", show)
                self.assertTrue(wait_for(self.ready))
                form = self.state()["form"]
                self.assertFalse(form["iconic"] or form["zoomed"])



class Ending(WineTest):

    def test_each_way_of_closing_ends_with_code_0(self):
        ways = {"close button": ("form", f"{WM_SYSCOMMAND:x}", f"{SC_CLOSE:x}"),
                "window close": ("form", f"{WM_CLOSE:x}", "0"),
                "entry's close": ("entry", f"{WM_SYSCOMMAND:x}", f"{SC_CLOSE:x}"),
                "logging off": ("entry", f"{WM_ENDSESSION:x}", "1")}
        for way, message in ways.items():
            with self.subTest(way=way):
                self.driver("start", 1)
                self.assertTrue(wait_for(self.ready))
                self.assertEqual(self.close_and_exit_code(*message), 0)

    def test_several_copies_run_side_by_side(self):
        other = subprocess.Popen(["wine", LAUNCHER], env=self.desktop.env)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        self.driver("pause", 2000)
        self.assertIsNone(other.poll())
        self.assertEqual(self.driver("exit", 0)["exit"], -1)
        self.assertTrue(self.state()["form"]["visible"])


class FolderNamedOutsideAscii(WineTest):

    def test_the_program_starts_from_a_folder_whose_name_no_code_page_holds(self):
        folder = tempfile.mkdtemp(suffix=" Prüfung Ω 鍵")
        self.addCleanup(shutil.rmtree, folder)
        program = os.path.join(folder, os.path.basename(LAUNCHER))
        shutil.copy(LAUNCHER, program)
        driver = Driver(self.desktop.env, windows_path(program))
        self.addCleanup(driver.close)
        self.assertTrue(driver("start", 1)["pid"])
        self.assertTrue(wait_for(lambda: (driver("state")["form"] or {}).get("title") == SHOWN_TITLE))
        driver("post", "form", f"{WM_CLOSE:x}", "0")
        self.assertEqual(driver("exit", 10000)["exit"], 0)


class ProgramFile(unittest.TestCase):

    def test_imports_only_system_dlls_and_not_the_shell_which_it_loads_at_the_first_press(self):
        dump = subprocess.run([os.environ["OBJDUMP"], "-p", LAUNCHER], capture_output=True, text=True, check=True)
        imported = {line.split(":")[1].strip().lower() for line in dump.stdout.splitlines() if "DLL Name:" in line}
        self.assertLessEqual(imported, SYSTEM_DLLS)
        self.assertIn("Windows GUI", dump.stdout)

    def test_carries_the_icon_as_its_resource_only(self):
        # The icon file's own directory is in no resource: only a copy of the whole file has it.
        with open(os.path.join(os.environ["SOURCE_DIR"], "art", "mainicon.ico"), "rb") as icon:
            directory = icon.read(6 + 3 * 16)
        with open(LAUNCHER, "rb") as program:
            self.assertNotIn(directory, program.read())

    def test_imports_no_ansi_text_call_of_the_window_system_or_the_shell(self):
        # An ANSI call would squeeze a key through the system code page.
        dump = subprocess.run([os.environ["OBJDUMP"], "-p", LAUNCHER], capture_output=True, text=True, check=True)
        ansi, dll = [], None
        for line in dump.stdout.splitlines():
            if "DLL Name:" in line:
                dll = line.split(":")[1].strip().lower()
            elif dll in {"user32.dll", "gdi32.dll", "shell32.dll"} and re.fullmatch(r"\s*[0-9a-f]+\s+\d+\s+\w+A", line):
                ansi.append(f"{dll} {line.split()[-1]}")
        self.assertEqual(ansi, [])


def elements(root, name):
    """The manifest's elements of that name, whatever their namespace."""
    return [element for element in root.iter() if element.tag.rpartition("}")[2] == name]


class Resources(WineTest):

    def setUp(self):
        super().setUp()
        self.resources = self.driver("resources")

    def test_the_resources_are_mainicon_in_three_sizes_with_alpha_the_manifest_and_the_version(self):
        self.assertEqual(sorted(self.resources["types"]), [RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST])
        self.assertEqual(sorted(self.resources["icons"]), [[16, 16, 32], [32, 32, 32], [64, 64, 32]])

    def test_the_version_information_names_the_product_its_maker_and_the_one_version(self):
        numbers = [*map(int, VERSION.split(".")), 0]
        version = self.resources["version"]
        self.assertRegex(version.pop("LegalCopyright") or "", r"^Copyright 20\d\d Tarnovi$")
        self.assertEqual(version, {"file": numbers, "product": numbers, "CompanyName": "Tarnovi",
                                   "FileDescription": "Quorian Downloader", "FileVersion": VERSION,
                                   "InternalName": "QuorianDownloader", "OriginalFilename": "QuorianDownloader.exe",
                                   "ProductName": "Quorian Downloader", "ProductVersion": VERSION})

    def test_the_manifest_asks_for_the_themed_controls_per_monitor_scaling_windows_7_to_11_no_elevation(self):
        manifest = ElementTree.fromstring(self.resources["manifest"])
        self.assertIn(("Microsoft.Windows.Common-Controls", "6.0.0.0"),
                      [(e.get("name"), e.get("version")) for e in elements(manifest, "assemblyIdentity")])
        awareness = [e.text for e in elements(manifest, "dpiAwareness")]
        self.assertEqual([[word.strip() for word in text.split(",")] for text in awareness],
                         [["PerMonitorV2", "PerMonitor"]])
        self.assertEqual([e.text for e in elements(manifest, "dpiAware")], ["true/pm"])
        self.assertEqual({e.get("Id") for e in elements(manifest, "supportedOS")}, SUPPORTED_OS)
        self.assertEqual([(e.get("level"), e.get("uiAccess")) for e in elements(manifest, "requestedExecutionLevel")],
                         [("asInvoker", "false")])
        # The program speaks UTF-16 to the system: the ANSI code page is not its business.
        self.assertEqual(elements(manifest, "activeCodePage"), [])


if __name__ == "__main__":
    unittest.main()
