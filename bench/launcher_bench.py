#!/usr/bin/env python3
"""The launcher against lean programs of its kind, measured from outside and side by side.

Builds the anchors (target bench-anchors) in a Release build of its own, then on one throwaway X
desktop with a session D-Bus runs the launcher, a minimal Qt window, a raw Xlib window and, when
installed, `zenity --entry` in rounds, each in an order shuffled from a printed seed; the first
round is a warm-up and is dropped. The launcher and the minimal Qt window start again on desktops
scaled by 1.5 and 2, timed the same way, and under callgrind, whose instruction counts from exec
to the settled face do not move with the machine's load. Then each program idle and focused,
alone; then the rounds without a window manager, and the Windows program against a minimal Win32
window under Wine. Last, on both platforms, pastes into the key field of 10 bytes to 10 MB, each
in a fresh start: how soon the window answers again, the next key and the peak RSS. Prints
medians, spreads, the medians of per-round ratios and the targets they are held against; asserts
nothing.

    bench/launcher_bench.py [--rounds 20] [--idle-seconds 60] [--idle-rounds 2] [--seed N]
                            [--counted-runs 3] [--no-wine] [--launcher PATH]
                            [--windows-launcher PATH] [--paste-rounds 5] [--only-pastes]
"""

import argparse
import contextlib
import os
import random
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "desktop"))

from xsession import XSession  # noqa: E402

LINUX = os.path.join(ROOT, "build", "bench")  # the bench preset: Release, as a user's program is
WINDOWS = os.path.join(ROOT, "build", "windows")  # Release already
SCALES = (1, 1.5, 2)
WATCH = os.path.join(LINUX, "bench", "face-watch")
ANSWER_WATCH = os.path.join(LINUX, "bench", "answer-watch")
PASTES = (("10 B", 10), ("1 KB", 1024), ("1 MB", 1024**2), ("10 MB", 10 * 1024**2))
FIELD_HOLDS = 4096  # characters; a longer paste is refused in a box
SHOWN_TITLE = "Tarnovi Quorian Downloader"
BUTTON_PIXEL = "228,229"  # in the glow of the lettering: it lightens when pressed
PAUSE_MS = 200  # the press action's own pause
ADDRESS = "https://shop.tarnovi.example/ecommerce/reg/TQR/index.aspx?key=bench"


class Program:
    def __init__(self, name, title, command, press=False):
        self.name, self.title, self.command, self.press = name, title, command, press
        self.face = None

    def counted(self, prefix, out):
        """The same program under callgrind, with a gdbserver to ask for a count at a moment of
        our choosing."""
        return Program(self.name, self.title, ["valgrind", "--tool=callgrind", "--vgdb=yes", f"--vgdb-prefix={prefix}",
                                               f"--callgrind-out-file={out}", *self.command])


def scaled(env, scale):
    """A desktop scaled by `scale`, the same for every program started in it."""
    return env if scale == 1 else dict(env, QT_SCALE_FACTOR=str(scale))


def build(preset, wanted):
    if wanted and subprocess.run(["cmake", "--preset", preset], cwd=ROOT, capture_output=True).returncode == 0:
        done = subprocess.run(["cmake", "--build", "--preset", preset, "--target", "bench-anchors", "-j", "4"],
                              cwd=ROOT, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(f"bench: building the {preset} anchors failed:\n{done.stdout[-2000:]}")
        return True
    return False


def read_field(pid, table, field):
    """A figure in kB from /proc/PID/status or smaps_rollup."""
    try:
        with open(f"/proc/{pid}/{table}") as lines:
            return next(int(line.split()[1]) for line in lines if line.startswith(field + ":"))
    except (OSError, StopIteration):
        return None


def thread_readings(pid):
    """By thread id, each of the process's threads' voluntary context switches (each is a wait of
    that thread that something ended; switches forced by other work are not its own) and its time
    on a CPU in ms, to the nanosecond the scheduler counts."""
    readings = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                switches = sum(int(line.split()[1]) for line in status
                               if line.startswith("voluntary_ctxt_switches"))
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                readings[task] = (switches, int(stat.read().split()[0]) / 1e6)
        except OSError:
            pass  # a thread that has just ended
    return readings


def idle_costs(pid, seconds, every=0.05):
    """Wake-ups and CPU time of all the process's threads over `seconds`, and the wake-ups of its
    second half. Read often, because a thread that ends takes its figures with it: a thread seen
    at the start counts from there, one born later from nothing, one that ends keeps what it was
    last read at. Reading /proc wakes none of them."""
    first = thread_readings(pid)
    last = dict(first)

    def since_first(column):
        return sum(value[column] - first.get(task, (0, 0))[column] for task, value in last.items())

    half = None
    start = time.monotonic()
    while (elapsed := time.monotonic() - start) < seconds:
        last.update(thread_readings(pid))
        if half is None and elapsed >= seconds / 2:
            half = since_first(0)
        time.sleep(every)
    last.update(thread_readings(pid))
    return {"wakeups": since_first(0), "later": since_first(0) - (half or 0), "cpu": since_first(1)}


class Fifo:
    """A named pipe the stand-ins write a line to; read with the time it arrived."""

    def __init__(self, path):
        self.path = path
        os.mkfifo(path)
        self.fd = os.open(path, os.O_RDWR | os.O_NONBLOCK)  # never at end of file

    def wait(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        arrived = time.monotonic() if ready else None
        self.drain()
        return arrived

    def drain(self):
        try:
            while os.read(self.fd, 4096):
                pass
        except BlockingIOError:
            pass


class StandIns:
    """A throwaway XDG configuration whose default https handler is a browser in sh, and an
    xdg-open ahead of the real one on PATH that says when it was exec'd."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="launcher-bench-")
        self.opened = Fifo(os.path.join(self.root, "opened"))
        self.browsed = Fifo(os.path.join(self.root, "browsed"))
        self.bin = os.path.join(self.root, "bin")
        applications = os.path.join(self.root, "data", "applications")
        for folder in (self.bin, applications, os.path.join(self.root, "config")):
            os.makedirs(folder)
        self.real_open = shutil.which("xdg-open")
        self.script("xdg-open", f'printf "x\\n" > "{self.opened.path}"\nexec "{self.real_open}" "$@"\n')
        browser = self.script("browser", f'printf "%s\\n" "$1" > "{self.browsed.path}"\n')
        with open(os.path.join(applications, "bench-browser.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Bench browser\n"
                        f"Exec={browser} %u\nMimeType=x-scheme-handler/https;\n")
        with open(os.path.join(self.root, "config", "mimeapps.list"), "w") as defaults:
            defaults.write("[Default Applications]\nx-scheme-handler/https=bench-browser.desktop\n")

    def script(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as script:
            script.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o755)
        return path

    def environment(self, env):
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(env, PATH=self.bin + os.pathsep + env["PATH"], XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                   XDG_DATA_HOME=os.path.join(self.root, "data"), XDG_RUNTIME_DIR=runtime)
        for hint in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"):
            env.pop(hint, None)
        return env

    def direct_open_ms(self, env):
        """The anchor for the hand-off: xdg-open itself, started here, to the stand-in browser."""
        self.browsed.drain()
        started = time.monotonic()
        subprocess.Popen([self.real_open, ADDRESS], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        arrived = self.browsed.wait(10)
        return (arrived - started) * 1000 if arrived else None

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Run:
    """One start of a program under the watcher, until quit."""

    def __init__(self, program, env, calibrate=False):
        mode = ["--calibrate" if calibrate else "--face", program.face]
        pixel = ["--pixel", BUTTON_PIXEL] if program.press else []
        self.watch = subprocess.Popen([WATCH, "--title", program.title, *mode, *pixel, "--", *program.command],
                                      env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.started = float(self.line("exec")[0])

    def line(self, tag):
        words = self.watch.stdout.readline().split()
        if not words or words[0] != tag:
            self.quit()
            raise RuntimeError(f"the watcher gave {words or 'nothing'} where it owed '{tag}'")
        return words[1:]

    def face(self):
        """Milliseconds from exec to the first drawn and to the settled face, and the pid."""
        drawn, settled, _window, pid = self.line("face")
        return (float(drawn) - self.started) * 1000, (float(settled) - self.started) * 1000, int(pid)

    def enter(self):
        self.watch.stdin.write("enter\n")
        self.watch.stdin.flush()
        pressed, changed = (float(word) for word in self.line("enter"))
        return pressed, (changed - pressed) * 1000 if changed else None

    def quit(self):
        if self.watch.poll() is None:
            self.watch.stdin.write("quit\n")
            self.watch.stdin.flush()
        self.watch.wait(timeout=30)


def calibrate(programs, env, folder):
    for program in programs:
        program.face = os.path.join(folder, program.name.replace(" ", "-") + ".face")
        run = Run(program, env, calibrate=True)
        run.line("calibrated")
        run.quit()


def rounds(programs, env, count, order, stand_ins=None):
    """Each round starts every program once, in an order of its own drawn from `order`."""
    figures = {program.name: [] for program in programs}
    direct = []
    for number in range(count + 1):
        results = {}
        for program in order.sample(programs, len(programs)):
            results[program.name] = one_start(program, env, stand_ins)
        opened = stand_ins.direct_open_ms(env) if stand_ins else None
        if number > 0:  # the first round warms the caches
            for name, result in results.items():
                figures[name].append(result)
            direct.append(opened)
    return figures, direct


def one_start(program, env, stand_ins):
    run = Run(program, env)
    try:
        result = dict(zip(("drawn", "settled", "pid"), run.face()))
        time.sleep(0.4)  # settled, focused
        result["rss"] = read_field(result["pid"], "status", "VmHWM")
        result["pss"] = read_field(result["pid"], "smaps_rollup", "Pss")
        if program.press and stand_ins:
            result.update(press(run, stand_ins))
    finally:
        run.quit()
    return result


def press(run, stand_ins):
    stand_ins.opened.drain()
    stand_ins.browsed.drain()
    pressed, look = run.enter()
    opened = stand_ins.opened.wait(5)
    browsed = stand_ins.browsed.wait(10)
    return {"pressed": look,
            "opened": (opened - pressed) * 1000 if opened else None,
            "browsed": (browsed - pressed) * 1000 if browsed else None}


def idle(programs, env, seconds, count):
    """Wake-ups and CPU time of each program over the idle time, shown alone and focused as a
    user leaves it: a blinking caret is part of what it costs. Its second half is told apart,
    when a caret that rests after a while without input has come to rest."""
    counts = {program.name: [] for program in programs}
    for _ in range(count):
        for program in programs:
            run = Run(program, env)
            try:
                pid = run.face()[2]
                time.sleep(2)
                counts[program.name].append(idle_costs(pid, seconds))
            finally:
                run.quit()
    return counts


def instructions(program, env, folder, runs):
    """Instructions from exec to the settled face, counted by callgrind in `runs` starts; the
    count is taken from outside the moment the watcher sees the face settled."""
    counts = []
    for number in range(runs):
        prefix = os.path.join(folder, f"vgdb-{number}")
        out = os.path.join(folder, f"callgrind-{number}.out")
        counted = program.counted(prefix, out)
        counted.face = program.face
        run = Run(counted, env)
        try:
            pid = run.face()[2]
            subprocess.run(["callgrind_control", f"--vgdb-prefix={prefix}", "--dump", str(pid)], env=env,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            counts.append(dumped_instructions(out + ".1"))
        finally:
            run.quit()
    return counts


def dumped_instructions(path):
    with open(path) as dump:
        for line in dump:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise RuntimeError(f"no instruction count in {path}")


def spread(values):
    values = sorted(v for v in values if v is not None)
    if not values:
        return None
    if len(values) < 4:
        return values[0], statistics.median(values), values[-1]
    q = statistics.quantiles(values, n=4)
    return q[0], statistics.median(values), q[2]


def show(value, unit):
    if value is None:
        return "-"
    return f"{value:.0f}" if unit == "" else f"{value:.1f} {unit}"


def table(title, rows, beside="program | median | spread (p25-p75) | launcher / it"):
    """A markdown table of measures; `beside` names the columns after the measure, the last that
    of the per-round ratios."""
    print(f"\n### {title}\n")
    print(f"| measure | {beside}, per round (median, p25-p75) |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


def ratios(figures, launcher, name, key):
    """The spread of the per-round ratios launcher / program."""
    return spread([a[key] / b[key] for a, b in zip(figures[launcher], figures[name]) if a[key] and b[key]])


def compare(measure, unit, figures, launcher, key, scale=1.0):
    rows = []
    for name, results in figures.items():
        values = [r[key] * scale if r[key] is not None else None for r in results]
        low, mid, high = spread(values) or (None, None, None)
        ratio = "-"
        if name != launcher:
            per_round = ratios(figures, launcher, name, key)
            ratio = f"{per_round[1]:.2f} ({per_round[0]:.2f}-{per_round[2]:.2f})" if per_round else "-"
        rows.append([measure, name, show(mid, unit), f"{show(low, unit)} - {show(high, unit)}", ratio])
    return rows


def desktop_rows(figures, launcher):
    return (compare("first drawn frame", "ms", figures, launcher, "drawn")
            + compare("settled frame", "ms", figures, launcher, "settled")
            + compare("peak RSS", "MiB", figures, launcher, "rss", 1 / 1024)
            + compare("PSS, settled", "MiB", figures, launcher, "pss", 1 / 1024))


def press_rows(figures, launcher, direct):
    ours = figures[launcher]
    rows = []
    for measure, key in (("pressed look on screen after Enter", "pressed"), ("Enter to xdg-open exec'd", "opened"),
                         ("Enter to stand-in browser", "browsed")):
        low, mid, high = spread([r[key] for r in ours]) or (None, None, None)
        rows.append([measure, launcher, show(mid, "ms"), f"{show(low, 'ms')} - {show(high, 'ms')}", "-"])
    low, mid, high = spread(direct) or (None, None, None)
    ratios = spread([(r["browsed"] - PAUSE_MS) / d for r, d in zip(ours, direct) if r["browsed"] and d])
    ratio = f"{ratios[1]:.2f} ({ratios[0]:.2f}-{ratios[2]:.2f}), pause taken off" if ratios else "-"
    rows.append(["xdg-open to stand-in browser", "xdg-open started directly", show(mid, "ms"),
                 f"{show(low, 'ms')} - {show(high, 'ms')}", ratio])
    return rows


def instruction_rows(counts, launcher, scale):
    rows = []
    for name, values in counts.items():
        low, mid, high = spread(values)
        ratio = "-"
        if name != launcher:
            per_run = spread([a / b for a, b in zip(counts[launcher], values)])
            ratio = f"{per_run[1]:.3f} ({per_run[0]:.3f}-{per_run[2]:.3f})"
        rows.append([f"instructions to the settled face at {scale}", name, f"{mid / 1e6:.2f} M",
                     f"{low / 1e6:.2f} M - {high / 1e6:.2f} M", ratio])
    return rows


def idle_rows(counts, launcher, seconds):
    return (compare(f"wake-ups in {seconds} s idle", "", counts, launcher, "wakeups")
            + compare(f"wake-ups in its last {seconds // 2} s", "", counts, launcher, "later")
            + compare(f"CPU time in {seconds} s idle", "ms", counts, launcher, "cpu"))


class Targets:
    """The figures the launcher is held to, each met or not in this run."""

    def __init__(self):
        self.rows = []

    def ratio(self, what, figures, name, key, limit):
        """Given to three places, so that a figure just above its limit does not round onto it."""
        self.spread(what, ratios(figures, "launcher", name, key), limit)

    def spread(self, what, per_round, limit):
        if per_round:
            self.add(what, f"at most {limit:.2f}", f"{per_round[1]:.3f} ({per_round[0]:.3f}-{per_round[2]:.3f})",
                     per_round[1] <= limit)

    def add(self, what, target, measured, met):
        self.rows.append([what, target, measured, "met" if met else "not met"])

    def print(self):
        print("\n### Targets\n")
        print("| what | target | this run (median, p25-p75) | |")
        print("|---|---|---|---|")
        for row in self.rows:
            print("| " + " | ".join(row) + " |")


def idle_targets(targets, counts, seconds):
    if "zenity --entry" in counts:
        targets.ratio(f"wake-ups in {seconds} s idle, launcher / zenity --entry", counts, "zenity --entry",
                      "wakeups", 1.5)
    later = spread([r["later"] for r in counts["launcher"]])
    targets.add(f"wake-ups in the last {seconds // 2} s idle, caret at rest", "none from the caret",
                f"{later[1]:.0f} ({later[0]:.0f}-{later[2]:.0f})", later[2] <= 2)


def linux_programs(launcher):
    anchors = os.path.join(LINUX, "bench")
    programs = [Program("launcher", SHOWN_TITLE, [launcher], press=True),
                Program("minimal Qt window", "Minimal Qt window", [os.path.join(anchors, "anchor-qt-window")]),
                Program("raw Xlib window", "Minimal Xlib window", [os.path.join(anchors, "anchor-xlib-window")])]
    if shutil.which("zenity"):
        programs.append(Program("zenity --entry", "Zenity entry", ["zenity", "--entry", "--title", "Zenity entry"]))
    return programs


def at_scales(args, env, folder, order, targets):
    """The launcher and the minimal Qt window at each scale: times and peak RSS in rounds, then
    instruction counts."""
    programs = linux_programs(args.launcher)[:2]
    for scale in SCALES:
        here = scaled(env, scale)
        faces = os.path.join(folder, f"at-{scale}")  # each scale's faces apart from the others'
        os.makedirs(faces)
        calibrate(programs, here, faces)
        figures, _ = rounds(programs, here, args.rounds, order)
        counts = {program.name: instructions(program, here, faces, args.counted_runs) for program in programs}
        table(f"Scaled by {scale} under openbox, {args.rounds} rounds; callgrind, {args.counted_runs} starts",
              desktop_rows(figures, "launcher") + instruction_rows(counts, "launcher", scale))
        targets.spread(f"instructions to the settled face at {scale}, launcher / minimal Qt window",
                       spread([a / b for a, b in zip(counts["launcher"], counts["minimal Qt window"])]), 1.00)
        targets.ratio(f"peak RSS at {scale}, launcher / minimal Qt window", figures, "minimal Qt window", "rss", 1.02)


def on_linux(args, folder, order, targets):
    programs = linux_programs(args.launcher)
    stand_ins = StandIns()
    try:
        with XSession() as session:
            env = stand_ins.environment(session)
            calibrate(programs, env, folder)
            figures, direct = rounds(programs, env, args.rounds, order, stand_ins)
            table(f"Under openbox, {args.rounds} rounds", desktop_rows(figures, "launcher")
                  + press_rows(figures, "launcher", direct))
            targets.ratio("settled frame under openbox, launcher / minimal Qt window", figures,
                          "minimal Qt window", "settled", 1.05)
            at_scales(args, env, folder, order, targets)
            if args.idle_seconds:
                counts = idle(programs, env, args.idle_seconds, args.idle_rounds)
                table(f"Idle, {args.idle_rounds} rounds, each program alone and focused",
                      idle_rows(counts, "launcher", args.idle_seconds))
                idle_targets(targets, counts, args.idle_seconds)
        with XSession(window_manager=False) as session:
            env = stand_ins.environment(session)
            calibrate(programs, env, folder)
            figures, _ = rounds(programs, env, args.rounds, order)
            table(f"Without a window manager, {args.rounds} rounds", desktop_rows(figures, "launcher"))
            targets.ratio("settled frame without a window manager, launcher / minimal Qt window", figures,
                          "minimal Qt window", "settled", 1.05)
    finally:
        stand_ins.remove()


def side_by_side(folder, *programs):
    """Copies of the programs in one folder: Wine maps a program from the file it reads, and how
    much of it stays in the working set depends on the filesystem it is read from."""
    copies = os.path.join(folder, "programs")
    os.makedirs(copies, exist_ok=True)
    return [shutil.copy(program, copies) for program in programs]


@contextlib.contextmanager
def wine_desktop(folder, name="wineprefix"):
    """A throwaway X desktop with openbox and a fresh Wine prefix, its server up between starts."""
    prefix = os.path.join(folder, name)
    os.makedirs(prefix)
    with XSession() as session:
        env = dict(session, WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        subprocess.run(["wineserver", "-p"], env=env, check=True)
        try:
            # Its helpers outlive it, holding whatever output it was given.
            subprocess.run(["wineboot", "--init"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           check=True)
            yield env
        finally:
            subprocess.run(["wineserver", "-k"], env=env)
            subprocess.run(["wineserver", "-w"], env=env)


def under_wine(args, folder, order, targets):
    launcher, anchor = side_by_side(folder, args.windows_launcher,
                                    os.path.join(WINDOWS, "bench", "anchor-win32-window.exe"))
    with wine_desktop(folder) as env:
        programs = [Program("launcher", SHOWN_TITLE, ["wine", launcher]),
                    Program("minimal Win32 window", "Minimal Win32 window", ["wine", anchor])]
        calibrate(programs, env, folder)
        count = max(5, args.rounds // 2)
        figures, _ = rounds(programs, env, count, order)
        table(f"Windows program under Wine and openbox, {count} rounds", desktop_rows(figures, "launcher"))
        targets.ratio("peak working set under Wine, launcher / minimal Win32 window", figures,
                      "minimal Win32 window", "rss", 1.01)


# --- Pastes: how soon the window answers after one, and what it costs ------------------------

def x_words(env, *command):
    return subprocess.run(command, env=env, capture_output=True, text=True).stdout.split()


def wait_until(condition, timeout=60.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if value := condition():
            return value
        time.sleep(0.02)
    return condition()


def launcher_windows(env):
    """The launcher's windows on the screen: its own, and a box over it while one is up. Under
    Wine the application's own window carries the title too, without a size."""
    def sized(window):
        words = x_words(env, "xdotool", "getwindowgeometry", window)
        width, height = words[words.index("Geometry:") + 1].split("x") if "Geometry:" in words else (0, 0)
        return int(width) > 1 and int(height) > 1
    return [w for w in x_words(env, "xdotool", "search", "--onlyvisible", "--name", f"^{SHOWN_TITLE}$") if sized(w)]


def answered_ms(env, window, *keys):
    """Milliseconds from the keys down to the window's answering three pings in a row."""
    words = subprocess.run([ANSWER_WATCH, window, *keys], env=env, capture_output=True, text=True,
                           check=True).stdout.split()
    return float(words[1]) * 1000


def onto_clipboard(env, size):
    text = b"K" * size
    subprocess.run(["xclip", "-selection", "clipboard"], input=text, env=env, check=True)
    if not wait_until(lambda: len(subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env,
                                                 capture_output=True).stdout) == size):
        raise RuntimeError("xclip did not take the clipboard")


def one_paste(command, env, size):
    """A fresh start; a character typed over the prompt; ctrl+v of `size` bytes and the time until
    the window answers again; the box of a refused paste closed; then one more key and its time;
    peak RSS before and after."""
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    try:
        window = wait_until(lambda: (found := launcher_windows(env)) and found[0])
        wait_until(lambda: x_words(env, "xdotool", "getwindowfocus") == [window])
        time.sleep(0.4)  # settled
        pid = int(x_words(env, "xdotool", "getwindowpid", window)[0])
        fresh = read_field(pid, "status", "VmHWM")
        # In place of the selected prompt, so that the next key meets the same field whether the
        # paste is taken or refused: End that clears a selection repaints the field, which under
        # Wine's theming costs a millisecond that the paste has no part in.
        answered_ms(env, window, "a")
        onto_clipboard(env, size)
        paste = answered_ms(env, window, "ctrl+v")
        if size > FIELD_HOLDS:
            if not wait_until(lambda: len(launcher_windows(env)) > 1, timeout=30):
                raise RuntimeError(f"no box after a paste of {size} bytes")
            x_words(env, "xdotool", "key", "Return")
            wait_until(lambda: len(launcher_windows(env)) == 1
                       and x_words(env, "xdotool", "getwindowfocus") == [window])
        time.sleep(0.4)  # the next key as a user presses it: the window settled again, box or not
        key = answered_ms(env, window, "End")
        return {"paste": paste, "key": key, "fresh": fresh, "rss": read_field(pid, "status", "VmHWM")}
    finally:
        if window:
            subprocess.run(["wmctrl", "-i", "-c", window], env=env)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def paste_rounds(command, env, count, order):
    """Rounds of one fresh start for each paste, in an order of each round's own; the first dropped."""
    figures = {name: [] for name, _ in PASTES}
    for number in range(count + 1):
        results = {name: one_paste(command, env, size) for name, size in order.sample(PASTES, len(PASTES))}
        if number > 0:
            for name, result in results.items():
                figures[name].append(result)
    return figures


def paste_rows(figures):
    """Each measure beside the same after a 10-byte paste in the same round; peak RSS also beside
    the same start's before its paste."""
    rows = []
    short = figures[PASTES[0][0]]
    for measure, key, unit, scale in (("window answers after the paste", "paste", "ms", 1),
                                      ("next key answered", "key", "ms", 1), ("peak RSS", "rss", "MiB", 1 / 1024)):
        for name, results in figures.items():
            low, mid, high = spread([r[key] * scale for r in results])
            per_round = spread([r[key] / s[key] for r, s in zip(results, short)])
            rows.append([measure, name, show(mid, unit), f"{show(low, unit)} - {show(high, unit)}",
                         f"{per_round[1]:.2f} ({per_round[0]:.2f}-{per_round[2]:.2f})"])
    for name, results in figures.items():
        fresh = spread([r["rss"] / r["fresh"] for r in results])
        rows.append(["peak RSS / fresh start's", name, f"{fresh[1]:.2f}", f"{fresh[0]:.2f} - {fresh[2]:.2f}", "-"])
    return rows


def paste_targets(targets, figures, platform):
    long, short = figures[PASTES[-1][0]], figures[PASTES[0][0]]
    targets.spread(f"{platform}: next key after a 10 MB paste / after a 10-byte one",
                   spread([r["key"] / s["key"] for r, s in zip(long, short)]), 1.2)
    targets.spread(f"{platform}: window answers after a 10 MB paste / after a 10-byte one",
                   spread([r["paste"] / s["paste"] for r, s in zip(long, short)]), 10)
    targets.spread(f"{platform}: peak RSS after a 10 MB paste / fresh start's", spread([r["rss"] / r["fresh"] for r in long]), 1.5)


def print_pastes(title, figures):
    table(title, paste_rows(figures), "paste | median | spread (p25-p75) | it / 10-byte paste")


def pastes(args, folder, order, targets, wine):
    """The Linux program on an openbox desktop, then the Windows one under Wine."""
    with XSession() as env:
        figures = paste_rounds([args.launcher], env, args.paste_rounds, order)
    print_pastes(f"Pastes into the key field, Linux, {args.paste_rounds} rounds", figures)
    paste_targets(targets, figures, "Linux")
    if wine:
        launcher, = side_by_side(folder, args.windows_launcher)
        with wine_desktop(folder, "paste-prefix") as env:
            figures = paste_rounds(["wine", launcher], env, args.paste_rounds, order)
        print_pastes(f"Pastes into the key field, Windows program under Wine, {args.paste_rounds} rounds", figures)
        paste_targets(targets, figures, "Wine")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--idle-seconds", type=int, default=60)
    parser.add_argument("--idle-rounds", type=int, default=2)
    parser.add_argument("--seed", type=int, default=None, help="of the shuffled orders; printed when drawn")
    parser.add_argument("--counted-runs", type=int, default=3, help="starts under callgrind at each scale")
    parser.add_argument("--no-wine", action="store_true")
    parser.add_argument("--paste-rounds", type=int, default=5, help="of fresh starts for each size of paste")
    parser.add_argument("--only-pastes", action="store_true", help="only the pastes into the key field")
    parser.add_argument("--launcher", default=os.path.join(LINUX, "app", "quorian-downloader"))
    parser.add_argument("--windows-launcher", default=os.path.join(WINDOWS, "app", "QuorianDownloader.exe"))
    args = parser.parse_args()
    if os.environ.get("LAUNCHER_BENCH_BUS") != "1":
        # A session bus of its own, as a desktop has; Qt and GTK use it at start-up.
        os.environ["LAUNCHER_BENCH_BUS"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    for tool in ("Xvfb", "openbox", "dbus-run-session", "valgrind", "callgrind_control"):
        if shutil.which(tool) is None:
            sys.exit(f"bench: {tool} is missing; run scripts/setup --bench")
    build("bench", True)
    wine = build("windows", not args.no_wine and shutil.which("wine") is not None)
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2**32)
    print(f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the start; order seed {seed}")
    order = random.Random(seed)
    targets = Targets()
    folder = tempfile.mkdtemp(prefix="launcher-bench-faces-")
    try:
        if not args.only_pastes:
            on_linux(args, folder, order, targets)
            if wine:
                under_wine(args, folder, order, targets)
        pastes(args, folder, order, targets, wine)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    targets.print()
    print(f"\nload average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
