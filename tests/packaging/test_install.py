"""The .deb installed for real with apt, started by its installed menu entry, and purged again,
leaving nothing behind of what its install brought. Needs root: CI runs it on a throwaway machine,
where other work may install packages meanwhile; only what this install changed is judged."""

import os
import re
import unittest

from package import APP_ID, NAME, LaunchedFromEntry, deb, run
from xsession import XSession

APT = ("apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300")
ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def states(packages):
    """Each package's state as dpkg keeps it ("ii " installed, ...); None for one it does not know."""
    listed = run("dpkg-query", "-W", "-f", "${Package} ${db:Status-Abbrev}\n", *sorted(packages)).stdout
    known = dict(line.split(" ", 1) for line in listed.splitlines())
    return {package: known.get(package) for package in packages}


def named(apt_output, *actions):
    """The packages that apt's output names after one of these actions at a line's start, without
    their architectures."""
    pattern = rf"^(?:{'|'.join(actions)}) (\S+)"
    return {name.split(":")[0] for name in re.findall(pattern, apt_output, re.MULTILINE)}


def set_up_by(apt_output):
    """What an apt run unpacked or configured, as its own output names it: what that run changed,
    whatever else the machine installs meanwhile."""
    return named(apt_output, "Unpacking", "Setting up")


class InstalledWithApt(unittest.TestCase):

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package for real needs root; CI runs this test as root")
        if run("dpkg-query", "-W", NAME).returncode == 0:
            self.skipTest(f"{NAME} is already installed on this machine; it is left as it is")

    def test_installs_starts_from_its_entry_and_purges_without_a_trace(self):
        # Recommends left out: the test needs no Wayland and must not fetch anything.
        simulated = run(*APT, "install", "-s", "--no-install-recommends", os.path.abspath(deb()), env=ENV)
        before = states(named(simulated.stdout, "Inst") | {NAME})
        install = run(*APT, "install", "--no-install-recommends", os.path.abspath(deb()), env=ENV, timeout=600)
        brought = {package for package, state in before.items() if state is None} & (set_up_by(install.stdout) | {NAME})
        self.addCleanup(run, *APT, "purge", *brought, env=ENV, timeout=600)
        self.assertEqual(install.returncode, 0, install.stdout + install.stderr)
        self.assertIn(NAME, set_up_by(install.stdout))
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

        # The package and what its install brought in go; what was there before stays as it was.
        purge = run(*APT, "purge", *brought, env=ENV, timeout=600)
        self.assertEqual(purge.returncode, 0, purge.stdout + purge.stderr)
        self.assertEqual([path for path in files if os.path.lexists(path)], [])
        # Judged on what this install meant to set up and did: a package that another apt run on
        # the machine set up or left half-configured meanwhile is that run's.
        ours = set_up_by(install.stdout) & set(before)
        self.assertEqual(states(ours), {package: before[package] for package in ours})


if __name__ == "__main__":
    unittest.main()
