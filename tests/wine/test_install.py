"""The zip and the installer as a Windows user and an administrator meet them, under Wine in the
throwaway prefix: the installer runs silently for the user alone, leaves a Start menu shortcut
and a complete uninstall entry, the program starts from the shortcut's target and reaches the
browser, and the entry's own command line takes everything away again, and only that. Over a
running program, neither the installer nor the uninstaller changes anything, and both say so."""

import contextlib
import filecmp
import glob
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zipfile

from wine import LAUNCHER, LAUNCHES, PREFIX, WM_CLOSE, Driver, launch_command_lines, wait_for, wine_environment
from xsession import XSession

PACKAGE_DIR = os.environ.get("PACKAGE_DIR", "")
HOMEPAGE_URL, HELP_URL = os.environ.get("HOMEPAGE_URL", ""), os.environ.get("HELP_URL", "")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuorianDownloader"
VK_RETURN = 13
IDOK, IDCANCEL = 1, 2
SETUP_TITLE = "Quorian Downloader Setup"
RUNNING = "Quorian Downloader is running. Close it, then {} again."


def package(suffix):
    found = glob.glob(os.path.join(PACKAGE_DIR, f"quorian-downloader-*-win64{suffix}"))
    if len(found) != 1:
        raise RuntimeError(f"run through ctest: no single *{suffix} in PACKAGE_DIR ({PACKAGE_DIR!r})")
    return found[0]


def shortcut(path):
    """A shell link's target path and icon location, read from the file as the shell writes it."""
    with open(path, "rb") as link:
        data = link.read()
    flags, icon_index = struct.unpack_from("<I", data, 0x14)[0], struct.unpack_from("<i", data, 0x38)[0]
    at = 0x4C
    if flags & 0x01:  # an item id list comes first
        at += 2 + struct.unpack_from("<H", data, at)[0]
    info_size, _, _, _, local_path = struct.unpack_from("<5I", data, at)
    target = data[at + local_path:data.index(b"\0", at + local_path)].decode("latin-1")
    at += info_size
    strings = []
    for bit in (0x04, 0x08, 0x10, 0x20, 0x40):  # name, relative path, folder, arguments, icon
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            strings.append(data[at + 2:at + 2 + 2 * count].decode("utf-16-le").rstrip("\0"))
            at += 2 + 2 * count
        else:
            strings.append(None)
    return target, (strings[4], icon_index)


def version_string(path, key):
    """One value of a program file's version information, as Windows shows it in its properties."""
    with open(path, "rb") as program:
        data = program.read()
    # Each entry: its length, its value's length in characters, its type, the key, padding, the value.
    at = data.find(key.encode("utf-16-le") + b"\0\0")
    if at < 6:
        return None
    characters = struct.unpack_from("<H", data, at - 4)[0]
    value = at + 2 * len(key) + 2
    value += -(value - (at - 6)) % 4
    return data[value:value + 2 * characters].decode("utf-16-le").rstrip("\0")


def arguments(command_line):
    """A command line's program and arguments, where only the program is quoted."""
    program, rest = re.fullmatch(r'"([^"]+)" ?(.*)', command_line).groups()
    return [program, *rest.split()]


def registry_values(env, key):
    """The values of a registry key, or None when the key does not exist."""
    query = subprocess.run(["wine", "reg", "query", key], env=env, capture_output=True, text=True)
    if query.returncode != 0:
        return None
    return dict(re.findall(r"^\s+(\S+)\s+REG_\w+\s+(.*?)\r?$", query.stdout, re.MULTILINE))


def profile_files():
    return sorted(os.path.relpath(os.path.join(folder, name), PREFIX)
                  for folder, _, names in os.walk(os.path.join(PREFIX, "drive_c", "users")) for name in names)


class Zip(unittest.TestCase):

    def test_holds_the_program_and_a_read_me(self):
        with zipfile.ZipFile(package(".zip")) as archive, tempfile.TemporaryDirectory() as folder:
            top = os.path.basename(package(".zip"))[:-len(".zip")]
            self.assertEqual(sorted(archive.namelist()), [f"{top}/QuorianDownloader.exe", f"{top}/read-me.txt"])
            archive.extractall(folder)
            self.assertTrue(filecmp.cmp(os.path.join(folder, top, "QuorianDownloader.exe"), LAUNCHER, shallow=False))
            with open(os.path.join(folder, top, "read-me.txt"), newline="") as readme:
                text = readme.read()
            self.assertIn("Quorian Downloader", text)
            self.assertNotRegex(text, r"[^\r]\n", "the read-me keeps Windows line ends")


class Installer(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.installer = package(".exe")
        cls.version = os.path.basename(cls.installer).split("-")[2]
        if not os.path.isdir(PREFIX):
            raise RuntimeError("run through ctest in the windows build: the prefix is missing")
        cls.session = XSession()
        # No menu entries on the host for the Start menu's shortcuts: the test stays in its prefix.
        env = wine_environment(cls.session.__enter__())
        cls.env = dict(env, WINEDLLOVERRIDES=env["WINEDLLOVERRIDES"] + ";winemenubuilder.exe=d")

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.env)
        subprocess.run(["wineserver", "-w"], env=cls.env)
        cls.session.__exit__(None, None, None)

    def wine(self, *command):
        return subprocess.run(["wine", *command], env=self.env, capture_output=True, timeout=120)

    def settle(self):
        """Waits until every Wine process has ended, so that files and the registry are written."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120)

    def test_the_installer_says_what_it_is_as_the_program_does(self):
        self.assertEqual({key: version_string(self.installer, key) for key in
                          ("ProductName", "CompanyName", "ProductVersion", "FileDescription")},
                         {"ProductName": "Quorian Downloader", "CompanyName": "Tarnovi", "ProductVersion": self.version,
                          "FileDescription": f"Quorian Downloader {self.version} Setup"})
        shared = ("ProductName", "CompanyName", "ProductVersion", "LegalCopyright")
        self.assertEqual({key: version_string(self.installer, key) for key in shared},
                         {key: version_string(LAUNCHER, key) for key in shared})

    def test_the_installer_window_carries_the_products_own_branding(self):
        self.settle()
        installer = subprocess.Popen(["wine", self.installer], env=self.env)
        self.addCleanup(installer.kill)
        with self.driven() as driver:
            dialogs = wait_for(lambda: driver("dialog", 0, SETUP_TITLE), timeout=60)
            self.assertTrue(dialogs, "no installer window")
            texts = dialogs[0]["texts"]
            driver("dialog", IDCANCEL, SETUP_TITLE)
        installer.wait(timeout=60)
        self.assertIn(f"Tarnovi Quorian Downloader {self.version}", texts)
        self.assertFalse([text for text in texts if "Nullsoft" in text], texts)

    def install(self, *options):
        """Installs silently and returns the uninstall entry."""
        self.settle()
        self.assertEqual(self.wine(self.installer, "/S", *options).returncode, 0)
        self.settle()
        entry = registry_values(self.env, UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no uninstall entry")
        return entry

    @contextlib.contextmanager
    def driven(self):
        """A driver that starts nothing: for the dialogs of other programs and command lines."""
        driver = Driver(self.env)
        try:
            yield driver
        finally:
            driver.close()

    def run_command_line(self, command_line):
        """Runs the command line as it stands, as a deployment tool runs an entry's: its exit code."""
        with self.driven() as driver:
            return driver("run", 120000, command_line)["exit"]

    def uninstall(self):
        """Uninstalls through the entry's own quiet command line, and waits until what it started
        has ended too."""
        code = self.run_command_line(registry_values(self.env, UNINSTALL_KEY)["QuietUninstallString"])
        self.settle()
        return code

    def test_installs_silently_for_the_user_runs_and_uninstalls_without_a_trace(self):
        self.settle()
        before = profile_files()
        entry = self.install()
        self.assertEqual(entry["DisplayName"], "Quorian Downloader")
        folder = entry["InstallLocation"]
        self.assertRegex(folder, r"^C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Quorian Downloader$")
        program = folder + r"\QuorianDownloader.exe"
        self.assertEqual(entry["DisplayIcon"], program + ",0")
        # In place, so that the uninstaller's own exit code reaches whoever runs the entry.
        self.assertEqual(entry["UninstallString"], f'"{folder}\\Uninstall.exe" _?={folder}')
        self.assertEqual(entry["QuietUninstallString"], f'"{folder}\\Uninstall.exe" /S _?={folder}')

        links = glob.glob(os.path.join(PREFIX, "drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
                                       "Quorian Downloader.lnk"))
        self.assertEqual(len(links), 1, "no Start menu shortcut")
        target, icon = shortcut(links[0])
        self.assertEqual(target, program)
        self.assertEqual(icon, (program, 0))

        self.starts_and_hands_off_a_key(target)

        self.assertEqual(self.uninstall(), 0)
        self.assertIsNone(registry_values(self.env, UNINSTALL_KEY))
        self.assertFalse(os.path.exists(self.host_path(folder)), "the install folder is left")
        # A copy of the uninstaller in the temporary folder removes its file; it goes at the next restart.
        self.wine("wineboot", "--restart")
        self.settle()
        self.assertEqual(profile_files(), before)
        for hive in ("user.reg", "system.reg"):
            with open(os.path.join(PREFIX, hive), encoding="utf-8", errors="replace") as registry:
                self.assertNotIn("Quorian", registry.read(), hive)

    def test_the_entry_carries_what_settings_shows(self):
        entry = self.install()
        folder = self.host_path(entry["InstallLocation"])
        installed = [os.path.join(folder, name) for name in os.listdir(folder)]
        self.assertEqual(sorted(map(os.path.basename, installed)), ["QuorianDownloader.exe", "Uninstall.exe",
                                                                    "read-me.txt"])
        kib = sum(map(os.path.getsize, installed)) / 1024
        self.assertLessEqual(abs(int(entry["EstimatedSize"], 16) - kib), len(installed), "KiB, each rounded")
        self.assertEqual((entry["URLInfoAbout"], entry["HelpLink"]), (HOMEPAGE_URL, HELP_URL))
        days = {time.strftime("%Y%m%d", time.localtime(time.time() - lag)) for lag in (0, 86400)}
        self.assertIn(entry["InstallDate"], days)
        self.assertEqual((entry["DisplayVersion"], entry["Publisher"]), (self.version, "Tarnovi"))
        self.assertEqual(self.uninstall(), 0)

    def test_over_the_running_program_nothing_changes_and_each_says_so(self):
        # Without blanks: Wine quotes an argument with blanks, and NSIS reads /D= unquoted.
        made = r"C:\MadeForQuorian"
        folder = made + r"\Quorian"
        entry = self.install(f"/D={folder}")
        self.assertEqual(entry["InstallLocation"], folder)
        installed = self.files_in(made)

        with self.running(folder + r"\QuorianDownloader.exe") as driver:
            self.assertEqual(self.wine(self.installer, "/S").returncode, 2, "silent install")
            self.assertEqual(self.run_command_line(entry["QuietUninstallString"]), 2, "quiet uninstall")

            shown = (("install", ["wine", self.installer], SETUP_TITLE),
                     ("uninstall", ["wine", *arguments(entry["UninstallString"])], "Quorian Downloader Uninstall"))
            for action, command, title in shown:
                with self.subTest(f"{action}, not silent"):
                    started = subprocess.Popen(command, env=self.env)
                    self.addCleanup(started.kill)
                    told = wait_for(lambda: driver("dialog", IDOK, title), timeout=60)
                    self.assertTrue(told, "no message")
                    self.assertIn(RUNNING.format(action), told[0]["texts"])
                    self.assertEqual(started.wait(timeout=60), 2)

            self.assertEqual(self.files_in(made), installed)
            self.assertEqual(registry_values(self.env, UNINSTALL_KEY), entry)
            self.assertTrue(driver("state")["form"]["visible"])

        self.assertEqual(self.uninstall(), 0)
        self.assertIsNone(registry_values(self.env, UNINSTALL_KEY))
        self.assertFalse(os.path.exists(self.host_path(made)), "the folders made for /D= are left")

    def test_uninstalling_leaves_the_folders_that_were_there_before(self):
        cases = {"the parent folder": (r"C:\ToolsOfTheUser", r"C:\ToolsOfTheUser\Quorian"),
                 "the install folder itself": (r"C:\ToolsOfTheUser", r"C:\ToolsOfTheUser")}
        for case, (existing, folder) in cases.items():
            with self.subTest(case):
                os.makedirs(self.host_path(existing))
                self.addCleanup(shutil.rmtree, self.host_path(existing), True)
                self.install(f"/D={folder}")
                self.assertEqual(self.uninstall(), 0)
                self.assertEqual(self.files_in(existing), [])
                self.assertTrue(os.path.isdir(self.host_path(existing)), f"{existing} went")
                os.rmdir(self.host_path(existing))

    def host_path(self, path):
        return os.path.join(PREFIX, "drive_c", path[len("C:\\"):].replace("\\", "/"))

    def files_in(self, folder):
        """The files under a folder, each with its size and time: what a change would change."""
        root = self.host_path(folder)
        return sorted((os.path.relpath(path, root), os.stat(path).st_size, os.stat(path).st_mtime_ns)
                      for path in (os.path.join(at, name) for at, _, names in os.walk(root) for name in names))

    @contextlib.contextmanager
    def running(self, program):
        """The installed program started and focused; closed again, exit code 0, at the end."""
        driver = Driver(self.env, program)
        try:
            driver("start", 1)
            self.assertTrue(wait_for(lambda: (driver("state")["input"].get("focus") == "field")), driver("state"))
            yield driver
            driver("post", "form", f"{WM_CLOSE:x}", "0")
            self.assertEqual(driver("exit", 10000)["exit"], 0)
        finally:
            driver.close()

    def starts_and_hands_off_a_key(self, program):
        shutil.rmtree(LAUNCHES, ignore_errors=True)
        with self.running(program) as driver:
            driver("type", "INSTALLED-KEY")
            driver("key", VK_RETURN)
            self.assertTrue(wait_for(lambda: launch_command_lines(), timeout=10))
            self.assertRegex(launch_command_lines()[0], r'" "https://[^"]*\?key=INSTALLED-KEY"$')


if __name__ == "__main__":
    unittest.main()
