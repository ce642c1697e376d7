"""A second build of the same commit, from a copy of the source in another folder, gives the
same packages, the same portable download and the same program, byte for byte."""

import filecmp
import os
import shutil
import subprocess
import unittest

SOURCE_DIR = os.environ.get("SOURCE_DIR", "")
BUILD_DIR = os.environ.get("BUILD_DIR", "")
PRESET = os.environ.get("PRESET", "")
WORK_DIR = os.environ.get("WORK_DIR", "")
# Where the program ships as the build made it (the Windows one), its path in the build.
SHIPPED_PROGRAM = os.environ.get("SHIPPED_PROGRAM", "")
# The maker of the portable download, where the build has one (Linux).
PORTABLE_MAKER = os.environ.get("PORTABLE_MAKER", "")


def run(*command, **options):
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed:\n{done.stdout}{done.stderr}")
    return done.stdout


def copy_source(destination):
    """The checkout as git sees it, edits included, without anything git ignores (the builds)."""
    listed = run("git", "-C", SOURCE_DIR, "ls-files", "-z", "--cached", "--others", "--exclude-standard")
    for relative in filter(None, listed.split("\0")):
        source = os.path.join(SOURCE_DIR, relative)
        if os.path.isfile(source):
            target = os.path.join(destination, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(source, target)


def pack(build, destination, env):
    run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", destination, env=env)
    if PORTABLE_MAKER:
        run("python3", PORTABLE_MAKER, build, destination, env=env)
    return sorted(name for name in os.listdir(destination) if os.path.isfile(os.path.join(destination, name)))


class BuiltTwice(unittest.TestCase):

    def setUp(self):
        if not all((SOURCE_DIR, BUILD_DIR, PRESET, WORK_DIR)):
            self.fail("run through ctest: SOURCE_DIR, BUILD_DIR, PRESET or WORK_DIR is missing")
        shutil.rmtree(WORK_DIR, ignore_errors=True)
        # Another depth and other names than the first build's folders.
        self.source = os.path.join(WORK_DIR, "copy", "of", "the", "source")
        self.build = os.path.join(WORK_DIR, "other-build")
        self.addCleanup(shutil.rmtree, WORK_DIR, ignore_errors=True)

    def test_gives_the_same_bytes(self):
        copy_source(self.source)
        # Both builds take their dates from the first build's setting, the commit it was made from.
        env = dict(os.environ, SOURCE_DATE_EPOCH=os.environ["SOURCE_DATE_EPOCH"])
        settings = [f"-D{name}={os.environ[name]}" for name in ("SHOP_HOST", "APP_ID")]
        run("cmake", "--preset", PRESET, "-B", self.build, "-DBUILD_TESTING=OFF", *settings, cwd=self.source, env=env)
        run("cmake", "--build", self.build, env=env)

        first, second = (os.path.join(WORK_DIR, name) for name in ("first-packages", "second-packages"))
        packages = pack(BUILD_DIR, first, env)
        self.assertEqual(pack(self.build, second, env), packages)
        self.assertTrue(packages, "cpack made no package")
        pairs = [(os.path.join(first, name), os.path.join(second, name)) for name in packages]
        if SHIPPED_PROGRAM:
            pairs.append((os.path.join(BUILD_DIR, SHIPPED_PROGRAM), os.path.join(self.build, SHIPPED_PROGRAM)))
        differing = [os.path.basename(a) for a, b in pairs if not filecmp.cmp(a, b, shallow=False)]
        self.assertEqual(differing, [], "diffoscope shows how they differ")
        for path, _ in pairs:
            print(run("sha256sum", path).strip())


if __name__ == "__main__":
    unittest.main()
