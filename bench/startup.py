#!/usr/bin/env python3
"""Start-up time and memory of murvel against the toolkit's floor (an empty window of the same
size and kind), measured in one run on a private X server so that the machine's noise cancels.

For each start: the time from just before the process is spawned until its 420 x 72 window is
mapped, seen as the MapNotify event itself (the X server reports it to us the moment it happens,
so there is no polling interval in the figure), and until the first drawing into it (the DAMAGE
extension's first notification: the moment the content can be seen); then, once the window has
had time to settle, the resident (VmRSS) and proportional (Pss) memory from /proc. The two programs alternate,
each start in a fresh temporary working directory, and the process is killed after measuring.

Usage: startup.py --murvel "PATH [ARGS]" --floor "PATH [ARGS]" [--runs 11] [--no-wm] [--tray]
Under Wine: --murvel "scripts/wine-run.sh PREFIX murvel.exe" and the floor dialog likewise.
Needs Xvfb, and openbox (and trayer for --tray); Python's standard library only.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 420, 72

# X protocol constants.
CREATE_NOTIFY = 16
MAP_NOTIFY = 19
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
IS_VIEWABLE = 2
DAMAGE_REPORT_NON_EMPTY = 3


class XAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong)]


class XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("override_redirect", ctypes.c_int)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("any", XAnyEvent), ("create", XCreateWindowEvent),
                ("map", XMapEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Display:
    """The few Xlib calls needed to watch windows appear, through ctypes."""

    def __init__(self, name):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XFree.argtypes = [ctypes.c_void_p]
        # Windows vanish while we look at them: an error must not end the script.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._handler = handler_type(lambda display, error: 0)
        x.XSetErrorHandler(self._handler)

        self.dpy = x.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + name)
        self.damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
        self.damage.XDamageCreate.restype = ctypes.c_ulong
        self.damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(1)
        if not self.damage.XDamageQueryExtension(ctypes.c_void_p(self.dpy),
                                                 ctypes.byref(event_base),
                                                 ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.damage.XDamageQueryVersion(ctypes.c_void_p(self.dpy), ctypes.byref(major),
                                        ctypes.byref(minor))
        self.damage_notify = event_base.value
        self.root = x.XDefaultRootWindow(self.dpy)
        self.fd = x.XConnectionNumber(self.dpy)
        self.pid_atom = x.XInternAtom(self.dpy, b"_NET_WM_PID", 0)
        x.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        x.XSync(self.dpy, 0)

    def cardinal(self, window, atom):
        actual_type = ctypes.c_ulong()
        actual_format = ctypes.c_int()
        count = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.x.XGetWindowProperty(self.dpy, window, atom, 0, 1, 0, 0,
                                           ctypes.byref(actual_type), ctypes.byref(actual_format),
                                           ctypes.byref(count), ctypes.byref(after),
                                           ctypes.byref(data))
        value = None
        if status == 0 and data.value:
            if count.value >= 1 and actual_format.value == 32:
                value = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0]
            self.x.XFree(data)
        return value

    def attributes(self, window):
        attributes = XWindowAttributes()
        if self.x.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)) == 0:
            return None
        return attributes

    def drain(self):
        self.x.XSync(self.dpy, 0)
        event = XEvent()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))

    def wait_for_map(self, pid, deadline):
        """Monotonic times in ns at which a WIDTH x HEIGHT window of pid was mapped and first
        drawn into, or None."""
        event = XEvent()
        watched = set()
        drawn = {}
        mapped = None
        while True:
            if not self.x.XPending(self.dpy):
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                select.select([self.fd], [], [], left)
                continue
            seen = time.monotonic_ns()
            self.x.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == CREATE_NOTIFY and event.create.parent == self.root:
                window = event.create.window
                watched.add(window)
                self.x.XSelectInput(self.dpy, window, STRUCTURE_NOTIFY_MASK)
                self.damage.XDamageCreate(ctypes.c_void_p(self.dpy), window,
                                          DAMAGE_REPORT_NON_EMPTY)
                self.x.XFlush(self.dpy)
                # Mapped before our interest reached the server: not measurable precisely.
                attributes = self.attributes(window)
                if attributes and attributes.map_state == IS_VIEWABLE and self._ours(window, pid):
                    print("warning: window mapped before it was watched", file=sys.stderr)
                    return None
            elif event.type == MAP_NOTIFY and event.map.window in watched and mapped is None:
                if self._ours(event.map.window, pid):
                    mapped = event.map.window, seen
            elif event.type == self.damage_notify and event.any.window in watched:
                drawn.setdefault(event.any.window, seen)
            if mapped is not None and mapped[0] in drawn:
                return mapped[1], drawn[mapped[0]]

    def _ours(self, window, pid):
        if self.cardinal(window, self.pid_atom) != pid:
            return False
        attributes = self.attributes(window)
        return attributes is not None and (attributes.width, attributes.height) == (WIDTH, HEIGHT)


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x800x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    ready, _, _ = select.select([read_end], [], [], 10)
    while ready:
        chunk = os.read(read_end, 64)
        if not chunk:
            break
        number += chunk
        if number.endswith(b"\n"):
            break
    os.close(read_end)
    if not number.strip():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number.decode().strip()


def wait_until(check, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if check():
            return True
        time.sleep(0.05)
    return False


def memory_kib(pid):
    rss = pss = None
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                pss = int(line.split()[1])
    return rss, pss


def task_text(number):
    # 512 bytes: a number, Japanese characters (three bytes each), ASCII up to the limit.
    kana = "あいうえおかきくけこ"
    text = f"Task {number:03d}: ".encode()
    i = 0
    while len(text) + 3 <= 512:
        text += kana[i % 10].encode()
        i += 1
    return text + b"." * (512 - len(text))


FULL_TASK_LIST = b"".join(task_text(i) + b"\r\n" for i in range(128))


def run_once(display, program, env, full, settle, timeout):
    program = program.split()
    workdir = tempfile.mkdtemp(prefix="murvel-startup-")
    try:
        if full:
            with open(os.path.join(workdir, "data.txt"), "wb") as data:
                data.write(FULL_TASK_LIST)
        display.drain()
        started = time.monotonic_ns()
        process = subprocess.Popen(program, cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            times = display.wait_for_map(process.pid, time.monotonic() + timeout)
            if times is None:
                raise RuntimeError(f"{program[0]}: no {WIDTH} x {HEIGHT} window within {timeout} s")
            time.sleep(settle)
            rss, pss = memory_kib(process.pid)
        finally:
            process.send_signal(signal.SIGKILL)
            process.wait()
        return (times[0] - started) / 1e6, (times[1] - started) / 1e6, rss, pss
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--murvel", required=True,
                        help="the program, with its arguments in one word-split string")
    parser.add_argument("--floor", required=True,
                        help="the floor program, with its arguments in one word-split string")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--settle", type=float, default=0.5,
                        help="seconds between the map and the memory reading")
    parser.add_argument("--timeout", type=float, default=10.0)
    parser.add_argument("--no-wm", action="store_true", help="no window manager")
    parser.add_argument("--tray", action="store_true", help="also run a system tray (trayer)")
    parser.add_argument("--sets", default="empty,full", help="empty, full or both")
    args = parser.parse_args()

    helpers = []
    server, name = start_x_server()
    try:
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SESSION_MANAGER", None)
        env.update(DISPLAY=name, QT_QPA_PLATFORM="xcb")
        display = Display(name)
        if not args.no_wm:
            helpers.append(subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            check = display.x.XInternAtom(display.dpy, b"_NET_SUPPORTING_WM_CHECK", 0)
            if not wait_until(lambda: display.cardinal(display.root, check) is not None):
                raise RuntimeError("openbox did not start")
        if args.tray:
            helpers.append(subprocess.Popen(
                ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                 "--height", "32", "--transparent", "false", "--SetDockType", "true"],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(1.0)

        murvel = args.murvel.split()
        floor = args.floor.split()
        programs = {"murvel": " ".join([os.path.abspath(murvel[0])] + murvel[1:]),
                    "floor": " ".join([os.path.abspath(floor[0])] + floor[1:])}
        print(f"X server {name}, window manager: {'none' if args.no_wm else 'openbox'}, "
              f"tray: {'trayer' if args.tray else 'none'}, {args.runs} runs of each, "
              f"alternating")
        for set_name in args.sets.split(","):
            full = set_name == "full"
            results = {kind: [] for kind in programs}
            for i in range(args.warmup + args.runs):
                order = ["murvel", "floor"] if i % 2 == 0 else ["floor", "murvel"]
                for kind in order:
                    figures = run_once(display, programs[kind], env, full, args.settle,
                                       args.timeout)
                    if i >= args.warmup:
                        results[kind].append(figures)
            report(set_name, results)
    finally:
        for helper in reversed(helpers):
            helper.kill()
            helper.wait()
        server.kill()
        server.wait()


def report(set_name, results):
    def medians(kind):
        return [statistics.median(column) for column in zip(*results[kind])]

    murvel, floor = medians("murvel"), medians("floor")
    queue = "full queue (128 x 512 bytes)" if set_name == "full" else "empty queue"
    print(f"\n{queue}: medians of {len(results['murvel'])} runs")
    print(f"{'':10}{'mapped ms':>12}{'drawn ms':>12}{'RSS MiB':>10}{'PSS MiB':>10}")
    for name, row in (("murvel", murvel), ("floor", floor)):
        print(f"{name:10}{row[0]:12.1f}{row[1]:12.1f}{row[2] / 1024:10.2f}{row[3] / 1024:10.2f}")
    ratios = [a / b for a, b in zip(murvel, floor)]
    print(f"{'ratio':10}{ratios[0]:12.3f}{ratios[1]:12.3f}{ratios[2]:10.3f}{ratios[3]:10.3f}")
    sys.stdout.flush()


if __name__ == "__main__":
    main()
