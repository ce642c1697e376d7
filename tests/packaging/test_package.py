"""The .deb as a desktop meets it: validated metadata, a clean lintian report, exactly the files
that belong to it, and a menu entry that starts a window the desktop can match to it."""

import os
import shutil
import subprocess
import tempfile
import unittest

from package import APP_ID, NAME, LaunchedFromEntry, deb, flagged, run
from x11 import StandInBrowser
from layout import BASE_ADDRESS, PROMPT
from xsession import XSession

ELF_X86_64, ELF_AARCH64 = 62, 183

INSTALLED = {
    "usr/bin/quorian-downloader",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    "usr/share/man/man1/quorian-downloader.1.gz",
    "usr/share/doc/quorian-downloader/copyright",
    "usr/share/doc/quorian-downloader/changelog.gz",
    *(f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png" for size in (16, 32, 48, 64, 128, 256)),
}


def elf_machine(program):
    with open(program, "rb") as elf:
        return int.from_bytes(elf.read(20)[18:20], "little")


def start_files_carry_cet():
    """Whether a program linked here can carry x86's control-flow marks: the linker keeps them
    only when every object, the C start files among them, has them."""
    with tempfile.TemporaryDirectory() as folder:
        probe = os.path.join(folder, "probe")
        built = subprocess.run([os.environ.get("CXX", "c++"), "-fcf-protection", "-x", "c++", "-", "-o", probe],
                               input="int main() { return 0; }\n", capture_output=True, text=True)
        if built.returncode != 0:
            raise AssertionError(f"cannot build a probe program: {built.stderr.strip()}")
        return "x86 feature: IBT, SHSTK" in run("readelf", "-n", probe).stdout


def hardening_not_had(program):
    """hardening-check's options for the marks this program cannot have: branch protection is
    arm64's (only newer hardening-checks ask for it), control-flow protection x86's."""
    machine = elf_machine(program)
    options = []
    if machine != ELF_AARCH64 and "--nobranchprotection" in run("hardening-check", "--help").stdout:
        options.append("--nobranchprotection")
    if machine != ELF_X86_64 or not start_files_carry_cet():
        options.append("--nocfprotection")
    return options


class Unpacked(unittest.TestCase):
    """The package unpacked into a throwaway root."""

    @classmethod
    def setUpClass(cls):
        cls.deb = deb()
        cls.root = tempfile.mkdtemp(prefix="unpacked-deb-")
        run("dpkg-deb", "-x", cls.deb, cls.root, check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_holds_exactly_the_program_and_its_desktop_files(self):
        files = {os.path.relpath(os.path.join(folder, name), self.root)
                 for folder, _, names in os.walk(self.root) for name in names}
        self.assertEqual(files, INSTALLED)

    def test_the_program_is_stripped(self):
        self.assertIn(", stripped", run("file", "-b", self.path("usr/bin/quorian-downloader")).stdout)

    def test_desktop_entry_and_metainfo_validate_without_errors_or_warnings(self):
        entry = run("desktop-file-validate", self.path(f"usr/share/applications/{APP_ID}.desktop"))
        self.assertEqual((entry.returncode, entry.stdout + entry.stderr), (0, ""))
        metainfo = run("appstreamcli", "validate", "--no-net", "--pedantic",
                       self.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(metainfo.returncode, 0, metainfo.stdout)
        self.assertEqual(flagged(metainfo.stdout, "E", "W"), [], metainfo.stdout)

    def test_depends_on_its_libraries_fonts_and_browser_hand_off(self):
        fields = run("dpkg-deb", "-f", self.deb, "Package", "Depends", "Recommends", check=True).stdout
        self.assertIn(f"Package: {NAME}\n", fields)
        for needed in ("libqt6widgets6", "libc6", r"fonts-liberation2 \| fonts-liberation", "fonts-dejavu-core",
                       "xdg-utils"):
            self.assertRegex(fields, rf"Depends: .*\b{needed}\b")
        self.assertIn("Recommends: qt6-wayland", fields)

    def test_lintian_reports_no_error_warning_or_missing_hardening(self):
        report = run("lintian", "--pedantic", "--display-info", self.deb, timeout=300)
        self.assertEqual(flagged(report.stdout, "E", "W"), [], report.stdout)
        self.assertNotIn("hardening-", report.stdout)

    def test_the_program_is_built_with_debians_hardening(self):
        program = self.path("usr/bin/quorian-downloader")
        check = run("hardening-check", *hardening_not_had(program), program)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)


class StartedFromItsMenuEntry(unittest.TestCase):
    """The unpacked program, started by its desktop entry with the throwaway root on the paths."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="unpacked-deb-")
        run("dpkg-deb", "-x", deb(), cls.root, check=True)
        cls.session = XSession()
        cls.browser = StandInBrowser()
        env = cls.browser.environment(cls.session.__enter__())
        share = os.path.join(cls.root, "usr", "share")
        cls.env = dict(env, PATH=os.path.join(cls.root, "usr", "bin") + os.pathsep + env["PATH"],
                       XDG_DATA_DIRS=os.pathsep.join((share, "/usr/local/share", "/usr/share")),
                       DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)
        cls.browser.remove()
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_shows_its_window_under_the_id_and_hands_off_the_key(self):
        launched = LaunchedFromEntry(os.path.join(self.root, "usr/share/applications", f"{APP_ID}.desktop"),
                                     os.path.join(self.root, "usr/bin/quorian-downloader"), self.env)
        self.addCleanup(launched.close)
        self.assertTrue(launched.window, "the launcher window did not appear")
        self.assertEqual(launched.window_class(), [NAME, APP_ID])
        launched.press_enter()
        self.assertEqual(self.browser.wait_for_calls(1), [[BASE_ADDRESS + PROMPT]])


if __name__ == "__main__":
    unittest.main()
