"""The launcher on a desktop, driven from outside as its user drives it: the interface the desktop
tests are written against. x11.py drives the Linux program on a throwaway X server with openbox,
wine.py the Windows program under Wine on one; DESKTOP_DRIVER names the module (default x11).

A driver module's `Desktop()` is one session with a stand-in default browser (it fails when the
programs it needs are not built):
    env                        the environment its tools and programs run in
    screen_size                (width, height) of the X screen
    start(args=())             a fresh run of the launcher, shown, focused and painted
    calls()                    what the stand-in browser was started with so far, one item a start,
                               in the order the program started the hand-offs
    settle()                   waits until every hand-off started so far has reached the stand-in
                               browser or failed; raises AssertionError if one never ends
    clear_calls()              settles, then forgets the calls so far
    call_for(address)          the item that a start for this page address records
    address_of(call)           the page address a recorded start was given, if as its one argument
    program                    "linux" or "windows", as the shared table of keys names them
    metacharacter_key()        (key, canary): a key that a shell of the system would act on by
                               creating the file canary
    told_of_a_too_long_key     what told() gives after the program refused a key as too long
    opener_name                how the program names its opener when that cannot be started
    close()
A run (a `Run`, below) works the launcher window; points are in its client area, keys are X
keysym names with modifiers ("Return", "KP_Enter", "shift+Tab", "ctrl+v"):
    click(x, y), double_click(x, y), press(x, y), release(x, y)     the left button
    keys(*names), type(text), copy(text)      copy: onto the clipboard, for a paste
    grab(x, y, width, height)  the screen over part of the client area, rows of (r, g, b)
    first_grab_where(area, condition, action)
    client(), frame()          (left, top, width, height) of the client area, of the framed window
    window, properties(*names) the X window showing the launcher window, its properties by xprop
    close_window()             what the frame's close button sends
    switch_away(), switch_back()    another program's window takes the focus; the launcher again
    field_text()               the key field's text
    shown()                    whether the launcher window is on the screen
    told()                     what the program has told its user since last asked
    box()                      the message box over the launcher window, once one is up (None if
                               none comes): {"title", "text" (None where the driver cannot read
                               it: under X11 the screen-reader test reads it), "owned", "modal",
                               "frame"}; owned by the launcher window, and the window takes no
                               input while it is up
    close_box()                Enter in the box, and back once it has gone
    exit_code(timeout)         once the program has ended; None while it runs on
    stop()
"""

import importlib
import os
import re
import subprocess
import time
import unittest

from key_table import key_the_shop_reads
from layout import BASE_ADDRESS, BUTTON, PILL_POINT
from pictures import ground, read_bmp
from screen import first_grab_where

SHOWN_TITLE = "Tarnovi Quorian Downloader"
STARTUP_TITLE = "Tarnovi Bexhold Downloader"
LONGEST_ADDRESS = 800  # bytes of UTF-8 in the longest page address handed to the system
FIELD_HOLDS = 4096  # characters (UTF-16 units) the key field holds
KEY_TOO_LONG_MESSAGE = ("The text in the field is too long to be a registration key, so the registration page was "
                        "not opened. Check that only the key was pasted into the field, then press the button again.")
PASTE_TOO_LONG_MESSAGE = (f"The pasted text is longer than the {FIELD_HOLDS} characters this field holds, so nothing "
                          "was pasted. Copy only what belongs in the field, then paste again.")


def opener_message(opener_name):
    return (f"The registration page could not be opened, because {opener_name} could not be started. Check that "
            "it is installed and working, then press the button again.")


def wait_for(condition, timeout=10.0, step=0.02):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def keys_about_the_address_limit():
    """(name, key, whether its page address is handed to the system), about the limit."""
    longest = "K" * (LONGEST_ADDRESS - len(BASE_ADDRESS.encode()))
    return [("the longest address", longest, True),
            ("a two-byte character ending on the limit", longest[2:] + "é", True),
            ("one character more", longest + "K", False),
            ("a two-byte character ending past it", longest[1:] + "é", False),
            ("1,500 characters", "K" * 1500, False),
            ("as many characters as the field holds", "K" * FIELD_HOLDS, False)]


class Run:
    """What runs under either driver share: the X tools and the screen read over the client area.
    A driver's run gives `env`, `window`, `screen` (a screen.Screen) and `client_origin()`, which
    asks the launcher nothing, so that grabs go on while it is busy."""

    def tool(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout.strip()

    def geometry(self, window):
        """(left, top, width, height) of an X window on the screen; None once it is gone."""
        info = self.tool("xwininfo", "-id", window)
        labels = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        values = [re.search(rf"{label}:\s+(-?\d+)", info) for label in labels]
        return tuple(int(value.group(1)) for value in values) if all(values) else None

    def properties(self, *names):
        return self.tool("xprop", "-id", self.window, *names)

    def close_window(self):
        subprocess.run(["wmctrl", "-i", "-c", self.window], env=self.env, check=True)

    def grab(self, x, y, width, height):
        left, top = self.client_origin()
        return self.screen.grab(left + x, top + y, width, height).rows()

    def first_grab_where(self, area, condition, action, timeout=30.0):
        """The first grab of `area` (x, y, width, height in the client area) that meets `condition`,
        grabbing over and over from just before `action`; None if none does within the timeout,
        which is long: a loaded machine's program can be busy for seconds before it takes the
        action in (a long key just pasted, a pointer that takes a while to settle)."""
        left, top = self.client_origin()
        x, y, width, height = area
        return first_grab_where(self.screen, (left + x, top + y, width, height), condition, action, timeout)

    def wait_until_painted(self):
        """A window is mapped before it paints; the face's bottom row is plain ground."""
        return wait_for(lambda: self.grab(0, self.client()[3] - 1, 1, 1)[0][0] == ground())


class DesktopTest(unittest.TestCase):
    """One desktop of the driver for a test class; a fresh launcher run for each test."""

    desktop_driver = os.environ.get("DESKTOP_DRIVER", "x11")

    @classmethod
    def setUpClass(cls):
        cls.desktop = importlib.import_module(cls.desktop_driver).Desktop()
        cls.addClassCleanup(cls.desktop.close)

    def setUp(self):
        self.desktop.clear_calls()
        self.addCleanup(self.desktop.settle)  # last, after the stop: what a case set going ends in it
        self.launcher = self.desktop.start()
        self.addCleanup(self.launcher.stop)

    def press_enter(self):
        """Enter, and back once the press it runs is over: the button has shown its pressed look
        and then its released one again. A hand-off of the press has started by then."""
        x, y = PILL_POINT
        point = (BUTTON[0] + x, BUTTON[1] + y, 1, 1)
        pressed, released = read_bmp("pressed-button.bmp")[y][x], read_bmp("released-button.bmp")[y][x]
        during = self.launcher.first_grab_where(point, lambda grab: grab.pixel(0, 0) == pressed,
                                                lambda: self.launcher.keys("Return"))
        self.assertIsNotNone(during, "no grab caught the pressed button")
        self.assertTrue(wait_for(lambda: self.launcher.grab(*point)[0][0] == released, timeout=20),
                        "the button stays pressed")

    def handed_off(self, count, timeout):
        """The calls, once `count` have reached the stand-in browser (or the time is up) and no
        hand-off is on its way."""
        wait_for(lambda: len(self.desktop.calls()) >= count, timeout)
        self.desktop.settle()
        return self.desktop.calls()

    def assertBoxOverTheWindow(self, message):
        """A box over the launcher window tells the message, then the user closes it: the field
        has its focus again."""
        box = self.launcher.box()
        self.assertIsNotNone(box, "no message box came up")
        self.assertEqual(box["title"], SHOWN_TITLE)
        if box["text"] is not None:
            self.assertEqual(box["text"], message)
        self.assertTrue(box["owned"], box)
        self.assertTrue(box["modal"], box)
        # Centred on the window; the two frames' title bars may shift it by their height.
        (x, y, width, height), (bx, by, bwidth, bheight) = self.launcher.frame(), box["frame"]
        self.assertLessEqual(abs((x + width / 2) - (bx + bwidth / 2)), 2, box)
        self.assertLessEqual(abs((y + height / 2) - (by + bheight / 2)), 32, box)
        self.launcher.close_box()

    def assertAddresses(self, keys, timeout=20.0):
        """The stand-in browser was started once for each of these page addresses, in order, and
        given each whole and unescaped."""
        expected = [self.desktop.call_for(BASE_ADDRESS + key) for key in keys]
        self.assertEqual(self.handed_off(len(expected), timeout), expected)

    def assertKeysRead(self, keys, timeout=20.0):
        """The stand-in browser was started once for each of these keys, in order, with the page
        address as its one argument, and the shop reads each key from it as it was typed."""
        calls = self.handed_off(len(keys), timeout)
        addresses = [self.desktop.address_of(call) for call in calls]
        self.assertEqual(len(addresses), len(keys), calls)
        self.assertNotIn(None, addresses, f"not exactly one argument: {calls}")
        self.assertTrue(all(address.startswith(BASE_ADDRESS) for address in addresses), calls)
        self.assertEqual([key_the_shop_reads(address) for address in addresses], keys)
