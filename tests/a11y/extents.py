# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where assistive technology is told each control is, against where the screen shows it, at
100 %, 150 % and 200 % (Qt's own scale factor, and Xft.dpi as a desktop sets it): a magnifier
following the focus must land on the control. A pyatspi client reads the extents of every
control of each window in the screen's pixels and compares them with the window's place on
the X server and the control's place in the design, scaled.

    extents.py PROGRAM               outer: one Xvfb and D-Bus session per scale
    extents.py --inner ARGS...       inside a session: the client
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing lands in the source tree
import a11y_desk  # noqa: E402
import heard  # noqa: E402
import screen_reader  # noqa: E402
from screen_reader import Client  # noqa: E402

# (name, Qt's scale factor or None, Xft.dpi or None, the scale the windows are drawn at)
SCALES = [("100 %", None, None, 1.0), ("150 % by QT_SCALE_FACTOR", "1.5", None, 1.5),
          ("150 % by Xft.dpi", None, 144, 1.5), ("200 % by Xft.dpi", None, 192, 2.0),
          ("200 % by QT_SCALE_FACTOR", "2", None, 2.0)]
SCREEN = (2000, 1400)  # every window fits whole at 200 %

# The design's rectangles (left, top, width, height) of what each window shows, by role and
# name as read.
WELCOME = {("push button", heard.START): (264, 312, 121, 33),
           ("label", heard.WELCOME[1]): (24, 120, 593, 25)}
QUESTION_1 = {("push button", heard.NEXT): (32, 496, 145, 41),
              ("radio button", "5"): (608, 88, 265, 57),
              ("radio button", "1 разделить на 5"): (608, 152, 265, 57)}
RESULTS = {("push button", heard.EXIT): (456, 408, 137, 41)}


def outer(program):
    status = 0
    for name, factor, dpi, scale in SCALES:
        with tempfile.TemporaryDirectory(prefix="quiz-extents-") as tmp:
            runtime = os.path.join(tmp, "runtime")
            os.mkdir(runtime, 0o700)
            pid_file = os.path.join(tmp, "pids")
            with a11y_desk.xvfb(size=SCREEN) as display:
                try:
                    env = {k: v for k, v in os.environ.items()
                           if not k.startswith(("DBUS_", "AT_SPI", "QT_", "WAYLAND"))}
                    env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=tmp,
                               XDG_CONFIG_HOME=os.path.join(tmp, "config"))
                    if dpi:
                        subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n", text=True,
                                       env=env, check=True)
                    if factor:
                        env["QUIZ_EXTENTS_SCALE_FACTOR"] = factor
                    print(f"--- {name}", flush=True)
                    run = subprocess.run(
                        ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                         "--inner", program, pid_file, str(scale)],
                        env=env, timeout=a11y_desk.scaled(120))
                    status |= run.returncode
                finally:
                    if os.path.exists(pid_file):
                        with open(pid_file) as f:
                            for line in f:
                                pid, marker = line.split()
                                screen_reader.stop(int(pid), marker.encode())
    return status


def window_geometry(title):
    """The client area of the program's window with this title, on the X server: x, y, w, h."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                         capture_output=True, text=True).stdout.split()
    assert len(ids) == 1, f"windows named {title!r}: {ids}"
    info = {}
    for line in subprocess.run(["xdotool", "getwindowgeometry", "--shell", ids[0]],
                               capture_output=True, text=True, check=True).stdout.splitlines():
        key, _, value = line.partition("=")
        info[key] = int(value)
    return info["X"], info["Y"], info["WIDTH"], info["HEIGHT"]


def check_window(c, frame, title, design_size, controls, scale):
    """The frame's extents are the window's client area; each control's are its design
    rectangle scaled, from the window's origin, to a pixel."""
    wx, wy, ww, wh = c.wait(f"{title!r} on the X server", lambda: window_geometry(title))
    c.check(abs(ww - design_size[0] * scale) <= 1,
            f"{title!r} is {ww} wide, want {design_size[0]} at {scale}")
    pyatspi = c.pyatspi

    def extents(acc):
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    got = extents(frame)
    c.check(max(abs(a - b) for a, b in zip(got, (wx, wy, ww, wh))) <= 1,
            f"{title!r}: extents {got}, shown at {(wx, wy, ww, wh)}")
    found = {}

    def walk(acc):
        for child in c.children(acc):
            found[(c.role_of(child), child.name)] = child
            walk(child)
    walk(frame)
    for key, (x, y, w, h) in controls.items():
        acc = found.get(key)
        c.check(acc is not None, f"{title!r}: no {key}")
        if acc is None:
            continue
        want = (wx + round(x * scale), wy + round(y * scale), round(w * scale), round(h * scale))
        got = extents(acc)
        c.check(max(abs(a - b) for a, b in zip(got, want)) <= 1,
                f"{title!r}: {key} told at {got}, shown at {want}")
        # And the point at its middle on the screen finds it, as a pointer's review asks.
        middle = (want[0] + want[2] // 2, want[1] + want[3] // 2)
        hit = frame.queryComponent().getAccessibleAtPoint(*middle, pyatspi.DESKTOP_COORDS)
        while hit is not None and hit.childCount and (c.role_of(hit), hit.name) != key:
            inner_hit = hit.queryComponent().getAccessibleAtPoint(*middle, pyatspi.DESKTOP_COORDS)
            if inner_hit is None:
                break
            hit = inner_hit
        c.check(hit is not None and (c.role_of(hit), hit.name) == key,
                f"{title!r}: the point {middle} finds {hit and (c.role_of(hit), hit.name)}, "
                f"not {key}")
        print(f"{title!r}: {key[1]!r} at {got}, shown at {want}", flush=True)


def inner(program, pid_file, scale):
    scale = float(scale)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    if "QUIZ_EXTENTS_SCALE_FACTOR" in env:
        env["QT_SCALE_FACTOR"] = env.pop("QUIZ_EXTENTS_SCALE_FACTOR")
    proc = subprocess.Popen([program], env=env)
    c = Client(proc, pid_file)
    try:
        c.find_app()
        welcome = c.wait("the welcome window", lambda: c.only_frame(heard.WELCOME_TITLE))
        check_window(c, welcome, "График функции y=k/x", (640, 480), WELCOME, scale)
        c.act(c.child(welcome, "push button", heard.START), "Press")
        test = c.wait("the test window", lambda: c.only_frame(heard.TEST_TITLE))
        check_window(c, test, "Тест   График функции y=k/x", (914, 632), QUESTION_1, scale)
        def advance_button(number):
            try:
                return c.child(test, "push button", heard.advance(number))
            except (AttributeError, AssertionError):  # read while the question changes
                return None

        def at_question(number):
            try:
                return c.group_of(test).name.startswith(heard.number(number))
            except (AttributeError, AssertionError):  # read while the question changes
                return False

        for n in range(1, 6):
            c.act(c.wait(f"the advance button on question {n}",
                         lambda n=n: advance_button(n)), "Press")
            if n < 5:
                c.wait(f"question {n + 1}", lambda n=n: at_question(n + 1))
        results = c.wait("the results window", lambda: c.only_frame(heard.RESULTS_TITLE))
        check_window(c, results, "Результаты", (649, 480), RESULTS, scale)
    except AssertionError as error:
        c.failures.append(str(error))
        print("FAIL", error, flush=True)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    print("extents:", "FAILED" if c.failures else "passed", flush=True)
    return 1 if c.failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "--inner":
        sys.exit(inner(*sys.argv[2:5]))
    sys.exit(outer(sys.argv[1]))
