"""The desktop driver for the Linux program on a throwaway X server with openbox (see desktop.py):
xdotool works it through XTest as a keyboard and mouse would, and the real xdg-open hands the
page address to a stand-in browser of a throwaway XDG configuration."""

import json
import os
import re
import shutil
import subprocess
import tempfile

from desktop import SHOWN_TITLE, Run, wait_for
from handoffs import handoffs_in_flight, marked
from screen import Screen
from xsession import XSession

HERE = os.path.dirname(os.path.abspath(__file__))
LAUNCHER = os.environ.get("LAUNCHER", "")
# What the primary selection holds until the field's text replaces it.
NOT_YET_READ = "<the field is not read yet>"


class StandInBrowser:
    """A throwaway XDG configuration whose default https handler records what it is given."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="standin-browser-")
        self.log = os.path.join(self.root, "addresses.jsonl")
        applications = os.path.join(self.root, "data", "applications")
        os.makedirs(applications)
        os.makedirs(os.path.join(self.root, "config"))
        with open(os.path.join(applications, "standin-browser.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Stand-in browser\n"
                        f"Exec={os.path.join(HERE, 'record-address')} %u\n"
                        "MimeType=x-scheme-handler/https;\n")
        with open(os.path.join(self.root, "config", "mimeapps.list"), "w") as defaults:
            defaults.write("[Default Applications]\nx-scheme-handler/https=standin-browser.desktop\n")

    def environment(self, env):
        env = dict(env, XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                   XDG_DATA_HOME=os.path.join(self.root, "data"), RECORD_ADDRESSES_TO=self.log)
        for desktop_hint in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"):
            env.pop(desktop_hint, None)
        return env

    def records(self):
        """What the browser recorded of each start, in the order the launcher started their
        hand-offs (a start from outside a launcher under test sorts first)."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="surrogateescape") as log:
            records = [json.loads(line) for line in log]
        return sorted(records, key=lambda record: record["started"] or [])

    def calls(self):
        """The argument lists the browser was started with."""
        return [record["arguments"] for record in self.records()]

    def starts(self):
        """When the launcher started each hand-off that reached the browser, in clock ticks since
        boot (see handoffs.ticks_since_boot)."""
        return [record["started"][0] for record in self.records() if record["started"]]

    def wait_for_calls(self, count, timeout=10.0):
        return wait_for(lambda: len(self.calls()) >= count and self.calls(), timeout) or []

    @staticmethod
    def settle(timeout=60.0):
        """Waits until every hand-off of the launcher under test started so far has ended:
        reached the browser, or failed."""
        if not wait_for(lambda: not handoffs_in_flight(LAUNCHER), timeout):
            raise AssertionError(f"hand-offs still on their way after {timeout:.0f} s: {handoffs_in_flight(LAUNCHER)}")

    def clear(self):
        self.settle()
        if os.path.exists(self.log):
            os.remove(self.log)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Desktop:
    """One X session managed by openbox, with the stand-in browser as the default one."""

    def __init__(self):
        if not LAUNCHER or not os.access(LAUNCHER, os.X_OK):
            raise RuntimeError("LAUNCHER does not name the built program")
        self.session = XSession()
        self.browser = StandInBrowser()
        self.env = self.browser.environment(self.session.__enter__())
        self.screen_size = self.session.screen_size

    def start(self, args=(), program_env=None):
        return Launcher(self.env, args, marked(program_env or self.env, LAUNCHER))

    def calls(self):
        return self.browser.calls()

    def settle(self):
        self.browser.settle()

    def clear_calls(self):
        self.browser.clear()

    @staticmethod
    def call_for(address):
        return [address]  # the one argument

    program = "linux"

    @staticmethod
    def address_of(call):
        return call[0] if len(call) == 1 else None

    def metacharacter_key(self):
        canary = os.path.join(self.browser.root, "canary")
        return f"$(touch {canary});`touch {canary}`|touch {canary}&&touch {canary}'\"<>*?~#%20", canary

    told_of_a_too_long_key = ["quorian-downloader: the key is too long to open in the browser"]
    opener_name = "xdg-open"

    def close(self):
        self.session.__exit__(None, None, None)
        self.browser.remove()


class Launcher(Run):
    """One run of the program, with its window once the window manager shows it."""

    def __init__(self, env, args, program_env):
        """program_env is the program's own environment; env stays the tools'."""
        self.env = env
        self.others = []  # other programs' windows switched to
        self.screen = Screen(env["DISPLAY"])
        self.process = subprocess.Popen([LAUNCHER, *args], env=program_env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.window = wait_for(lambda: self._visible_window(SHOWN_TITLE))
        if not self.window:
            self.stop()
            raise AssertionError("the launcher window did not appear")
        wait_for(lambda: self.tool("xdotool", "getwindowfocus") == self.window)
        self.wait_until_painted()

    def _visible_window(self, name):
        found = self.tool("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                          "--name", f"^{name}$")
        return found.split()[0] if found else None

    def visible_windows(self):
        """The program's windows on the screen: its launcher window, and a menu while one is open."""
        return self.tool("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)).split()

    def client(self):
        return self.geometry(self.window)

    def client_origin(self):
        return self.client()[:2]

    def frame_extents(self):
        """left, right, top, bottom, as the window manager reports them."""
        found = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)",
                          self.properties("_NET_FRAME_EXTENTS"))
        return tuple(int(n) for n in found.groups()) if found else None

    def frame(self):
        (x, y, width, height), (left, right, top, bottom) = self.client(), self.frame_extents()
        return x - left, y - top, width + left + right, height + top + bottom

    def keys(self, *keys):
        self.tool("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        self.tool("xdotool", "type", "--delay", "20", text)

    def copy(self, text, selection="clipboard"):
        """Returns once the selection holds the text: xclip may take it after it has returned, and a
        paste asked for before then gets what the selection held before."""
        subprocess.run(["xclip", "-selection", selection], input=text.encode(), env=self.env, check=True)
        if not wait_for(lambda: self.selection(selection) == text):
            raise AssertionError(f"xclip did not take the {selection} selection")

    def selection(self, selection):
        return subprocess.run(["xclip", "-o", "-selection", selection], env=self.env,
                              capture_output=True).stdout.decode(errors="surrogateescape")

    def field_text(self):
        """The field's text, read from the primary selection that selecting it all makes; leaves the
        caret at its end. The clipboard is left alone: a paste from it may still be on its way."""
        self.copy(NOT_YET_READ, "primary")
        self.keys("ctrl+a", "End")
        return wait_for(lambda: (text := self.selection("primary")) != NOT_YET_READ and text, timeout=5) or ""

    def _mouse(self, x, y, *actions):
        self.tool("xdotool", "mousemove", "--window", self.window, str(x), str(y), *actions)

    def click(self, x, y, button=1):
        """button 2 and 3, the middle and right ones, for the X11 ways of pasting."""
        self._mouse(x, y, "click", str(button))

    def double_click(self, x, y):
        self._mouse(x, y, "click", "--repeat", "2", "--delay", "60", "1")

    def press(self, x, y):
        self._mouse(x, y, "mousedown", "1")

    def release(self, x, y):
        self._mouse(x, y, "mouseup", "1")

    def switch_away(self):
        other = subprocess.Popen(["xmessage", "-name", "other", "-geometry", "+0+0", "another program"], env=self.env)
        self.others.append(other)
        if not wait_for(lambda: self.tool("xdotool", "getwindowfocus", "getwindowname") == "other"):
            raise AssertionError("another program's window did not take the focus")

    def switch_back(self):
        self.tool("xdotool", "windowactivate", "--sync", self.window)

    def shown(self):
        return self.window in self.visible_windows()

    def told(self):
        """The lines the program has written on standard error since last asked."""
        stderr = self.process.stderr
        os.set_blocking(stderr.fileno(), False)
        return (stderr.read() or b"").decode().splitlines()

    def _owner_of(self, window):
        found = re.search(r"window id # (0x[0-9a-f]+)", self.tool("xprop", "-id", window, "WM_TRANSIENT_FOR"))
        return int(found.group(1), 16) if found else None

    def box_window(self):
        """A window of the program's that names the launcher window as the one it stands for, once
        the window manager has framed it."""
        return next((window for window in self.visible_windows() if window != self.window
                     and self._owner_of(window) == int(self.window)
                     and "_NET_FRAME_EXTENTS(CARDINAL)" in self.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS")),
                    None)

    def box(self):
        window = wait_for(self.box_window)
        if not window:
            return None
        title = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', self.tool("xprop", "-id", window, "_NET_WM_NAME"))
        x, y, width, height = self.geometry(window)
        left, right, top, bottom = (int(n) for n in re.search(
            r"= (\d+), (\d+), (\d+), (\d+)", self.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS")).groups())
        return {"title": title.group(1) if title else None, "text": None, "owned": True,
                "modal": "_NET_WM_STATE_MODAL" in self.tool("xprop", "-id", window, "_NET_WM_STATE"),
                "frame": (x - left, y - top, width + left + right, height + top + bottom)}

    def close_box(self):
        self.keys("Return")
        if not wait_for(lambda: not self.box_window() and self.tool("xdotool", "getwindowfocus") == self.window):
            raise AssertionError("the box stayed, or the launcher window did not take the focus back")

    def exit_code(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        for process in [*self.others, self.process]:
            if process.poll() is None:
                process.kill()
            process.wait()
        self.process.stdout.close()
        self.process.stderr.close()
        self.screen.close()
