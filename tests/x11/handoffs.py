"""The launcher's hand-offs as the system's process table shows them. The launcher under test runs
with HANDED_OFF_BY set to its own program's path: every process it starts inherits that, and so
does every process those start, down to the stand-in browser."""

import os
import time

MARK = "HANDED_OFF_BY"


def ticks_since_boot():
    """Now, in the clock and unit of the processes' start times."""
    return int(time.clock_gettime(time.CLOCK_BOOTTIME) * os.sysconf("SC_CLK_TCK"))


def status(pid):
    """(parent pid, start time in clock ticks since boot) of a process."""
    with open(f"/proc/{pid}/stat", "rb") as stat:
        fields = stat.read().rsplit(b")", 1)[1].split()
    return int(fields[1]), int(fields[19])


def runs(pid, program):
    """Whether a process runs the program: itself, or through the emulator that binfmt_misc put in
    front of it (the arm64 build under qemu), which then has the program's path as its first
    argument."""
    if os.path.realpath(f"/proc/{pid}/exe") == program:
        return True
    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
        arguments = cmdline.read().split(b"\0")
    return len(arguments) > 1 and os.path.realpath(os.fsdecode(arguments[1])) == program


def handoff_process(pid, launcher):
    """Whether a process is part of a hand-off of this launcher program: carries its mark and is
    not the launcher itself."""
    try:
        with open(f"/proc/{pid}/environ", "rb") as environ:
            marked_here = (MARK + "=" + launcher).encode() in environ.read().split(b"\0")
        return marked_here and not runs(pid, launcher)
    except OSError:  # gone, or not ours to read
        return False


def handoff_start(pid):
    """[start time, pid] of the first process of the hand-off that pid belongs to, the one the
    launcher started; None outside one. The launcher starts one hand-off at a time, so these keep
    its order whatever order the browsers end up starting in."""
    first, launcher = None, os.environ.get(MARK, "")
    while pid > 1 and handoff_process(pid, launcher):
        parent, started = status(pid)
        first, pid = [started, pid], parent
    return first


def handoffs_in_flight(launcher):
    """Processes of this launcher program's hand-offs that have not ended yet."""
    launcher = os.path.realpath(launcher)
    return [int(pid) for pid in os.listdir("/proc") if pid.isdigit() and handoff_process(pid, launcher)]


def marked(env, launcher):
    """The environment for a launcher under test whose hand-offs are to be followed."""
    return dict(env, **{MARK: os.path.realpath(launcher)})
