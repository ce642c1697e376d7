"""A headless sway session with Xwayland beside it, at one output scale: its displays, its tree of
windows and screenshots of its output."""

import json
import os
import pwd
import re
import shutil
import subprocess
import tempfile

from desktop import wait_for

NOBODY = 65534
# The output's size in the desktop's own pixels, at every scale: wide enough for the window centred
# in it to start on a whole device pixel at 1.5 too (416 there, where 1280 would put it at 415),
# so that a screenshot of it takes device pixels as they are.
LOGICAL_SIZE = (1282, 720)


def version():
    """sway's version as a tuple of numbers; (0,) where it is missing."""
    if shutil.which("sway") is None:
        return (0,)
    found = re.search(r"(\d+)\.(\d+)", subprocess.run(["sway", "--version"], capture_output=True, text=True).stdout)
    return tuple(int(number) for number in found.groups())


class Sway:
    """Context manager: yields the environment that the session's programs get, with its Wayland
    display, its X display (Xwayland's) and the runtime folder they live in."""

    def __init__(self, scale):
        self.scale = scale
        self.process = None

    def __enter__(self):
        for tool in ("sway", "swaymsg", "grim", "wtype", "xhost", "Xwayland"):
            if shutil.which(tool) is None:
                raise RuntimeError(f"{tool} is missing; run scripts/setup first")
        self.runtime = tempfile.mkdtemp(prefix="sway-")
        config = os.path.join(self.runtime, "config")
        width, height = (round(side * self.scale) for side in LOGICAL_SIZE)
        with open(config, "w") as file:
            file.write(f"output HEADLESS-1 resolution {width}x{height} scale {self.scale}\n"
                       "xwayland force\n")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM", "BROWSER")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                   WLR_LIBINPUT_NO_DEVICES="1")
        # sway refuses to run as root; there it runs as nobody, in a runtime folder nobody owns.
        as_user = []
        if os.geteuid() == 0:
            os.chown(self.runtime, NOBODY, NOBODY)
            as_user = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"]
        self.log = open(os.path.join(self.runtime, "sway.log"), "w")
        self.process = subprocess.Popen([*as_user, "sway", "-c", config], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        try:
            self.env = self._session_environment(env)
        except (RuntimeError, subprocess.CalledProcessError) as error:
            self.log.flush()
            with open(self.log.name) as log:
                said = log.read().strip().splitlines()[-3:]
            self.__exit__()
            raise RuntimeError(f"{error}: {' / '.join(said)}") from None
        return self.env

    def _session_environment(self, env):
        def socket(prefix):
            names = [name for name in os.listdir(self.runtime) if name.startswith(prefix)]
            return names[0] if names else None

        if not wait_for(lambda: socket("sway-ipc") and socket("wayland-") or self.process.poll() is not None, 30) \
                or self.process.poll() is not None:
            raise RuntimeError("sway did not start")
        env = dict(env, SWAYSOCK=os.path.join(self.runtime, socket("sway-ipc")),
                   WAYLAND_DISPLAY=re.sub(r"\.lock$", "", socket("wayland-")))
        # Xwayland's display is the one sway gives the programs it starts; Xwayland lets in only
        # its own user until told to let in this one too.
        displays = os.path.join(self.runtime, "display")
        user = pwd.getpwuid(os.getuid()).pw_name
        script = os.path.join(self.runtime, "tell-display")
        with open(script, "w") as file:
            file.write(f"xhost +si:localuser:{user} >/dev/null 2>&1\n"
                       f"printf %s \"$DISPLAY\" > {displays}.part && mv {displays}.part {displays}\n")
        subprocess.run(["swaymsg", "exec", f"sh {script}"], env=env, check=True, capture_output=True)
        if not wait_for(lambda: os.path.exists(displays), 30):
            raise RuntimeError("sway started no program")
        with open(displays) as file:
            display = file.read()
        if not display:
            raise RuntimeError("sway started no Xwayland")
        return dict(env, DISPLAY=display)

    def windows(self):
        """Every window in sway's tree, as sway describes it."""
        tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], env=self.env, capture_output=True,
                                         text=True, check=True).stdout)
        found, nodes = [], [tree]
        while nodes:
            node = nodes.pop()
            if node.get("pid"):
                found.append(node)
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return found

    def screenshot(self, left, top, width, height):
        """Rows of (r, g, b) over a rectangle given in the desktop's pixels, at the device's."""
        shot = subprocess.run(["grim", "-t", "ppm", "-g", f"{left},{top} {width}x{height}", "-"], env=self.env,
                              capture_output=True, check=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", shot)
        columns, lines = int(header.group(1)), int(header.group(2))
        data = shot[header.end():]
        return [[tuple(data[(y * columns + x) * 3:(y * columns + x) * 3 + 3]) for x in range(columns)]
                for y in range(lines)]

    def __exit__(self, *_):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)
        return False
