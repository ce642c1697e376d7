"""A Windows build given a certificate signs the program it ships, the installer and the
uninstaller that the installer writes; each signature verifies against the certificate, and the
signed program runs under Wine. The certificate is a throwaway self-signed one; no timestamp server is asked."""

import glob
import os
import secrets
import shutil
import subprocess
import unittest
import zipfile

from desktop import SHOWN_TITLE, wait_for
from wine import PREFIX, wine_environment
from xsession import XSession

SOURCE_DIR = os.environ.get("SOURCE_DIR", "")
WORK_DIR = os.environ.get("WORK_DIR", "")


def run(*command, env=None, cwd=None):
    done = subprocess.run(command, capture_output=True, text=True, env=env, cwd=cwd, timeout=900)
    if done.returncode != 0:
        raise AssertionError(f"{command[0]} failed:\n{done.stdout}{done.stderr}")
    return done.stdout + done.stderr


class SignedBuild(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if not (SOURCE_DIR and WORK_DIR and os.path.isdir(PREFIX)):
            raise RuntimeError("run through ctest in the windows build: SOURCE_DIR, WORK_DIR or the prefix is missing")
        shutil.rmtree(WORK_DIR, ignore_errors=True)
        os.makedirs(WORK_DIR)
        cls.password = secrets.token_urlsafe(18)
        cls.env = dict(os.environ, SIGN_PASSWORD=cls.password)
        cls.certificate = os.path.join(WORK_DIR, "signer.pem")
        key, pkcs12 = os.path.join(WORK_DIR, "signer.key"), os.path.join(WORK_DIR, "signer.p12")
        run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Throwaway test signer",
            "-addext", "keyUsage=critical,digitalSignature", "-addext", "extendedKeyUsage=codeSigning",
            "-keyout", key, "-out", cls.certificate)
        run("openssl", "pkcs12", "-export", "-inkey", key, "-in", cls.certificate, "-out", pkcs12,
            "-passout", "env:SIGN_PASSWORD", env=cls.env)
        os.remove(key)

        build = os.path.join(WORK_DIR, "build")
        cls.output = run("cmake", "--preset", "windows", "-B", build, "-DBUILD_TESTING=OFF", f"-DSIGN_PKCS12={pkcs12}",
                         cwd=SOURCE_DIR, env=cls.env)
        cls.output += run("cmake", "--build", build, env=cls.env)
        cls.output += run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B",
                          os.path.join(WORK_DIR, "packages"), env=cls.env)
        cls.build = build
        cls.installer = glob.glob(os.path.join(WORK_DIR, "packages", "*.exe"))[0]
        with zipfile.ZipFile(glob.glob(os.path.join(WORK_DIR, "packages", "*.zip"))[0]) as archive:
            name = next(name for name in archive.namelist() if name.endswith(".exe"))
            cls.program = archive.extract(name, os.path.join(WORK_DIR, "unzipped"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(WORK_DIR, ignore_errors=True)

    def verify(self, path):
        return run("osslsigncode", "verify", "-CAfile", self.certificate, "-in", path)

    def test_the_zipped_program_and_the_installer_verify(self):
        for path in (self.program, self.installer):
            with self.subTest(os.path.basename(path)):
                self.assertIn("Signature verification: ok", self.verify(path))
                self.assertIn("Message digest algorithm  : SHA256", self.verify(path))

    def test_installs_a_signed_program_and_uninstaller_and_the_program_runs(self):
        folder = r"C:\SignedQuorian"
        installed = os.path.join(PREFIX, "drive_c", "SignedQuorian")
        with XSession() as session:
            env = wine_environment(session)
            run("wine", self.installer, "/S", f"/D={folder}", env=env)
            run("wineserver", "-w", env=env)
            try:
                for name in ("QuorianDownloader.exe", "Uninstall.exe"):
                    with self.subTest(name):
                        self.assertIn("Signature verification: ok", self.verify(os.path.join(installed, name)))
                program = subprocess.Popen(["wine", folder + r"\QuorianDownloader.exe"], env=env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                self.assertTrue(wait_for(lambda: subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$"], env=env,
                    capture_output=True, text=True).stdout.strip(), timeout=60), "the signed program shows no window")
            finally:
                subprocess.run(["wineserver", "-k"], env=env)
                subprocess.run(["wineserver", "-w"], env=env)
                run("wine", folder + r"\Uninstall.exe", "/S", env=env)
                run("wineserver", "-w", env=env)

    def test_the_password_is_neither_printed_nor_stored(self):
        self.assertNotIn(self.password, self.output)
        stored = subprocess.run(["grep", "-rlF", "--", self.password, self.build], capture_output=True, text=True)
        self.assertEqual(stored.stdout, "")


if __name__ == "__main__":
    unittest.main()
