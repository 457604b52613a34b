# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A throwaway X desktop (Xvfb + fluxbox, or openbox, icewm, xfwm4, GNOME's mutter) and the
few things a person does on it: find a window by its title, look at it, click on it, close it
through its frame.

Standard library only; the X work is done by xdotool, xwininfo, wmctrl and ImageMagick's
import, run as subprocesses.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desk_support import (DEFAULT_TIMEOUT, end_tree, keeps_its_orphans, scaled, start_xvfb,  # noqa: E402
                          tool, wait_for)

SCREEN_W, SCREEN_H = 1280, 1024


# ---- screenshots -----------------------------------------------------------------------


class Image:
    """An RGB screenshot of one window's client area."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def from_ppm(cls, data):
        # P6, then width, height and maxval as whitespace-separated ASCII, then one
        # whitespace byte and the pixels.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos : pos + 1].isspace():
                pos += 1
            if data[pos : pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end : end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6" or maxval != 255:
            raise ValueError(f"unexpected PPM header {fields}")
        rgb = data[pos + 1 : pos + 1 + width * height * 3]
        if len(rgb) != width * height * 3:
            raise ValueError("short PPM")
        return cls(width, height, rgb)

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i : i + 3])

    def count(self, rect, match):
        """How many pixels inside rect (x, y, w, h) satisfy match(rgb)."""
        x0, y0, w, h = rect
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if match(self.at(x, y)))

    def ink_columns(self, rect, match):
        """Leftmost and rightmost column in rect with a pixel satisfying match, or None."""
        x0, y0, w, h = rect
        cols = [x for x in range(x0, x0 + w) if any(match(self.at(x, y)) for y in range(y0, y0 + h))]
        return (cols[0], cols[-1]) if cols else None

    def save_png(self, path):
        # Written by hand so the file holds exactly these pixels and no time stamp.
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride : (y + 1) * stride] for y in range(self.height))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


# ---- the desktop ---------------------------------------------------------------------------


class Window:
    def __init__(self, desk, wid):
        self.desk, self.id = desk, wid

    def __repr__(self):
        return f"Window(0x{self.id:x} {self.title()!r})"

    def title(self):
        return self.desk.run("xdotool", "getwindowname", str(self.id)).rstrip("\n")

    def info(self):
        """xwininfo's view: client position on the screen, size and map state."""
        out = self.desk.run("xwininfo", "-id", str(self.id))
        fields = {}
        for line in out.splitlines():
            key, sep, value = line.strip().partition(": ")
            if sep:
                fields[key] = value.strip()
        return {
            "x": int(fields["Absolute upper-left X"]),
            "y": int(fields["Absolute upper-left Y"]),
            "width": int(fields["Width"]),
            "height": int(fields["Height"]),
            "mapped": fields["Map State"] == "IsViewable",
        }

    def frame_extents(self):
        """What the window manager's frame adds (_NET_FRAME_EXTENTS): left, right, top,
        bottom."""
        out = self.desk.run("xprop", "-id", str(self.id), "_NET_FRAME_EXTENTS")
        if "=" not in out:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in out.split("=")[1].split(","))

    def icon_sizes(self):
        """The sizes of the icon the window offers its window manager, as (w, h) pairs."""
        out = self.desk.run("xprop", "-id", str(self.id), "_NET_WM_ICON")
        sizes = []
        for line in out.splitlines():
            if "Icon (" in line:
                w, _, h = line.split("Icon (")[1].split(")")[0].partition(" x ")
                sizes.append((int(w), int(h)))
        return sizes

    def screenshot(self):
        data = self.desk.run_bytes("import", "-window", str(self.id), "-depth", "8", "ppm:-")
        return Image.from_ppm(data)

    def click(self, x, y):
        """Left click at (x, y) of the client area, as a person would: move, press, release."""
        info = self.info()
        self.desk.run("xdotool", "mousemove", str(info["x"] + x), str(info["y"] + y), "click", "1")

    def key(self, *keys):
        """Presses and releases each key in turn (xdotool names: Tab, space, Return, Down),
        as a keyboard would, once this window has the input focus."""
        wait_for(f"window 0x{self.id:x} to have the keyboard",
                 lambda: int(self.desk.run("xdotool", "getwindowfocus").split()[0]) == self.id)
        for k in keys:
            self.desk.run("xdotool", "key", k)

    def close_through_frame(self):
        # The window manager sends WM_DELETE_WINDOW, as its close button would.
        self.desk.run("wmctrl", "-i", "-c", f"0x{self.id:x}")


# Window managers a desk can run, and the name each gives wmctrl -m.
WINDOW_MANAGERS = {"fluxbox": "Fluxbox", "openbox": "Openbox", "icewm": "IceWM", "xfwm4": "Xfwm4",
                   "mutter": "Mutter",
                   # No window manager at all, as a kiosk or exam session started by xinit.
                   "none": None,
                   # The tests' own: frames late and drops the first move after (late_frame_wm.cpp).
                   "late_frame": "LateFrame"}
# Those that keep a panel on the screen (icewm its taskbar).
WITH_A_PANEL = {"icewm"}
# Those that need a session bus to run at all.
NEED_A_BUS = {"xfwm4", "mutter"}

# A session bus that starts nothing on its own but what a window manager needs (xfwm4 its
# settings daemon): no accessibility bus or other daemon to outlive the desk.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>
  </policy>
</busconfig>
"""


class Desk:
    """Xvfb with a window manager (fluxbox unless told) on a free display, and a session bus
    of its own if asked (or the bus at the address given). On close every process it started,
    with all they started in turn, is ended by PID and waited for before its home goes."""

    def __init__(self, size=(SCREEN_W, SCREEN_H), wm="fluxbox", session_bus=False,
                 toolbar=False):
        # toolbar: fluxbox's own panel shown, so its work area follows a resolution change.
        self.size, self.wm_name, self.toolbar = size, wm, toolbar
        self.bus = None
        self.tmp = tempfile.TemporaryDirectory(prefix="quiz-e2e-")
        self.home = os.path.join(self.tmp.name, "home")
        runtime = os.path.join(self.tmp.name, "runtime")
        os.makedirs(self.home)
        os.makedirs(runtime, mode=0o700)
        self.xvfb = self.wm = None
        self.clients = []
        self.display = None
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            # No session bus: nothing may start a daemon that outlives the test.
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
            "NO_AT_BRIDGE": "1",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        # A sanitized build's settings, and its leak suppressions, reach the program too.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        try:
            self._start_xvfb()
            if isinstance(session_bus, str):
                # Another desk's bus: two displays of one account, as dbus-user-session has it.
                self.env["DBUS_SESSION_BUS_ADDRESS"] = session_bus
            elif session_bus or wm in NEED_A_BUS:
                self._start_bus()
            if wm == "fluxbox":
                self._start_fluxbox()
            elif wm != "none":
                self._start_wm()
        except BaseException:
            self.close()
            raise

    def log_tail(self, name, lines=5):
        with open(os.path.join(self.tmp.name, name), errors="replace") as f:
            return "".join(f.readlines()[-lines:])

    def _log(self, name):
        return open(os.path.join(self.tmp.name, name), "wb")

    def _start_xvfb(self):
        self.xvfb_log = "xvfb.log"
        with self._log(self.xvfb_log) as log:
            try:
                self.xvfb, self.display = start_xvfb(stderr=log, env=self.env,
                                                     size=self.size)
            except RuntimeError as error:
                raise RuntimeError(f"{error}: {self.log_tail(self.xvfb_log)}") from None
        self.env["DISPLAY"] = self.display
        if not self._accepts_clients(self.xvfb, self.display):
            raise RuntimeError(f"Xvfb {self.display} does not accept clients: "
                               f"{self.log_tail(self.xvfb_log)}")

    def _accepts_clients(self, proc, display):
        env = dict(self.env, DISPLAY=display)

        def probe():
            if proc.poll() is not None:
                return "gone"
            query = subprocess.run([tool("xdotool"), "getdisplaygeometry"], env=env,
                                   capture_output=True, timeout=scaled(DEFAULT_TIMEOUT))
            return "up" if query.returncode == 0 else None

        try:
            return wait_for(f"Xvfb {display} to accept clients", probe) == "up"
        except AssertionError:
            return False

    def _start_fluxbox(self):
        # No wallpaper (its setter fails here and leaves a message box running) and no
        # toolbar unless asked. fluxbox replaces an rc without configVersion, or any rc when its folder
        # is missing, with its defaults.
        config = os.path.join(self.home, ".fluxbox")
        os.makedirs(config)
        overlay = os.path.join(config, "overlay")
        with open(overlay, "w") as f:
            f.write("background: none\n")
        rc = os.path.join(config, "init")
        with open(rc, "w") as f:
            f.write("session.configVersion: 13\n"
                    f"session.styleOverlay: {overlay}\n"
                    f"session.screen0.toolbar.visible: {str(self.toolbar).lower()}\n")
        with self._log("fluxbox.log") as log:
            self.wm = subprocess.Popen([tool("fluxbox"), "-display", self.display, "-rc", rc],
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=log, env=self.env, preexec_fn=keeps_its_orphans)

        def managing():
            if self.wm.poll() is not None:
                xvfb = "running" if self.xvfb.poll() is None else f"exited {self.xvfb.returncode}"
                raise RuntimeError(f"fluxbox exited with status {self.wm.returncode}:\n"
                                   f"{self.log_tail('fluxbox.log')}\n"
                                   f"Xvfb ({xvfb}): {self.log_tail(self.xvfb_log)}")
            result = subprocess.run([tool("wmctrl"), "-m"], env=self.env, capture_output=True, text=True)
            return result.returncode == 0 and "Fluxbox" in result.stdout

        wait_for("fluxbox to manage the screen", managing)
        if self.toolbar:
            wait_for("fluxbox's toolbar in the work area",
                     lambda: self.work_area()[3] < self.screen_size()[1])

    def _start_bus(self):
        services = os.path.join(self.tmp.name, "services")
        os.makedirs(services)
        xfconf = "/usr/share/dbus-1/services/org.xfce.Xfconf.service"
        if self.wm_name == "xfwm4" and os.path.exists(xfconf):
            shutil.copy(xfconf, services)
        config = os.path.join(self.tmp.name, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(dir=self.tmp.name, services=services))
        read_fd, write_fd = os.pipe()
        with self._log("bus.log") as log:
            self.bus = subprocess.Popen(
                [tool("dbus-daemon"), "--nofork", f"--config-file={config}",
                 f"--print-address={write_fd}"],
                pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=log, env=self.env, preexec_fn=keeps_its_orphans)
        os.close(write_fd)
        with os.fdopen(read_fd) as address:
            line = address.readline().strip()  # written once the bus takes connections
        if not line:
            raise RuntimeError(f"the session bus did not start: {self.log_tail('bus.log')}")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = line

    def _start_wm(self):
        name = self.wm_name
        argv = {"openbox": [tool("openbox")], "icewm": [tool("icewm")],
                "xfwm4": [tool("xfwm4"), "--compositor=off"],
                "mutter": [tool("mutter"), "--x11", "--sm-disable"],
                "late_frame": [os.environ.get("QUIZ_LATE_FRAME_WM", "late_frame_wm")]}[name]
        with self._log(f"{name}.log") as log:
            self.wm = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=log, env=self.env, preexec_fn=keeps_its_orphans)

        def managing():
            if self.wm.poll() is not None:
                raise RuntimeError(f"{name} exited with status {self.wm.returncode}:\n"
                                   f"{self.log_tail(name + '.log')}")
            result = subprocess.run([tool("wmctrl"), "-m"], env=self.env, capture_output=True,
                                    text=True)
            return result.returncode == 0 and WINDOW_MANAGERS[name] in result.stdout

        wait_for(f"{name} to manage the screen", managing)
        if name in WITH_A_PANEL:
            # The panel's strut reaches the work area a little after the window manager
            # answers. A program started in that moment keeps the whole screen as its work
            # area, since Qt passes on no change to it, where it does for any later one.
            # Students start the test long after their panel.
            wait_for(f"{name}'s panel in the work area",
                     lambda: self.work_area()[3] < self.screen_size()[1])

    def work_area(self):
        """The part of the screen the window manager leaves for windows (_NET_WORKAREA of
        the first desktop): x, y, width, height; the whole screen where it says none."""
        out = self.run("xprop", "-root", "_NET_WORKAREA")
        if "=" not in out:
            return (0, 0, *self.screen_size())
        return tuple(int(v) for v in out.split("=")[1].split(",")[:4])

    def screen_size(self):
        w, h = self.run("xdotool", "getdisplaygeometry").split()
        return int(w), int(h)

    def close(self):
        # The clients first, then the window manager, which may save its settings through
        # the bus's settings daemon (xfwm4's xfconfd), then the bus with that daemon, then the
        # server they all talk to.
        for proc in [*reversed(self.clients), self.wm, self.bus, self.xvfb]:
            end_tree(proc)
        self.tmp.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def run_bytes(self, name, *args):
        return subprocess.run([tool(name), *args], env=self.env, check=True, capture_output=True,
                              timeout=scaled(DEFAULT_TIMEOUT)).stdout

    def run(self, name, *args):
        return self.run_bytes(name, *args).decode("utf-8")

    def windows_of_class(self, wm_class):
        """Every top-level window (mapped or not) whose WM_CLASS instance is wm_class."""
        result = subprocess.run([tool("xdotool"), "search", "--classname", f"^{wm_class}$"],
                                env=self.env, capture_output=True, text=True, timeout=scaled(DEFAULT_TIMEOUT))
        # xdotool exits 1 when nothing matches.
        return [Window(self, int(line)) for line in result.stdout.split()]

    def spawn(self, argv, log_path, env=None):
        """Starts a client of this desktop, with env added to its environment; its stderr
        goes to log_path."""
        with open(log_path, "wb") as log:
            client = subprocess.Popen(argv, env={**self.env, **(env or {})}, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=log)
        self.clients.append(client)
        return client


# ---- one scenario under one window manager, from the command line ----------------------------


def scenario_main(doc, scenarios, play):
    """`--list`, or PROGRAM OUT WM SCENARIO: plays scenarios[SCENARIO] = (what, scenario) by
    play(scenario, wm, program, out, key) and says one line, "ok" or "FAIL" with the trace."""
    if sys.argv[1:] == ["--list"]:
        print("\n".join(scenarios))
        return
    if len(sys.argv) != 5 or sys.argv[3] not in WINDOW_MANAGERS or sys.argv[4] not in scenarios:
        sys.exit(doc)
    program, out, wm, key = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), *sys.argv[3:]
    what, scenario = scenarios[key]
    started = time.monotonic()
    try:
        play(scenario, wm, program, out, key)
    except Exception:
        print(f"FAIL  {what} under {wm}\n{traceback.format_exc()}", flush=True)
        sys.exit(1)
    print(f"ok    {what} under {wm} ({time.monotonic() - started:.1f} s)", flush=True)
