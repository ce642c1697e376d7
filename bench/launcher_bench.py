#!/usr/bin/env python3
"""Start-up time, memory and press-to-browser latency of the real launcher on a throwaway X
desktop. Run after building: bench/launcher_bench.py [runs]. Prints medians; asserts nothing."""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "window"))
os.environ.setdefault("LAUNCHER", os.path.join(HERE, "..", "build", "linux", "app", "quorian-downloader"))

from desktop import Launcher, StandInBrowser, wait_for  # noqa: E402
from xsession import XSession  # noqa: E402


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))


def main(runs):
    browser = StandInBrowser()
    startups, memories, presses = [], [], []
    with XSession() as session:
        env = browser.environment(session)
        for _ in range(runs):
            started = time.monotonic()
            launcher = Launcher(env)
            startups.append(time.monotonic() - started)
            memories.append(peak_memory_kib(launcher.process.pid))
            browser.clear()
            pressed = time.monotonic()
            launcher.keys("Return")
            wait_for(lambda: browser.calls(), timeout=10, step=0.002)
            presses.append(time.monotonic() - pressed)
            launcher.stop()
    browser.remove()
    print(f"runs: {runs}")
    print(f"start to focused window: {statistics.median(startups) * 1000:.0f} ms (median)")
    print(f"peak resident memory: {statistics.median(memories) / 1024:.1f} MiB (median)")
    print(f"Enter to stand-in browser: {statistics.median(presses) * 1000:.0f} ms (median, 200 ms of it the press)")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 10)
