"""The desktop driver for the Windows program under Wine on a throwaway X session with openbox (see
desktop.py): the prefix with its stand-in browser, the cross-built driver that works the program
from outside as its user would, and what the browser got."""

import json
import os
import re
import shutil
import subprocess

from desktop import SHOWN_TITLE, DesktopTest, Run, wait_for
from screen import Screen
from xsession import XSession

LAUNCHER = os.environ.get("LAUNCHER", "")
DRIVER = os.environ.get("LAUNCHER_DRIVER", "")
RECORDER = os.environ.get("BROWSER_RECORDER", "")
MSAA_CLIENT = os.environ.get("MSAA_CLIENT", "")
PREFIX = os.environ.get("WINE_PREFIX_DIR", "")
LAUNCHES = os.path.join(os.path.dirname(RECORDER), "launches")

WM_CLOSE, WM_SYSCOMMAND, WM_ENDSESSION = 0x10, 0x112, 0x16
SC_MINIMIZE, SC_RESTORE, SC_CLOSE = 0xF020, 0xF120, 0xF060
SW_SHOWNORMAL = 1  # as the shell starts a program

# X keysym names as virtual keys, with whether the key is an extended one.
VIRTUAL_KEYS = {"Return": (0x0D, False), "KP_Enter": (0x0D, True), "Tab": (0x09, False), "Escape": (0x1B, False),
                "BackSpace": (0x08, False), "Home": (0x24, False), "End": (0x23, False), "Right": (0x27, False),
                "F4": (0x73, False)}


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


def set_dpi(dpi):
    """The desktop's dots per inch, as Wine reports them to programs started afterwards: to those
    aware of densities only, from Wine 10 on, which shows the others a desktop of 96 dpi with
    every place and size scaled to it, as Windows does."""
    env = wine_environment({k: v for k, v in os.environ.items() if k != "DISPLAY"})
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                    "/d", str(dpi), "/f"], env=env, check=True, capture_output=True)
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


def recorders_running():
    """The stand-in browsers of this prefix that have not ended yet, by process id."""
    running = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline, open(f"/proc/{pid}/environ", "rb") as environ:
                ours = f"WINEPREFIX={PREFIX}".encode() in environ.read().split(b"\0")
                if ours and b"browser-recorder" in cmdline.read().lower():
                    running.append(int(pid))
        except OSError:  # gone, or not ours to read
            pass
    return running


def stroke(name):
    """The driver's words for one key stroke named as xdotool names it: "shift+Tab" is VK 9 shift."""
    *modifiers, key = name.split("+")
    if key == "ISO_Left_Tab":  # what X calls shift+Tab
        key, modifiers = "Tab", [*modifiers, "shift"]
    code, extended = VIRTUAL_KEYS[key] if key in VIRTUAL_KEYS else (ord(key.upper()), False)
    return [code, *(["ext"] if extended else []), *modifiers]


class Desktop:
    """One X session with openbox, Wine in the shared prefix and one driver."""

    def __init__(self):
        if not all(os.path.exists(p) for p in (LAUNCHER, DRIVER, RECORDER, PREFIX)):
            raise RuntimeError("run through ctest in the windows build: the programs or the prefix are missing")
        self.session = XSession()
        self.env = wine_environment(self.session.__enter__())
        self.screen_size = self.session.screen_size
        self.screen = Screen(self.env["DISPLAY"])
        self.driver = Driver(self.env)

    def start(self, args=(), show_state=SW_SHOWNORMAL):
        return Launcher(self, args, show_state)

    @staticmethod
    def calls():
        return launch_command_lines()

    @staticmethod
    def settle(timeout=60.0):
        """The shell makes the browser's process before the program's hand-off returns, so a
        hand-off on its way is a recorder still running."""
        if not wait_for(lambda: not recorders_running(), timeout):
            raise AssertionError(f"stand-in browsers still running after {timeout:.0f} s: {recorders_running()}")

    def clear_calls(self):
        self.settle()
        shutil.rmtree(LAUNCHES, ignore_errors=True)

    @staticmethod
    def call_for(address):
        return f'"{windows_path(RECORDER)}" "{address}"'  # the one quoted item of its command line

    program = "windows"

    @staticmethod
    def address_of(call):
        """What follows the recorder's own name on its command line, if that is one quoted item."""
        program = f'"{windows_path(RECORDER)}" '
        argument = call[len(program):] if call.startswith(program) else ""
        return argument[1:-1] if re.fullmatch('"[^"]*"', argument) else None

    @staticmethod
    def metacharacter_key():
        canary = os.path.join(os.path.dirname(LAUNCHES), "canary")
        return f"a&echo x>{windows_path(canary)}|b<c^d!e;f$(g)`h`'i'~#%20", canary

    told_of_a_too_long_key = [SHOWN_TITLE]  # the box's show
    opener_name = "the Windows shell"

    def close(self):
        self.driver.close()
        subprocess.run(["wineserver", "-k"], env=self.env)
        subprocess.run(["wineserver", "-w"], env=self.env)
        self.screen.close()
        self.session.__exit__(None, None, None)


class Launcher(Run):
    """One run of the program, started by the driver as the shell starts it; the driver ends it
    when it starts the next."""

    def __init__(self, desktop, args=(), show_state=SW_SHOWNORMAL):
        self.driver, self.screen, self.env = desktop.driver, desktop.screen, desktop.env
        self.driver("start", show_state, *args)
        if not wait_for(self.ready):
            raise AssertionError(f"the launcher window did not appear: {self.state()}")
        self.origin = tuple(self.state()["form"]["origin"])
        self.window = wait_for(self._client_window)
        if not self.window:
            raise AssertionError(f"no X window shows the launcher window's client area {self.client()}")
        self.shows_told = self.windows_shown()
        self.wait_until_painted()

    def _client_window(self):
        """The X window that shows the launcher window's client area: the one of its title on the
        screen whose place and size are the client area's. Not the window manager's active one,
        which can still name a killed run's window a while after it has gone."""
        client = tuple(self.client())
        found = self.tool("xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$").split()
        return next((window for window in found if self.geometry(window) == client), None)

    def state(self):
        return self.driver("state")

    def ready(self):
        state = self.state()
        return state["form"] and state["form"]["visible"] and state["input"].get("focus") == "field"

    def client(self):
        form = self.state()["form"]
        return (*form["origin"], *form["client"])

    def client_origin(self):
        return self.origin

    def frame(self):
        left, top, right, bottom = self.state()["form"]["rect"]
        return left, top, right - left, bottom - top

    def field_text(self):
        return self.state()["field"]["text"]

    def shown(self):
        return self.state()["form"]["visible"]

    def windows_shown(self):
        return [event["title"] for event in self.driver("events") if event["event"] == "show"]

    def told(self):
        """The titles of the windows the program has shown since last asked: a message box's."""
        shows = self.windows_shown()
        told, self.shows_told = shows[len(self.shows_told):], shows
        return told

    def box(self):
        """The system's message box that the launcher window owns; modal when the window takes no
        input meanwhile."""
        box = wait_for(lambda: self.state()["box"])
        if not box:
            return None
        left, top, right, bottom = box["rect"]
        return {"title": box["title"], "text": box["text"], "owned": True,
                "modal": not self.state()["form"]["enabled"], "frame": (left, top, right - left, bottom - top)}

    def close_box(self):
        self.keys("Return")
        if not wait_for(lambda: not self.state()["box"] and self.state()["input"].get("focus") == "field"):
            raise AssertionError(f"the box stayed, or the field did not take the focus back: {self.state()}")

    def switch_away(self):
        self.driver("foreground", "other")
        if not wait_for(lambda: self.state()["input"]["foreground"] == "other"):
            raise AssertionError("another program's window did not take the focus")

    def switch_back(self):
        self.driver("foreground", "form")
        wait_for(lambda: self.state()["input"]["focus"] == "field")

    def keys(self, *names):
        for name in names:
            self.driver("key", *stroke(name))

    def type(self, text):
        self.driver("type", text)

    def copy(self, text):
        if not self.driver("copy", text)["done"]:
            raise AssertionError("the driver could not put the text on the clipboard")

    def click(self, x, y):
        self.driver("click", x, y)

    def double_click(self, x, y):
        self.driver("dblclick", x, y)

    def press(self, x, y):
        self.driver("press", x, y)

    def release(self, x, y):
        self.driver("release", x, y)

    def exit_code(self, timeout):
        code = self.driver("exit", int(timeout * 1000))["exit"]
        return None if code == -1 else code

    def stop(self):
        pass


class WineTest(DesktopTest):
    """The Windows program's own tests, with its driver's commands (`driver`) and state at hand."""

    desktop_driver = "wine"

    def setUp(self):
        super().setUp()
        self.driver = self.desktop.driver

    def state(self):
        return self.launcher.state()

    def ready(self):
        return self.launcher.ready()

    def field(self):
        return self.state()["field"]

    def msaa(self, *words):
        """What the MSAA client reads of the launcher window: one command, one JSON reply. The
        client prints a reply on every path it takes, so a start that gave none never reached
        the window (seen once, on a loaded machine); it is tried once more, then reported."""
        for _ in range(2):
            run = subprocess.run(["wine", MSAA_CLIENT, SHOWN_TITLE, *map(str, words)], env=self.desktop.env,
                                 capture_output=True, text=True, encoding="utf-8", timeout=60)
            if run.stdout.strip():
                return json.loads(run.stdout)
        raise AssertionError(f"the MSAA client gave no reply (exit code {run.returncode}): {run.stderr[-2000:]}")

    def close_and_exit_code(self, *message):
        self.driver("post", *message)
        return self.driver("exit", 10000)["exit"]
