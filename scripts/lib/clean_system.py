"""Clean minimal Debian systems in chroots: made once with debootstrap from the package registry
this machine's apt uses and kept as a tarball, then unpacked afresh for each use. A system of
another architecture than this machine's is unpacked here and set up inside itself, its programs
run through the emulator that binfmt_misc names for them (scripts/arm64-run gives arm64 one).

What this machine cannot do is raised as Cannot, whose text says why in one line; each caller
words it as its own (a test skips, a script exits 77)."""

import fcntl
import os
import shutil
import subprocess
import tarfile

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "debian-releases")


class Cannot(Exception):
    """This machine cannot make or enter a clean system; the text says why."""


def releases():
    """The table of Debian releases: for each version ("12"), its fields by name."""
    rows, names = [], []
    with open(TABLE, encoding="utf-8") as table:
        for line in table:
            if line.startswith("# version "):
                names = line[1:].split()
            elif line.strip() and not line.startswith("#"):
                rows.append(dict(zip(names, line.split())))
    return {row["version"]: row for row in rows}


# The Debian releases a clean system can be made of, by version and suite name.
SUITES = {version: row["codename"] for version, row in releases().items()}


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def this_release():
    """This machine's Debian version ("12"), or None on another system."""
    fields = {}
    with open("/etc/os-release", encoding="utf-8") as release:
        for line in release:
            name, _, value = line.strip().partition("=")
            fields[name] = value.strip('"')
    return fields.get("VERSION_ID") if fields.get("ID") == "debian" else None


def why_no_chroot():
    """Why this machine cannot run commands in a clean system, or None when it can."""
    if os.geteuid() != 0:
        return "a chroot needs root"
    probe = run("unshare", "--mount", "--propagation", "private", "true")
    if probe.returncode != 0:
        return f"this machine cannot give a chroot its own mounts: {probe.stderr.strip()}"
    return None


def registry():
    """The address of the Debian archive that apt uses here."""
    targets = run("apt-get", "indextargets", "--format", "$(REPO_URI) $(LABEL)").stdout.split("\n")
    for line in targets:
        address, _, label = line.partition(" ")
        if label == "Debian":
            return address
    raise Cannot("apt here uses no Debian archive to make a clean system from")


def machine_architecture():
    return run("dpkg", "--print-architecture", check=True).stdout.strip()


def base_tarball(suite, architecture, cache):
    """The tarball of a fresh `debootstrap --variant=minbase` of the suite, made once into cache.
    Runs side by side share the cache: one makes the tarball while the others wait for it."""
    os.makedirs(cache, exist_ok=True)
    with open(os.path.join(cache, f"{suite}-{architecture}.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        tarball = os.path.join(cache, f"{suite}-{architecture}-minbase.tar")
        if not os.path.exists(tarball):
            make_tarball(suite, architecture, os.path.join(cache, f"{suite}-{architecture}-debootstrap"), tarball)
        return tarball


def make_tarball(suite, architecture, tree, tarball):
    remove_tree(tree)
    foreign = architecture != machine_architecture()
    # Another architecture's system is only unpacked here, as for a container: no device nodes.
    first = ["env", "container=lxc", "debootstrap", "--foreign"] if foreign else ["debootstrap"]
    made = run(*first, "--variant=minbase", f"--arch={architecture}", suite, tree, registry(), timeout=1200)
    if made.returncode == 0 and foreign:
        made = second_stage(tree, architecture)
    if made.returncode != 0:
        remove_tree(tree)
        last = (made.stdout + made.stderr).strip().splitlines()[-1:] or ["no output"]
        raise Cannot(f"debootstrap could not make {suite} for {architecture} from {registry()}: {last[0]}")
    with tarfile.open(tarball + ".part", "w") as archive:
        archive.add(tree, arcname=".")
    os.rename(tarball + ".part", tarball)
    remove_tree(tree)


def second_stage(tree, architecture):
    """Sets up an unpacked system of another architecture inside itself, seeing this machine's /dev."""
    if run("chroot", tree, "/bin/true").returncode != 0:
        remove_tree(tree)
        raise Cannot(f"{architecture} programs do not start here: run the tests through scripts/arm64-run")
    return run(*in_chroot(tree, "env", "container=lxc", "/debootstrap/debootstrap", "--second-stage"), timeout=1800)


def in_chroot(root, *command):
    """The command line that runs `command` in the chroot, with /proc, /dev and a /dev/shm of its
    own mounted in a mount namespace of its own, which ends with the command's last process."""
    return ["unshare", "--mount", "--propagation", "private", "sh", "-c",
            # The tree mounted on itself, so that inside, / is a mount as on a machine, and
            # a clean system can be made and entered there in turn.
            'mount --bind "$0" "$0" && mount --rbind /dev "$0/dev" && '
            'mount -t tmpfs -o mode=1777 shm "$0/dev/shm" && mount -t proc proc "$0/proc" && '
            'exec chroot "$0" "$@"', root, *command]


def remove_tree(tree):
    """Removes a chroot's tree, never through a file system still mounted in it."""
    for mounted in ("proc", "dev"):
        if subprocess.run(["mountpoint", "-q", os.path.join(tree, mounted)]).returncode == 0:
            raise RuntimeError(f"{tree}/{mounted} is still mounted; it is left in place")
    if os.path.lexists(tree):
        subprocess.run(["rm", "-rf", "--one-file-system", tree], check=True)


class CleanSystem:
    """A fresh copy of the suite's minimal system, in a folder named for its use. Commands run in it
    see /proc, /dev and a /dev/shm of their own through mounts of their own mount namespace, which
    end with the command's last process."""

    def __init__(self, suite, cache, architecture="amd64", use="root"):
        self.suite = suite
        self.root = os.path.join(cache, f"{suite}-{architecture}-{use}")
        remove_tree(self.root)
        with tarfile.open(base_tarball(suite, architecture, cache)) as archive:
            archive.extractall(self.root, numeric_owner=True)
        shutil.copy("/etc/resolv.conf", os.path.join(self.root, "etc/resolv.conf"))

    def command(self, *command, env=()):
        """The command line that runs `command` inside, with only the given environment."""
        return in_chroot(self.root, "env", "-i", "HOME=/root", "PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LANG=C.UTF-8",
                         *env, *command)

    def run(self, *command, timeout=600):
        return run(*self.command(*command), timeout=timeout)

    def apt_install(self, *packages):
        """apt-get install without recommends, as a user of the package does."""
        return self.run("env", "DEBIAN_FRONTEND=noninteractive", "sh", "-c",
                        'apt-get update -q && apt-get install -y -q --no-install-recommends "$@"', "apt", *packages)

    def path(self, inside):
        return os.path.join(self.root, inside.lstrip("/"))

    def write(self, inside, text, mode=0o644):
        path = self.path(inside)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(text)
        os.chmod(path, mode)

    def remove(self):
        remove_tree(self.root)
