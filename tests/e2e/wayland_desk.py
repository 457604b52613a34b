# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A throwaway Wayland session: a real compositor (weston, mutter or KWin) nested in an Xvfb
of its own, with its XWayland, and what a person does there: look at the compositor's output,
find a window in it by its pixels, press keys, click.

Natively the program's windows are the compositor's business and no X tool sees them, so
they are found on the output by what they show. The compositor's window on the Xvfb is the
whole screen; xdotool types and clicks into it and the compositor hands that on.

Standard library only; the X work is done by xdotool, xwininfo and ImageMagick's import.
"""

import glob
import os
import shutil
import socket
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desk_support import (DEFAULT_TIMEOUT, SCREEN, end_tree, keeps_its_orphans, scaled,  # noqa: E402
                          start_xvfb, tool, wait_for)
from xdesk import Desk, Image  # noqa: E402

COMPOSITORS = ("weston", "mutter", "kwin")
SOCKET = "wayland-quiz"


class WaylandDesk:
    """Xvfb, a compositor nested in it and the compositor's XWayland. On close every process
    it started, with all they started in turn, is ended by PID and waited for before its home
    goes."""

    def __init__(self, compositor, scale=1, config=None):
        """scale: the output's scale (weston and KWin take 1.5; mutter nested takes whole
        numbers); config: files to put in the desk's HOME first, {relative path: text}."""
        if compositor not in COMPOSITORS:
            raise ValueError(f"unknown compositor {compositor!r}")
        self.name = compositor
        self.tmp = tempfile.TemporaryDirectory(prefix=f"quiz-wl-{compositor}-")
        self.home = os.path.join(self.tmp.name, "home")
        self.runtime = os.path.join(self.tmp.name, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        self.scale = scale
        for path, text in (config or {}).items():
            os.makedirs(os.path.dirname(os.path.join(self.home, path)), exist_ok=True)
            with open(os.path.join(self.home, path), "w") as f:
                f.write(text)
        self.xvfb = self.compositor = None
        self.clients = []
        self.base_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.base_env[name] = os.environ[name]
        try:
            self.xvfb, self.host_display = start_xvfb(stderr=self._log("xvfb.log"), env=self.base_env)
            self.host_env = dict(self.base_env, DISPLAY=self.host_display)
            self._start_compositor()
        except BaseException:
            self.close()
            raise

    # ---- start and stop ------------------------------------------------------------------

    def _log(self, name):
        return open(os.path.join(self.tmp.name, name), "wb")

    def log_tail(self, name, lines=8):
        try:
            with open(os.path.join(self.tmp.name, name), errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def _start_compositor(self):
        width, height = SCREEN
        if self.name != "mutter":
            # Weston and KWin take the output's size in logical pixels: the window on the
            # Xvfb is the whole screen at any scale.
            width, height = round(width / self.scale), round(height / self.scale)
        told = os.path.join(self.tmp.name, "xwayland-display")
        # A client the compositor starts once XWayland is up says where X is.
        say_x = os.path.join(self.tmp.name, "say-x")
        with open(say_x, "w") as f:
            f.write(f'#!/bin/sh\necho "$DISPLAY $XAUTHORITY" > {told}\n')
        os.chmod(say_x, 0o755)
        env = dict(self.host_env)
        if self.name == "weston":
            argv = [tool("weston"), "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}",
                    f"--width={width}", f"--height={height}", "--xwayland", "--idle-time=0",
                    "--no-config", f"--log={os.path.join(self.tmp.name, 'compositor.log')}"]
            if self.scale != 1:
                argv.append(f"--scale={self.scale}")
        elif self.name == "mutter":
            env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = f"{width}x{height}"
            env["MUTTER_DEBUG_DUMMY_MONITOR_SCALES"] = str(self.scale)
            argv = [tool("dbus-run-session"), "--", tool("mutter"), "--nested", "--wayland",
                    f"--wayland-display={SOCKET}"]
        else:
            # Debian gives kwin_wayland a file capability that a container may not grant
            # (exec then fails with EPERM); a copy carries none and needs none here.
            kwin = os.path.join(self.tmp.name, "kwin_wayland")
            shutil.copy(tool("kwin_wayland"), kwin)
            argv = [tool("dbus-run-session"), "--", kwin, "--x11-display", self.host_display,
                    "--socket", SOCKET, "--width", str(width), "--height", str(height),
                    "--scale", str(self.scale),
                    "--xwayland", "--", say_x]
        with self._log("compositor.out") as log:
            self.compositor = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                               stdout=log, stderr=subprocess.STDOUT,
                                               preexec_fn=keeps_its_orphans)
        wait_for(f"{self.name} to take Wayland clients", self._takes_clients, timeout=30)
        self.output = wait_for(f"{self.name}'s window on the Xvfb", self._output_window, timeout=30)
        self.park_pointer()
        if self.name != "kwin":
            # Weston starts XWayland when its first client connects; weston and mutter name
            # its display in their logs, and mutter keeps its cookie in the runtime folder.
            self.x_display = wait_for(f"{self.name}'s XWayland display", self._logged_x)
            found = glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*"))
            self.xauthority = found[0] if found else None
        else:
            def said():
                self._check_running()
                if not os.path.exists(told):
                    return None
                with open(told) as f:
                    return f.read().split() or None

            words = wait_for(f"{self.name}'s XWayland", said, timeout=30)
            self.x_display = words[0]
            self.xauthority = words[1] if len(words) > 1 else None

    def _check_running(self):
        if self.compositor.poll() is not None:
            raise RuntimeError(f"{self.name} exited with status {self.compositor.returncode}:\n"
                               f"{self.log_tail('compositor.out')}{self.log_tail('compositor.log')}")

    def _takes_clients(self):
        self._check_running()
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(os.path.join(self.runtime, SOCKET))
            return True
        except OSError:
            return False
        finally:
            s.close()

    def _output_window(self):
        self._check_running()
        out = subprocess.run([tool("xwininfo"), "-root", "-children"], env=self.host_env,
                             capture_output=True, text=True, timeout=scaled(DEFAULT_TIMEOUT)).stdout
        for line in out.splitlines():
            words = line.split()
            if words and words[0].startswith("0x") and "+0+0" in line:
                wid = int(words[0], 16)
                info = subprocess.run([tool("xwininfo"), "-id", str(wid)], env=self.host_env,
                                      capture_output=True, text=True).stdout
                if "IsViewable" in info:
                    return wid
        return None

    def _logged_x(self):
        self._check_running()
        log = "compositor.log" if self.name == "weston" else "compositor.out"
        for line in self.log_tail(log, 400).splitlines():
            # weston: "xserver listening on display :N"; mutter: "Using public X11 display :N, ..."
            for lead in ("xserver listening on display ", "Using public X11 display "):
                if lead in line:
                    return line.split(lead, 1)[1].split(",")[0].strip()
        return None

    def close(self):
        # The clients, then the compositor with its session bus, XWayland and what they
        # started, then the X server it is nested in.
        for proc in [*reversed(self.clients), self.compositor, self.xvfb]:
            end_tree(proc)
        self.tmp.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- the program's environment ---------------------------------------------------------

    def env_native(self):
        """A Wayland session with no X display: what Qt sees when XWayland is not there."""
        return dict(self.base_env, WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland")

    def env_both(self):
        """A Wayland session with XWayland, as GNOME and Plasma start one."""
        env = dict(self.env_native(), DISPLAY=self.x_display)
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def spawn(self, argv, log_path, env):
        with open(log_path, "wb") as log:
            client = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=log)
        self.clients.append(client)
        return client

    # ---- what a person sees and does -------------------------------------------------------

    def screenshot(self):
        data = subprocess.run([tool("import"), "-window", "root", "-depth", "8", "rgb:-"],
                              env=self.host_env, check=True, capture_output=True,
                              timeout=scaled(DEFAULT_TIMEOUT)).stdout
        return Image(SCREEN[0], SCREEN[1], data)

    def move_pointer(self, x, y):
        """Moves the compositor's pointer to x, y of its output. Weston 10 follows the X pointer
        by its relative motion from wherever it believes it is, so the pointer goes to the far
        corner and back to the origin first: there both agree, as weston stops at its edges."""
        subprocess.run([tool("xdotool"), "mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1),
                        "mousemove", "0", "0", "mousemove", str(x), str(y)],
                       env=self.host_env, check=True, timeout=scaled(DEFAULT_TIMEOUT))

    def park_pointer(self):
        """Moves the pointer to the top edge, over weston's panel, where no window goes:
        weston draws the pointer into its output."""
        self.move_pointer(SCREEN[0] // 2, 4)

    def key(self, *keys):
        """Keys typed into the compositor, which gives them to the window it has focused."""
        for k in keys:
            subprocess.run([tool("xdotool"), "windowfocus", str(self.output), "key", k],
                           env=self.host_env, check=True, timeout=scaled(DEFAULT_TIMEOUT))

    def click(self, x, y):
        self.move_pointer(x, y)
        self.press()

    def press(self):
        """The left button pressed and let go wherever the pointer is."""
        subprocess.run([tool("xdotool"), "click", "1"], env=self.host_env, check=True,
                       timeout=scaled(DEFAULT_TIMEOUT))

    def run(self, name, *args):
        """An X tool run against the compositor's XWayland, as Desk.run on a bare X server;
        so xdesk's Window looks at the program's windows there."""
        env = dict(self.base_env, DISPLAY=self.x_display)
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return subprocess.run([tool(name), *args], env=env, capture_output=True, text=True,
                              check=True, timeout=scaled(DEFAULT_TIMEOUT)).stdout

    work_area = Desk.work_area
    screen_size = Desk.screen_size


def find(screen, ref):
    """Where ref (an Image) lies pixel for pixel in screen, as (x, y), or None."""
    stride, row = screen.width * 3, ref.width * 3
    # The reference row with the most changes of colour is the rarest to match by chance.
    def changes(y):
        line = ref.rgb[y * row:(y + 1) * row]
        return sum(1 for x in range(3, row, 3) if line[x:x + 3] != line[x - 3:x])
    probe = max(range(0, ref.height, max(1, ref.height // 16)), key=changes)
    needle = ref.rgb[probe * row:(probe + 1) * row]
    at = screen.rgb.find(needle)
    while at >= 0:
        x, y = (at % stride) // 3, at // stride - probe
        if at % 3 == 0 and x + ref.width <= screen.width and 0 <= y and y + ref.height <= screen.height:
            if all(screen.rgb[(y + r) * stride + x * 3:(y + r) * stride + x * 3 + row]
                   == ref.rgb[r * row:(r + 1) * row] for r in range(ref.height)):
                return x, y
        at = screen.rgb.find(needle, at + 1)
    return None


def platform_plugin(pid):
    """Which Qt platform plugin the process pid has loaded: "xcb", "wayland" or None."""
    try:
        with open(f"/proc/{pid}/maps") as f:
            maps = f.read()
    except OSError:
        return None
    if "libqwayland-" in maps:
        return "wayland"
    if "libqxcb.so" in maps:
        return "xcb"
    return None


def program_with_plugins(program, folder, qt_plugins, wayland):
    """A copy of the program beside a qt.conf that points Qt at a plugin folder of its own:
    links to every plugin folder of Qt's, with the platform plugins for Wayland left out
    unless wayland is true. So a case has, or lacks, Debian's separate qt6-wayland whatever
    this machine has installed. Returns the copy's path."""
    plugins = os.path.join(folder, "plugins")
    os.makedirs(os.path.join(plugins, "platforms"))
    for entry in os.listdir(qt_plugins):
        if entry != "platforms":
            os.symlink(os.path.join(qt_plugins, entry), os.path.join(plugins, entry))
    found = False
    for entry in os.listdir(os.path.join(qt_plugins, "platforms")):
        is_wayland = "wayland" in entry
        found = found or is_wayland
        if wayland or not is_wayland:
            os.symlink(os.path.join(qt_plugins, "platforms", entry),
                       os.path.join(plugins, "platforms", entry))
    if wayland and not found:
        raise RuntimeError("Qt's Wayland plugin is not installed (qt6-wayland, see "
                           "packaging/debian-packages.txt)")
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copy(program, copy)
    with open(os.path.join(folder, "qt.conf"), "w") as f:
        f.write(f"[Paths]\nPlugins={plugins}\n")
    return copy
