"""A throwaway X session for window tests: Xvfb on a free display, with openbox managing it."""

import os
import shutil
import subprocess
import tempfile
import time


class XSession:
    """Context manager: yields an environment dict whose DISPLAY is a fresh X server, managed by
    openbox unless window_manager is false."""

    def __init__(self, width=1280, height=1024, window_manager=True):
        self.screen_size = width, height
        self.size = f"{width}x{height}x24"
        self.window_manager = window_manager
        self.processes = []
        self.env = None

    def __enter__(self):
        for tool in ("Xvfb", "openbox", "xmessage", "xdotool"):
            if shutil.which(tool) is None:
                raise RuntimeError(f"{tool} is missing; run scripts/setup first")
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            # -noreset: a server that resets as its last client leaves refuses whoever connects
            # meanwhile, as the next case's first tool may.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as numbers:
            display = numbers.readline().strip()
        if not display:
            self.__exit__(None, None, None)
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{display}")
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "BROWSER"):
            self.env.pop(name, None)
        if not self.window_manager:
            return self.env
        self.config = tempfile.mkdtemp(prefix="openbox-")
        self.processes.append(subprocess.Popen(
            ["openbox"], env=dict(self.env, HOME=self.config),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self._wait_until_managing()
        return self.env

    def set_dpi(self, dpi):
        """Tells programs started from now on the desktop's density, as scaled desktops do."""
        subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                        f"Xft.dpi:\t{dpi}\n"], env=self.env, check=True)

    def _wait_until_managing(self):
        # openbox may leave a window mapped in its first moments unmanaged for good, so probe
        # with fresh windows until one gets the focus; each is given twice the time of the one
        # before, since a loaded machine may take seconds to start even a small one.
        deadline, patience = time.monotonic() + 60, 1.0
        while time.monotonic() < deadline:
            probe = subprocess.Popen(["xmessage", "-name", "wm-probe", "probe"], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                given = min(time.monotonic() + patience, deadline)
                while time.monotonic() < given:
                    if self._probe_focused():
                        return
                    time.sleep(0.1)
            finally:
                probe.kill()
                probe.wait()
            patience *= 2
        raise RuntimeError("openbox did not start managing windows")

    def _probe_focused(self):
        focused = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=self.env,
                                 capture_output=True, text=True).stdout
        return focused.strip() == "wm-probe"

    def __exit__(self, *_):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if getattr(self, "config", None):
            shutil.rmtree(self.config, ignore_errors=True)
        return False
