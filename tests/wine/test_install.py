"""The zip and the installer as a Windows user meets them, under Wine in the throwaway prefix: the
installer runs silently for the user alone, leaves a Start menu shortcut and an uninstall entry,
the program starts from the shortcut's target and reaches the browser, and the silent
uninstaller takes everything away again."""

import contextlib
import filecmp
import glob
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile

from wine import LAUNCHER, LAUNCHES, PREFIX, WM_CLOSE, Driver, launch_command_lines, wait_for, wine_environment
from xsession import XSession

PACKAGE_DIR = os.environ.get("PACKAGE_DIR", "")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuorianDownloader"
VK_RETURN = 13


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

    def test_the_installer_says_what_it_is(self):
        version = os.path.basename(self.installer).split("-")[2]
        self.assertEqual({key: version_string(self.installer, key) for key in
                          ("ProductName", "CompanyName", "ProductVersion", "FileDescription")},
                         {"ProductName": "Quorian Downloader", "CompanyName": "Tarnovi", "ProductVersion": version,
                          "FileDescription": f"Quorian Downloader {version} Setup"})

    def install(self, *options):
        """Installs silently and returns the uninstall entry."""
        self.settle()
        self.assertEqual(self.wine(self.installer, "/S", *options).returncode, 0)
        self.settle()
        entry = registry_values(self.env, UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no uninstall entry")
        return entry

    def uninstall(self, folder):
        done = self.wine(f"{folder}\\Uninstall.exe", "/S")
        self.settle()
        return done.returncode

    def test_installs_silently_for_the_user_runs_and_uninstalls_without_a_trace(self):
        self.settle()
        before = profile_files()
        entry = self.install()
        self.assertEqual(entry["DisplayName"], "Quorian Downloader")
        folder = entry["InstallLocation"]
        self.assertRegex(folder, r"^C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Quorian Downloader$")
        program = folder + r"\QuorianDownloader.exe"
        self.assertEqual(entry["DisplayIcon"], program + ",0")
        self.assertEqual(entry["QuietUninstallString"], f'"{folder}\\Uninstall.exe" /S')

        links = glob.glob(os.path.join(PREFIX, "drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
                                       "Quorian Downloader.lnk"))
        self.assertEqual(len(links), 1, "no Start menu shortcut")
        target, icon = shortcut(links[0])
        self.assertEqual(target, program)
        self.assertEqual(icon, (program, 0))

        self.starts_and_hands_off_a_key(target)

        self.assertEqual(self.uninstall(folder), 0)
        self.assertIsNone(registry_values(self.env, UNINSTALL_KEY))
        # The uninstaller runs from a copy in the temporary folder, which goes at the next restart.
        self.wine("wineboot", "--restart")
        self.settle()
        self.assertEqual(profile_files(), before)
        for hive in ("user.reg", "system.reg"):
            with open(os.path.join(PREFIX, hive), encoding="utf-8", errors="replace") as registry:
                self.assertNotIn("Quorian", registry.read(), hive)

    def test_refuses_to_uninstall_the_running_program_and_removes_the_folder_it_made(self):
        # Without blanks: Wine quotes an argument with blanks, and NSIS reads /D= and _?= unquoted.
        made = r"C:\MadeForQuorian"
        folder = made + r"\Quorian"
        self.assertEqual(self.install(f"/D={folder}")["InstallLocation"], folder)
        installed = self.files_in(made)

        with self.running(folder + r"\QuorianDownloader.exe") as driver:
            # Run in place, as a deployment tool that waits for it does (the entry's command line
            # runs a copy and returns at once), so that its exit code comes back.
            refused = self.wine(f"{folder}\\Uninstall.exe", "/S", f"_?={folder}")
            self.assertEqual(refused.returncode, 2)
            self.assertEqual(self.files_in(made), installed)
            self.assertIsNotNone(registry_values(self.env, UNINSTALL_KEY), "the entry went")
            self.assertTrue(driver("state")["form"]["visible"])

        self.assertEqual(self.uninstall(folder), 0)
        self.assertIsNone(registry_values(self.env, UNINSTALL_KEY))
        self.assertFalse(os.path.exists(self.host_path(made)), "the folder made for /D= is left")

    def host_path(self, path):
        return os.path.join(PREFIX, "drive_c", path[len("C:\\"):].replace("\\", "/"))

    def files_in(self, folder):
        root = self.host_path(folder)
        return sorted(os.path.relpath(os.path.join(at, name), root) for at, _, names in os.walk(root) for name in names)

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
