#!/usr/bin/python3
"""Makes the portable download of a Linux build: one folder named for the program, its version and
architecture, packed as a reproducible .tar.xz, that runs from wherever it is unpacked.

  portable.py BUILD_DIR OUTPUT_DIR

The folder holds the program as the build installs it, the Qt libraries and plugins it loads with
every library they need that a Linux desktop may lack or hold in another version, the fonts it
draws the field with, a start command, a read-me and the licence texts of all it brings. What it
takes from the system instead is decided per Debian source package (SYSTEM), each library
traced to its package by dpkg, so that no list of files needs keeping by hand."""

import fnmatch
import json
import lzma
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# The libraries every Linux desktop has and that must be its own: by the Debian source package
# they come from, and of that the binary packages. What they need in turn is the system's
# business, so the walk stops at them.
SYSTEM = [
    # The C library and the C++ runtime: one copy per process, shared with every system library
    # loaded beside ours; their age is the floor the archive states.
    ("glibc", "*", "the C library"),
    ("gcc-*", "libstdc++6 libgcc-s1", "the C++ runtime"),
    # They speak the protocol of the system's own X server; every X desktop has them. (The
    # xcb-util helpers and xkbcommon are not among them: many systems lack one or the other; nor
    # is the XInput extension's library, which hardly anything but Qt asks for, and the Qt of
    # Debian 12 had built in.)
    ("libx11", "*", "X client library"),
    ("libxcb", "* !libxcb-xinput0", "X client library, with its protocol extensions"),
    ("libxau libxdmcp libxext libxrender libxcursor libxfixes", "*", "X client library"),
    ("libsm libice", "*", "X session management"),
    # They read the system's font configuration and render as its other programs do.
    ("fontconfig", "*", "the system's font configuration"),
    ("freetype", "*", "font rendering, as the system's configuration sets it"),
    # They must match the machine's graphics drivers and the compositor.
    ("libglvnd mesa", "*", "GL, matching the system's graphics drivers"),
    ("wayland", "*", "the compositor's protocol, on Wayland desktops"),
    # The desktop session's plumbing: on every desktop, with long-stable interfaces; bundled they
    # would bring systemd's and libffi's libraries along.
    ("glib2.0", "*", "the desktop's main loop library"),
    ("dbus", "*", "the desktop session's message bus"),
    ("zlib", "*", "compression, in every system"),
]


def system_reason(source, package):
    """Why a library of this source and binary package is the system's, or None: it is brought.
    A binary package pattern that starts with ! takes those it matches out again."""
    name = package.split(":")[0]
    for sources, packages, reason in SYSTEM:
        patterns = packages.split()
        if any(fnmatch.fnmatch(source, s) for s in sources.split()) and \
           any(fnmatch.fnmatch(name, p) for p in patterns if not p.startswith("!")) and \
           not any(fnmatch.fnmatch(name, p[1:]) for p in patterns if p.startswith("!")):
            return reason
    return None


# The plugins the program loads: the X11 platform and what it needs, native Wayland beside it,
# and the input methods (compose keys, IBus).
PLUGINS = [
    "platforms/libqxcb.so",
    "xcbglintegrations/libqxcb-glx-integration.so",
    "xcbglintegrations/libqxcb-egl-integration.so",
    "platforms/libqwayland-generic.so",
    "platforms/libqwayland-egl.so",
    "wayland-shell-integration/libxdg-shell.so",
    "wayland-decoration-client/libbradient.so",
    "wayland-graphics-integration-client/libqt-plugin-wayland-egl.so",
    "platforminputcontexts/libcomposeplatforminputcontextplugin.so",
    "platforminputcontexts/libibusplatforminputcontextplugin.so",
]

# The field's font and the sans face of the toolkit's own text (the field's menu), by package.
FONTS = {
    "fonts-liberation*": ["LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"],
    "fonts-dejavu-core": ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"],
}


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, check=True, **options).stdout


def needed(path):
    """The sonames an ELF file asks the loader for."""
    return re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", run("readelf", "-dW", path))


def owning_package(path):
    """The installed Debian package that holds the file (merged /usr: either spelling)."""
    spellings = {path, os.path.realpath(path)}
    spellings |= {p.replace("/usr/lib/", "/lib/", 1) for p in spellings if p.startswith("/usr/lib/")}
    for spelling in sorted(spellings):
        found = subprocess.run(["dpkg-query", "-S", spelling], capture_output=True, text=True)
        if found.returncode == 0:
            packages = found.stdout.split("\n")[0].rpartition(": ")[0]
            return packages.split(", ")[0]
    raise RuntimeError(f"no installed package holds {path}")


def source_of(package):
    return run("dpkg-query", "-W", "-f", "${source:Package} ${source:Version}", package).split()


class Libraries:
    """The walk from the program and its plugins through what they need: each library found in
    the target's multiarch folders is the system's or is brought, by its source package."""

    def __init__(self, triplet):
        self.folders = [f"/usr/lib/{triplet}", f"/lib/{triplet}"]
        self.brought = {}  # soname: path
        self.system = {}  # soname: why it is the system's
        self.packages = set()  # the binary packages brought

    def find(self, soname):
        for folder in self.folders:
            if os.path.exists(os.path.join(folder, soname)):
                return os.path.join(folder, soname)
        raise RuntimeError(f"{soname} is not installed for this architecture")

    def walk(self, path):
        for soname in needed(path):
            if soname in self.brought or soname in self.system:
                continue
            found = self.find(soname)
            package = owning_package(found)
            reason = system_reason(source_of(package)[0], package)
            if reason:
                self.system[soname] = reason
            else:
                self.brought[soname] = found
                self.packages.add(package)
                self.walk(found)


def install(build, stage):
    run("cmake", "--install", build, "--prefix", stage, "--strip")


def copy_licences(packages, folder):
    """The Debian copyright file of each package brought, and the common licences they name."""
    os.makedirs(folder)
    common = set()
    for package in sorted(packages):
        name = package.split(":")[0]
        source = f"/usr/share/doc/{name}/copyright"
        shutil.copyfile(source, os.path.join(folder, f"{name}.copyright"))
        with open(source, encoding="utf-8", errors="replace") as text:
            common |= set(re.findall(r"/usr/share/common-licenses/([A-Za-z0-9.+-]+[A-Za-z0-9+])", text.read()))
    for name in sorted(common):
        if os.path.exists(f"/usr/share/common-licenses/{name}"):
            shutil.copyfile(f"/usr/share/common-licenses/{name}", os.path.join(folder, name))


def copy_fonts(folder):
    os.makedirs(folder)
    packages = set()
    for pattern, files in FONTS.items():
        for name in files:
            path = next(os.path.join(root, name) for root, _, names in sorted(os.walk("/usr/share/fonts"))
                        if name in names)
            package = owning_package(path)
            assert fnmatch.fnmatch(package, pattern), f"{name} comes from {package}"
            shutil.copyfile(path, os.path.join(folder, name))
            packages.add(package)
    return packages


def point_at_bundle(top, libraries):
    """Each file that loads brought libraries looks for them in lib/ first, relative to itself."""
    def runpath(path, relative):
        run("patchelf", "--set-rpath", f"$ORIGIN/{relative}" if relative else "$ORIGIN", path)
    runpath(os.path.join(top, "bin", "quorian-downloader"), "../lib")
    for name in libraries:
        runpath(os.path.join(top, "lib", name), "")
    for plugin in PLUGINS:
        runpath(os.path.join(top, "plugins", plugin), "../../lib")


def configured(template, target, values, mode=0o644):
    with open(os.path.join(HERE, template), encoding="utf-8") as source:
        text = source.read()
    for name, value in values.items():
        text = text.replace(f"@{name}@", value)
    with open(target, "w", encoding="utf-8") as made:
        made.write(text)
    os.chmod(target, mode)


def source_lines(packages):
    """Where the source of each package brought is kept, one line each."""
    sources = sorted({tuple(source_of(package)) for package in packages})
    return "\n".join(f"  {name} {version}: https://snapshot.debian.org/package/{name}/{version}/"
                     for name, version in sources)


def make_folder(settings, build, top):
    install(build, top)
    libraries = Libraries(settings["triplet"])
    program = os.path.join(top, "bin", "quorian-downloader")
    libraries.walk(program)
    plugin_dir = f"/usr/lib/{settings['triplet']}/qt6/plugins"
    for plugin in PLUGINS:
        target = os.path.join(top, "plugins", plugin)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(plugin_dir, plugin), target)
        libraries.packages.add(owning_package(os.path.join(plugin_dir, plugin)))
        libraries.walk(target)
    os.makedirs(os.path.join(top, "lib"))
    for soname, path in sorted(libraries.brought.items()):
        shutil.copyfile(path, os.path.join(top, "lib", soname))
    point_at_bundle(top, libraries.brought)
    font_packages = copy_fonts(os.path.join(top, "fonts"))
    copy_licences(libraries.packages | font_packages, os.path.join(top, "licences"))
    shutil.copyfile(os.path.join(HERE, "qt.conf"), os.path.join(top, "bin", "qt.conf"))
    values = dict(settings, SYSTEM=system_lines(libraries.system), SOURCES=source_lines(libraries.packages))
    values = {key.upper(): value for key, value in values.items()}
    configured("start.sh", os.path.join(top, "quorian-downloader"), values, 0o755)
    configured("read-me.txt", os.path.join(top, "README.txt"), values)


def system_lines(system):
    """The system's libraries the download relies on, a line for each reason."""
    reasons = sorted(set(system.values()), key=[reason for _, _, reason in SYSTEM].index)
    return "\n".join(f"  {reason}: {', '.join(sorted(n for n, r in system.items() if r == reason))}"
                     for reason in reasons)


def pack(folder, archive, epoch):
    """The folder as a tar.xz whose bytes depend only on its files: sorted names, one owner, the
    given date, modes that say only whether a file runs."""
    def normal(entry):
        entry.uid = entry.gid = 0
        entry.uname = entry.gname = ""
        entry.mtime = epoch
        entry.mode = 0o755 if entry.isdir() or entry.mode & 0o111 else 0o644
        return entry

    top = os.path.basename(folder)
    paths = [top]
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        relative = os.path.relpath(root, os.path.dirname(folder))
        paths += [os.path.join(relative, name) for name in sorted(dirs + files)]
    with lzma.open(archive + ".part", "wb", preset=9) as compressed:
        with tarfile.open(fileobj=compressed, mode="w", format=tarfile.GNU_FORMAT) as tar:
            for path in sorted(paths):
                tar.add(os.path.join(os.path.dirname(folder), path), arcname=path, recursive=False, filter=normal)
    os.rename(archive + ".part", archive)


def main(build, output):
    with open(os.path.join(build, "packaging", "portable.json"), encoding="utf-8") as file:
        settings = json.load(file)
    name = settings["folder"]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or settings.get("source_date_epoch") or 0)
    os.makedirs(output, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        make_folder(settings, build, os.path.join(work, name))
        pack(os.path.join(work, name), os.path.join(output, name + ".tar.xz"), epoch)
    print(os.path.join(output, name + ".tar.xz"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: portable.py BUILD_DIR OUTPUT_DIR")
    try:
        main(*sys.argv[1:])
    except (RuntimeError, subprocess.CalledProcessError, OSError) as error:
        sys.exit(f"portable: {error}")
