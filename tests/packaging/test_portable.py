"""The portable download as a user of any Linux meets it: unpacked into a folder whose path has
blanks, it starts with its own Qt and asks the system only for what its line leaves there, writes
nothing unless told to, puts itself into the user's menu and takes itself out again; and nothing in
it asks for a newer C library or C++ runtime than the floor it states."""

import contextlib
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from package import (APP_ID, PORTABLE_ARCHIVE, PORTABLE_MADE_ON, LaunchedFromEntry, mapped_libraries,
                     not_of_the_system_line, processes_of, run, unpacked_portable)
from clean_system import this_release
from portable import owning_package, source_of
from desktop import SHOWN_TITLE, wait_for
from xsession import XSession

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "wayland"))
from test_default import Weston  # noqa: E402

# Ubuntu 22.04's: the oldest of the systems the download is for, met by what Debian 12 builds.
FLOOR = {"GLIBC": (2, 35), "GLIBCXX": (3, 4, 30)}


def is_elf(path):
    with open(path, "rb") as file:
        return file.read(4) == b"\x7fELF"


def versions_asked(path):
    """The versions of the C library and the C++ runtime an ELF file asks for, as (name, version)."""
    needs = run("readelf", "-V", "--wide", path, check=True).stdout.partition("Version needs section")[2]
    return {(name, tuple(int(n) for n in number.split("."))) for name, number in
            re.findall(r"Name: (GLIBC|GLIBCXX)_([0-9.]+)\s", needs)}


def system_package(path):
    package = owning_package(path)
    return source_of(package)[0], package


class Portable(unittest.TestCase):

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="portable home ")
        self.addCleanup(shutil.rmtree, self.home)
        self.folder = unpacked_portable(os.path.join(self.home, "my downloads", "it's $here"))
        self.env = {"HOME": self.home, "PATH": os.environ["PATH"], "LANG": "C.UTF-8"}

    @contextlib.contextmanager
    def started(self, env):
        """The start command, running in env until the block ends."""
        launcher = subprocess.Popen([os.path.join(self.folder, "quorian-downloader")], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            yield launcher
        finally:
            launcher.terminate()
            launcher.wait(timeout=30)
            launcher.stderr.close()

    def assertLoadsOnlyItsOwnAndTheSystems(self, launcher):
        outside = {path for path in mapped_libraries(launcher.pid) if not path.startswith(self.folder + "/")}
        self.assertEqual(not_of_the_system_line(outside, system_package), [])

    def files(self):
        return [os.path.join(root, name) for root, _, names in os.walk(self.folder) for name in names]

    def test_nothing_in_it_asks_for_more_than_the_floor(self):
        if (this_release() or PORTABLE_MADE_ON) != PORTABLE_MADE_ON:
            self.skipTest(f"a download made on Debian {this_release()} brings its newer libraries; the release "
                          f"makes it on Debian {PORTABLE_MADE_ON} (scripts/release)")
        asked = set().union(*(versions_asked(path) for path in self.files() if is_elf(path)))
        self.assertTrue(asked, "no file asks for the C library")
        for name, floor in FLOOR.items():
            newest = max(version for asked_name, version in asked if asked_name == name)
            self.assertLessEqual(newest, floor, f"something asks for {name} {newest}")

    def test_one_folder_for_the_program_version_and_architecture_with_its_start_command(self):
        listed = run("tar", "-tf", PORTABLE_ARCHIVE, check=True).stdout.split()
        self.assertEqual({entry.split("/")[0] for entry in listed}, {os.path.basename(self.folder)})
        self.assertRegex(os.path.basename(self.folder), r"^quorian-downloader-\d+\.\d+\.\d+-(x86_64|aarch64)$")
        self.assertTrue(os.access(os.path.join(self.folder, "quorian-downloader"), os.X_OK))
        # Qt's package is libqt6core6t64 from Debian 13 on.
        for licence in ("licences/LGPL-3", "licences/libqt6core6*.copyright", "README.txt"):
            self.assertTrue(glob.glob(os.path.join(glob.escape(self.folder), licence)), licence)

    def test_starts_with_its_own_libraries_and_writes_nothing(self):
        with XSession() as session:
            env = dict(self.env, DISPLAY=session["DISPLAY"])
            with self.started(env) as launcher:
                window = wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$",
                                              env=session).stdout.split(), timeout=60)
                self.assertTrue(window, "the window did not appear")
                self.assertLoadsOnlyItsOwnAndTheSystems(launcher)
        written = [os.path.relpath(path, self.home) for path in
                   (os.path.join(root, name) for root, _, names in os.walk(self.home) for name in names)
                   if not path.startswith(self.folder + "/")]
        self.assertEqual(written, [])

    def test_runs_natively_on_wayland_through_the_plugins_it_brings(self):
        with Weston(xwayland=False) as (runtime, wayland, _):
            env = dict(self.env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=wayland, QT_QPA_PLATFORM="wayland")
            with self.started(env) as launcher:
                # The shell integration loads as the window is made.
                wanted = {os.path.join(self.folder, "plugins", plugin) for plugin in
                          ("platforms/libqwayland-generic.so", "wayland-shell-integration/libxdg-shell.so")}
                self.assertTrue(wait_for(lambda: launcher.poll() is None and wanted <= mapped_libraries(launcher.pid),
                                         timeout=60), launcher.poll() is not None and launcher.stderr.read())
                self.assertLoadsOnlyItsOwnAndTheSystems(launcher)

    def test_the_menu_entry_starts_it_from_where_it_is_and_goes_again(self):
        data = os.path.join(self.home, ".local", "share")
        start = os.path.join(self.folder, "quorian-downloader")
        added = run(start, "--add-to-menu", env=self.env)
        self.assertEqual(added.returncode, 0, added.stderr)
        entry = os.path.join(data, "applications", f"{APP_ID}.desktop")
        self.assertEqual(run("desktop-file-validate", entry).stdout, "")
        self.assertTrue(os.path.isfile(os.path.join(data, "icons", "hicolor", "48x48", "apps", f"{APP_ID}.png")))

        program = os.path.join(self.folder, "bin", "quorian-downloader")
        with XSession() as session:
            launched = LaunchedFromEntry(entry, program, dict(self.env, DISPLAY=session["DISPLAY"],
                                                              DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"))
            try:
                self.assertTrue(launched.window, "the entry did not start the launcher")
                self.assertTrue(processes_of(program))
            finally:
                launched.close()

        removed = run(start, "--remove-from-menu", env=self.env)
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertEqual([name for _, _, names in os.walk(data) for name in names], [])

    def test_an_unknown_option_is_refused_and_writes_nothing(self):
        for arguments in (["--add"], ["--add-to-menu", "extra"], [""]):
            refused = run(os.path.join(self.folder, "quorian-downloader"), *arguments, env=self.env)
            self.assertEqual((refused.returncode, refused.stderr.split(":")[0]), (2, "usage"), arguments)
        self.assertFalse(os.path.exists(os.path.join(self.home, ".local")))


if __name__ == "__main__":
    unittest.main()
