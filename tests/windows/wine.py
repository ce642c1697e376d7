"""The Windows launcher under Wine on a throwaway X session: the prefix with its stand-in
browser, the cross-built driver that works the program from outside, and what the browser got."""

import json
import os
import shutil
import subprocess
import time
import unittest

# The X session, screen reading and layout come from the Linux window tests (on PYTHONPATH).
from desktop import SHOWN_TITLE, STARTUP_TITLE, read_bmp, shows_its_face, wait_for
from layout import BASE_ADDRESS, CLIENT
from screen import Screen, first_grab_where
from xsession import XSession

LAUNCHER = os.environ.get("LAUNCHER", "")
DRIVER = os.environ.get("LAUNCHER_DRIVER", "")
RECORDER = os.environ.get("BROWSER_RECORDER", "")
PREFIX = os.environ.get("WINE_PREFIX_DIR", "")
LAUNCHES = os.path.join(os.path.dirname(RECORDER), "launches")

WM_CLOSE, WM_SYSCOMMAND, WM_ENDSESSION = 0x10, 0x112, 0x16
SC_MINIMIZE, SC_RESTORE, SC_CLOSE = 0xF020, 0xF120, 0xF060


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def wine_environment(env):
    return dict(env, WINEPREFIX=PREFIX, WINEARCH="win64", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")


def prepare_prefix():
    """A fresh prefix whose default https handler is the recorder, as the shell finds it."""
    shutil.rmtree(PREFIX, ignore_errors=True)
    os.makedirs(PREFIX)
    env = wine_environment({k: v for k, v in os.environ.items() if k != "DISPLAY"})
    subprocess.run(["wineboot", "--init"], env=env, check=True, capture_output=True)
    command = f'"{windows_path(RECORDER)}" "%1"'.replace("\\", "\\\\").replace('"', '\\"')
    registration = os.path.join(PREFIX, "standin-browser.reg")
    with open(registration, "w", newline="\r\n") as reg:
        reg.write("REGEDIT4\n\n[-HKEY_CLASSES_ROOT\\https\\shell\\open\\ddeexec]\n\n"
                  f'[HKEY_CLASSES_ROOT\\https\\shell\\open\\command]\n@="{command}"\n\n'
                  # A program that crashes ends at once instead of waiting in the debugger.
                  '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\n'
                  '"Debugger"=""\n')
    subprocess.run(["wine", "regedit", "/S", registration], env=env, check=True, capture_output=True)
    subprocess.run(["wineserver", "-w"], env=env, check=True)


def remove_prefix():
    subprocess.run(["wineserver", "-k"], env=wine_environment(dict(os.environ)), capture_output=True)
    shutil.rmtree(PREFIX, ignore_errors=True)


class Driver:
    """The cross-built driver: one command a line in, one JSON reply a line out."""

    def __init__(self, env, program=None):
        program = program or windows_path(LAUNCHER)
        self.process = subprocess.Popen(["wine", DRIVER, program], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def __call__(self, *words):
        self.process.stdin.write(" ".join(str(word) for word in words) + "\n")
        self.process.stdin.flush()
        reply = self.process.stdout.readline()
        if not reply:
            raise AssertionError(f"the driver ended at: {words}")
        return json.loads(reply)

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)
        self.process.stdout.close()


def launch_command_lines():
    if not os.path.isdir(LAUNCHES):
        return []
    lines = []
    for name in sorted(os.listdir(LAUNCHES)):
        with open(os.path.join(LAUNCHES, name), encoding="utf-8") as launch:
            lines.append(launch.read())
    return lines


class WineTest(unittest.TestCase):
    """One X session, Wine and driver for a test class; a fresh launcher for each test."""

    show_state = 1  # SW_SHOWNORMAL, as the shell starts a program

    @classmethod
    def setUpClass(cls):
        if not all(os.path.exists(p) for p in (LAUNCHER, DRIVER, RECORDER, PREFIX)):
            raise unittest.SkipTest("run through ctest in the windows build: the programs or the prefix are missing")
        cls.session = XSession()
        cls.env = wine_environment(cls.session.__enter__())
        cls.screen = Screen(cls.env["DISPLAY"])
        cls.driver = Driver(cls.env)

    @classmethod
    def tearDownClass(cls):
        cls.driver.close()
        subprocess.run(["wineserver", "-k"], env=cls.env)
        subprocess.run(["wineserver", "-w"], env=cls.env)
        cls.screen.close()
        cls.session.__exit__(None, None, None)

    def setUp(self):
        shutil.rmtree(LAUNCHES, ignore_errors=True)
        self.driver("start", self.show_state)
        self.assertTrue(wait_for(self.ready), self.driver("state"))
        self.origin = self.state()["form"]["origin"]
        wait_for(lambda: shows_its_face(self.grab, CLIENT[1]))

    def ready(self):
        state = self.driver("state")
        return state["form"] and state["form"]["visible"] and state["input"].get("focus") == "field"

    def state(self):
        return self.driver("state")

    def field(self):
        return self.state()["field"]

    def close_and_exit_code(self, *message):
        self.driver("post", *message)
        return self.driver("exit", 10000)["exit"]

    def grab(self, x, y, width, height):
        """The screen's pixels over part of the launcher's client area, as rows of (r, g, b). Asks
        the launcher nothing, so that it can grab while the launcher is busy."""
        left, top = self.origin
        return self.screen.grab(left + x, top + y, width, height).rows()

    def first_grab_where(self, area, condition, action):
        """The first grab of `area` (x, y, width, height in the client area) that meets `condition`,
        grabbing over and over from just before `action`; None if none does within 5 s."""
        left, top = self.origin
        x, y, width, height = area
        return first_grab_where(self.screen, (left + x, top + y, width, height), condition, action)

    def assertAddresses(self, keys, timeout=10.0):
        """The stand-in browser was started once for each of these page addresses, each given as
        the one quoted item of its command line, unescaped."""
        expected = [f'"{windows_path(RECORDER)}" "{BASE_ADDRESS}{key}"' for key in keys]
        wait_for(lambda: len(launch_command_lines()) >= len(expected), timeout)
        time.sleep(0.5)  # nothing more is on its way
        self.assertEqual(launch_command_lines(), expected)
