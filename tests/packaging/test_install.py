"""The .deb installed for real with apt, started by its installed menu entry, and purged again,
leaving nothing behind. Needs root: CI runs it on a throwaway machine."""

import os
import unittest

from package import APP_ID, NAME, LaunchedFromEntry, deb, run
from xsession import XSession

APT = ("apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300")
ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def installed_packages():
    return set(run("dpkg-query", "-W", "-f", "${db:Status-Abbrev} ${Package}\n").stdout.splitlines())


class InstalledWithApt(unittest.TestCase):

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package for real needs root; CI runs this test as root")
        if run("dpkg-query", "-W", NAME).returncode == 0:
            self.skipTest(f"{NAME} is already installed on this machine; it is left as it is")

    def test_installs_starts_from_its_entry_and_purges_without_a_trace(self):
        before = installed_packages()
        # Recommends left out: the test needs no Wayland and must not fetch anything.
        install = run(*APT, "install", "--no-install-recommends", os.path.abspath(deb()), env=ENV, timeout=600)
        self.addCleanup(run, *APT, "purge", NAME, env=ENV, timeout=600)
        self.assertEqual(install.returncode, 0, install.stdout + install.stderr)
        files = [path for path in run("dpkg-query", "-L", NAME, check=True).stdout.splitlines() if os.path.isfile(path)]
        self.assertIn(f"/usr/share/applications/{APP_ID}.desktop", files)

        with XSession() as env:
            launched = LaunchedFromEntry(f"/usr/share/applications/{APP_ID}.desktop", f"/usr/bin/{NAME}",
                                         dict(env, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"))
            try:
                self.assertTrue(launched.window, "the launcher window did not appear")
                self.assertEqual(launched.window_class(), [NAME, APP_ID])
            finally:
                launched.close()

        purge = run(*APT, "purge", NAME, env=ENV, timeout=600)
        self.assertEqual(purge.returncode, 0, purge.stdout + purge.stderr)
        self.assertEqual([path for path in files if os.path.lexists(path)], [])
        self.assertEqual(installed_packages(), before)


if __name__ == "__main__":
    unittest.main()
