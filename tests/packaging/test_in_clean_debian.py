"""scripts/in-clean-debian: a command of the repo runs in a fresh clone of its last commit, with the
shared folder beside it, on a clean Debian of the release asked for; what it made comes back, and
its exit code is the command's. Needs root, for the chroot."""

import os
import shutil
import subprocess
import unittest

import package  # noqa: F401 (the search path of the shared machinery)
from clean_system import why_no_chroot

SOURCE_DIR = os.environ.get("SOURCE_DIR", "")
BROUGHT = os.environ.get("BROUGHT", "")  # relative to the source folder
# What the command sees of where it runs, written into the folder that is brought back.
LOOK_AROUND = ('. /etc/os-release && mkdir -p "$0" && printf "%s\\n" "$VERSION_ID" "$(git rev-parse HEAD)" '
               '"$(git status --porcelain)" "$CLEAN_DEBIAN" "$(unshare --mount --propagation private echo own mounts)" '
               '"$(ls ../shared)" > "$0/seen"')


def in_clean_debian(*arguments):
    return subprocess.run([os.path.join(SOURCE_DIR, "scripts", "in-clean-debian"), *arguments],
                          capture_output=True, text=True, timeout=1200)


class InCleanDebian(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (SOURCE_DIR and BROUGHT):
            raise AssertionError("run through ctest: SOURCE_DIR or BROUGHT is missing")
        reason = why_no_chroot()
        if reason:
            raise unittest.SkipTest(f"{reason}; CI runs this test as root")

    def test_runs_in_a_clone_of_the_last_commit_and_brings_back_what_it_made(self):
        shutil.rmtree(os.path.join(SOURCE_DIR, BROUGHT), ignore_errors=True)
        done = in_clean_debian("--bring", BROUGHT, "12", "sh", "-c", LOOK_AROUND, BROUGHT)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(SOURCE_DIR, BROUGHT, "seen"), encoding="utf-8") as seen:
            version, commit, changes, told, mounts, shared = seen.read().split("\n", 5)
        head = subprocess.run(["git", "-C", SOURCE_DIR, "rev-parse", "HEAD"], capture_output=True, text=True)
        shared_here = os.path.join(os.path.dirname(SOURCE_DIR), "shared")
        # Its own mounts: what a clean system made in there in turn needs.
        self.assertEqual((version, commit, changes, told, mounts), ("12", head.stdout.strip(), "", "12", "own mounts"))
        if os.path.isdir(shared_here):
            self.assertEqual(shared.split(), sorted(os.listdir(shared_here)))

    def test_the_exit_code_is_the_commands_and_nothing_comes_back_from_a_failure(self):
        failed = BROUGHT + "-failed"
        shutil.rmtree(os.path.join(SOURCE_DIR, failed), ignore_errors=True)
        done = in_clean_debian("--bring", failed, "13", "sh", "-c",
                               '. /etc/os-release && mkdir -p "$0" && exit $((VERSION_ID - 10))', failed)
        self.assertEqual(done.returncode, 3, done.stderr)
        self.assertFalse(os.path.exists(os.path.join(SOURCE_DIR, failed)))


if __name__ == "__main__":
    unittest.main()
