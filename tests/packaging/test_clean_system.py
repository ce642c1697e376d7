"""The .deb and the portable download on clean minimal Debian systems of their architecture (12 and
13 for amd64, 12 for arm64). The .deb on those of the release it was built on and later (its
libraries ask for the versions it was built with): apt installs it with its dependencies alone, the
desktop's sans-serif is a sans face, and the program hands a typed key through the system's own
xdg-open to a stand-in browser. The portable download on a system with no Qt at all, only the X
client libraries, GL and fonts of a desktop: started from a folder whose path has blanks, it loads
nothing from outside itself but what it leaves to the system, hands off a typed key the same way
and shows the .deb's program's pixels. Needs root for chroot; the minimal systems are made once and
kept in the build folder."""

import os
import subprocess
import unittest

# package first: it puts the drivers and the shared machinery on the path.
from package import PORTABLE_ARCHIVE, deb, mapped_libraries, not_of_the_system_line, run
from clean_system import SUITES, Cannot, CleanSystem, this_release, why_no_chroot
from desktop import SHOWN_TITLE, Run, wait_for
from layout import BASE_ADDRESS
from screen import Screen
from xsession import XSession

CACHE = os.environ.get("CHROOT_CACHE", "")
# What a browser gets, NUL after each argument, one file for all its starts.
BROWSER = "#!/bin/sh\nprintf '%s\\0' \"$@\" >> /tmp/browser-arguments\n"
BROWSER_ENTRY = ("[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=/usr/local/bin/browser %u\n"
                 "MimeType=x-scheme-handler/https;\n")
DEFAULT_BROWSER = "[Default Applications]\nx-scheme-handler/https=standin-browser.desktop\n"
KEY = "CLEAN-SYSTEM-12345"
ARCHITECTURE = os.environ.get("PACKAGE_ARCHITECTURE", "amd64")
# What a desktop without Qt has: the X client libraries, GL, the session's glib and D-Bus, the
# font configuration with a sans face, and xdg-open.
DESKTOP = ("libx11-6 libx11-xcb1 libxcb1 libxcb-glx0 libxcb-randr0 libxcb-render0 libxcb-shape0 libxcb-shm0 "
           "libxcb-sync1 libxcb-xfixes0 libxcb-xkb1 libsm6 libice6 libxext6 libxrender1 libxcursor1 "
           "libfontconfig1 libfreetype6 libgl1 libegl1 libopengl0 libglib2.0-0 libdbus-1-3 fonts-dejavu-core "
           "xdg-utils").split()
UNPACKED = "/root/my downloads"


def clean_system(owner, version, use):
    """A clean system, removed when the owner, a test class, is done."""
    try:
        system = CleanSystem(SUITES[version], CACHE, ARCHITECTURE, use=use)
    except Cannot as cannot:
        raise unittest.SkipTest(str(cannot))
    owner.addClassCleanup(system.remove)
    return system


def with_the_deb(owner, version, use):
    """A clean system with the .deb installed in it by apt, and what apt said."""
    system = clean_system(owner, version, use)
    run("cp", deb(), system.path("/tmp/"), check=True)
    # The package alone first: apt picks among alternatives (fonts) as a user's apt would.
    return system, system.apt_install(os.path.join("/tmp", os.path.basename(deb())))


class Shown(Run):
    """A window of this X server, its client area read over a connection of the test's own."""

    def __init__(self, env, window, pid):
        self.env, self.window, self.pid, self.screen = env, window, pid, Screen(env["DISPLAY"])

    def client(self):
        return self.geometry(self.window)

    def client_origin(self):
        return self.client()[:2]

    def pixels(self):
        width, height = self.client()[2:]
        return self.screen.grab(*self.client_origin(), width, height).data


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
        cls.system, cls.installed = with_the_deb(cls, cls.version, "root")
        # The portable download brings the Qt of the release it was built on: its pixels are those
        # of the .deb's program there.
        built_on = built_on or cls.version
        cls.reference = (cls.system, cls.installed) if built_on == cls.version else with_the_deb(cls, built_on, "deb")
        cls.bare = clean_system(cls, cls.version, "portable")
        cls.bare_installed = cls.bare.apt_install(*DESKTOP)
        os.makedirs(cls.bare.path(UNPACKED))
        run("tar", "-xf", PORTABLE_ARCHIVE, "-C", cls.bare.path(UNPACKED), check=True)
        for system in (cls.system, cls.bare, cls.reference[0]):
            system.write("/usr/local/bin/browser", BROWSER, 0o755)
            system.write("/root/.local/share/applications/standin-browser.desktop", BROWSER_ENTRY)
            system.write("/root/.config/mimeapps.list", DEFAULT_BROWSER)

    def test_installs_finds_a_sans_face_and_hands_off_a_typed_key(self):
        self.assertEqual(self.installed.returncode, 0, self.installed.stdout + self.installed.stderr)
        tools = self.system.apt_install("fontconfig")
        self.assertEqual(tools.returncode, 0, tools.stdout + tools.stderr)
        self.assertRegex(self.system.run("fc-match", "sans-serif").stdout, r'^DejaVuSans\.ttf: "DejaVu Sans"')
        with XSession() as env:
            self.start(self.system, "quorian-downloader", env, self.hand_off_a_key)

    def test_portable_runs_without_qt_on_its_own_libraries_and_shows_the_debs_pixels(self):
        reference, installed = self.reference
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        self.assertEqual(self.bare_installed.returncode, 0, self.bare_installed.stdout + self.bare_installed.stderr)
        packages = self.bare.run("dpkg-query", "-W", "-f", "${Package}\n").stdout.split()
        self.assertEqual([name for name in packages if "qt" in name], [])

        folder = os.path.join(UNPACKED, os.path.basename(PORTABLE_ARCHIVE).removesuffix(".tar.xz"))
        with XSession() as env:
            looks = self.start(reference, "quorian-downloader", env, self.looks)
            self.start(self.bare, os.path.join(folder, "quorian-downloader"), env,
                       lambda system, env, shown: self.loads_only_its_own_and_the_systems(folder, shown, looks))

    def start(self, system, command, env, then):
        """Starts the command in the system on the X server of env, and once its window is shown,
        `then(system, env, shown)`; ends it after. Gives what `then` gave."""
        launcher = subprocess.Popen(system.command(
            command, env=(f"DISPLAY={env['DISPLAY']}", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent")),
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            # The X server is this machine's; the chroot reaches it through its abstract socket.
            window = wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$",
                                          env=env).stdout.split(), timeout=120)
            if not window:
                launcher.terminate()
                self.fail("the launcher window did not appear; it said: "
                          + (launcher.communicate(timeout=30)[1].strip() or "nothing"))
            shown = Shown(env, window[0], launcher.pid)
            shown.wait_until_painted()
            return then(system, env, shown)
        finally:
            launcher.terminate()
            launcher.wait(timeout=30)
            launcher.stderr.close()
            wait_for(lambda: not run("xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$",
                                     env=env).stdout.split(), timeout=30)

    @staticmethod
    def looks(system, env, shown):
        """What the window shows: both looks when its caret blinks."""
        first = shown.pixels()
        return {first, wait_for(lambda: (look := shown.pixels()) != first and look, timeout=3) or first}

    def hand_off_a_key(self, system, env, shown):
        run("xdotool", "windowactivate", "--sync", shown.window, env=env)
        run("xdotool", "key", "ctrl+a", env=env)
        run("xdotool", "type", KEY, env=env)
        run("xdotool", "key", "Return", env=env)
        self.assertEqual(wait_for(lambda: browser_starts(system), timeout=20), [BASE_ADDRESS + KEY])

    def loads_only_its_own_and_the_systems(self, folder, shown, looks):
        """The portable program's window: the .deb's pixels, its libraries its own or those it
        leaves to the system, and a typed key handed off."""
        if not wait_for(lambda: shown.pixels() in looks, timeout=30):
            self.fail("the portable program's window is not the .deb's: (pixels, area) differ: "
                      f"{differing_area(shown.pixels(), looks, shown.client()[2])}")
        # The start command's process runs the program in the end (natively, or the emulator does
        # with the program's path among its arguments).
        program = os.path.join(folder, "bin", "quorian-downloader").encode()
        self.assertTrue(wait_for(lambda: program in arguments_of(shown.pid)), "the program did not start")
        inside = self.bare.path(folder) + "/"
        outside = {path for path in mapped_libraries(shown.pid, self.bare) if not path.startswith(inside)}
        self.assertEqual(not_of_the_system_line(outside, packages_in(self.bare, outside)), [])
        self.hand_off_a_key(self.bare, shown.env, shown)


def differing_area(look, looks, width):
    """Where a look differs from the nearest of the others: left, top, right, bottom."""
    def area(other):
        differing = [i // 4 for i in range(0, min(len(look), len(other)), 4) if look[i:i + 3] != other[i:i + 3]]
        xs, ys = [i % width for i in differing], [i // width for i in differing]
        return len(differing), (min(xs), min(ys), max(xs), max(ys)) if differing else None
    return min(area(other) for other in looks)


def packages_in(system, paths):
    """For the system's files given by their paths here, (source, package) of each, as its dpkg says."""
    inside = {path: "/" + os.path.relpath(path, system.root) for path in paths}
    spellings = {path: [name, name.replace("/usr/lib/", "/lib/", 1)] for path, name in inside.items()}
    listed = system.run("dpkg-query", "-S", *sum(spellings.values(), [])).stdout
    owner = {}
    for line in listed.splitlines():
        packages, _, name = line.rpartition(": ")
        owner[name] = packages.split(", ")[0]
    sources = dict(line.split(" ", 1) for line in system.run(
        "dpkg-query", "-W", "-f", "${binary:Package} ${source:Package}\n").stdout.splitlines())
    def package_of(path):
        package = next((owner[name] for name in spellings[path] if name in owner), "")
        qualified = package if ":" in package else f"{package}:{ARCHITECTURE}"
        return sources.get(package) or sources.get(qualified, ""), package
    return package_of


def arguments_of(pid):
    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
        return cmdline.read().split(b"\0")


def browser_starts(system):
    path = system.path("/tmp/browser-arguments")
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
