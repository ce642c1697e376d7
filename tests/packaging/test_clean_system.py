"""The .deb on clean minimal Debian systems of its architecture (12 and 13 for amd64, 12 for arm64),
those of the release it was built on and later (its libraries ask for the versions it was built
with): apt installs it with its dependencies alone, the desktop's sans-serif is a sans face, and the
program starts, shows its window on an X server and hands a typed key through the system's own
xdg-open to a stand-in browser. Needs root for chroot; the minimal systems are made once and kept
in the build folder."""

import os
import subprocess
import unittest

from package import deb, run  # first: it puts the drivers and the shared machinery on the path
from clean_system import SUITES, Cannot, CleanSystem, this_release, why_no_chroot
from layout import BASE_ADDRESS
from xsession import XSession
from desktop import SHOWN_TITLE, wait_for

CACHE = os.environ.get("CHROOT_CACHE", "")
# What a browser gets, NUL after each argument, one file for all its starts.
BROWSER = "#!/bin/sh\nprintf '%s\\0' \"$@\" >> /tmp/browser-arguments\n"
BROWSER_ENTRY = ("[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=/usr/local/bin/browser %u\n"
                 "MimeType=x-scheme-handler/https;\n")
DEFAULT_BROWSER = "[Default Applications]\nx-scheme-handler/https=standin-browser.desktop\n"
KEY = "CLEAN-SYSTEM-12345"
ARCHITECTURE = os.environ.get("PACKAGE_ARCHITECTURE", "amd64")


class CleanDebian:
    version = ""

    @classmethod
    def setUpClass(cls):
        built_on = this_release()
        if built_on and int(built_on) > int(cls.version):
            raise unittest.SkipTest(f"a .deb built on Debian {built_on} is for {built_on} on; the release builds "
                                    f"the one for {cls.version} there (scripts/release)")
        if not CACHE:
            raise unittest.SkipTest("run through ctest: CHROOT_CACHE is missing")
        reason = why_no_chroot()
        if reason:
            raise unittest.SkipTest(f"{reason}; CI runs this test as root")
        cls.deb = deb()
        try:
            cls.system = CleanSystem(SUITES[cls.version], CACHE, ARCHITECTURE)
        except Cannot as cannot:
            raise unittest.SkipTest(str(cannot))
        run("cp", cls.deb, cls.system.path("/tmp/"), check=True)
        # The package alone first: apt picks among alternatives (fonts) as a user's apt would.
        cls.installed = cls.system.apt_install(os.path.join("/tmp", os.path.basename(cls.deb)))

    @classmethod
    def tearDownClass(cls):
        cls.system.remove()

    def test_installs_finds_a_sans_face_and_hands_off_a_typed_key(self):
        self.assertEqual(self.installed.returncode, 0, self.installed.stdout + self.installed.stderr)
        tools = self.system.apt_install("fontconfig")
        self.assertEqual(tools.returncode, 0, tools.stdout + tools.stderr)
        self.assertRegex(self.system.run("fc-match", "sans-serif").stdout, r'^DejaVuSans\.ttf: "DejaVu Sans"')

        self.system.write("/usr/local/bin/browser", BROWSER, 0o755)
        self.system.write("/root/.local/share/applications/standin-browser.desktop", BROWSER_ENTRY)
        self.system.write("/root/.config/mimeapps.list", DEFAULT_BROWSER)
        with XSession() as env:
            # The X server is this machine's; the chroot reaches it through its abstract socket.
            launcher = subprocess.Popen(self.system.command(
                "quorian-downloader", env=(f"DISPLAY={env['DISPLAY']}", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent")),
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            try:
                window = wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$",
                                              env=env).stdout.split(), timeout=120)
                self.assertTrue(window, "the launcher window did not appear")
                run("xdotool", "windowactivate", "--sync", window[0], env=env)
                run("xdotool", "key", "ctrl+a", env=env)
                run("xdotool", "type", KEY, env=env)
                run("xdotool", "key", "Return", env=env)
                self.assertEqual(wait_for(self.browser_starts, timeout=20), [BASE_ADDRESS + KEY])
            finally:
                launcher.terminate()
                launcher.wait(timeout=30)
                launcher.stderr.close()

    def browser_starts(self):
        path = self.system.path("/tmp/browser-arguments")
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as arguments:
            return arguments.read().split("\0")[:-1]


class Debian12(CleanDebian, unittest.TestCase):
    version = "12"


class Debian13(CleanDebian, unittest.TestCase):
    version = "13"


def load_tests(loader, tests, pattern):
    """Each architecture's package on the releases it is tried on."""
    releases = {"amd64": (Debian12, Debian13), "arm64": (Debian12,)}[ARCHITECTURE]
    return unittest.TestSuite(loader.loadTestsFromTestCase(release) for release in releases)


if __name__ == "__main__":
    unittest.main()
