# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program on Wayland sessions: a real compositor nested in Xvfb, with XWayland.

    wayland_sessions.py PROGRAM QT_PLUGINS OUT COMPOSITOR SCENARIO
    wayland_sessions.py --list

COMPOSITOR: weston, mutter or kwin. SCENARIO:
  platform  which platform Qt runs on, with and without Debian's separate Wayland plugin (each
            case makes its own plugin folder): XWayland where both are there, centred as
            designed; natively with WAYLAND_DISPLAY alone or when asked for by name
  keys      a whole test natively, keys only, every state pixel for pixel as under X11
  closes    100 native starts, each closed through the compositor (Alt+F4, or the frame's
            close button on weston): every process ends, with status 0
  maximise  (weston, mutter: Qt draws the frame) the frame's maximise button pressed on the
            fixed-size welcome window: it asks back to its normal state, and shows as before

The X11 pictures come from the same program on an Xvfb with fluxbox, played the same way.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wayland_desk import COMPOSITORS, WaylandDesk, find, platform_plugin, program_with_plugins  # noqa: E402,I100
from desk_support import Timeout, pause_after_press, scaled, wait_for  # noqa: E402
from quiz_on_real_x import (EXIT_BUTTON, QUESTIONS, RESULTS, START_BUTTON, TEST, WELCOME,  # noqa: E402
                            Quiz, centred_client, cue_checks, painted, question_checks, results_checks,
                            test_controls)
from xdesk import Desk, Window  # noqa: E402

SCENARIOS = ["platform", "keys", "closes", "maximise"]
CLOSES = 100
# Right, wrong, right, right, wrong.
ANSWERS = [0, 2, 0, 1, 1]


def key_steps(answers):
    """The keys of a whole test and what the program shows after each: (keys, window design,
    what the picture must hold, repeatable). A repeatable step may be typed again while the
    window waits for the keyboard: a second Tab on the welcome window changes nothing."""
    start = {"Start": (START_BUTTON, 3)}
    yield [], WELCOME, "the welcome window", [painted(WELCOME["back"]), cue_checks(start, None, grey=False)], False
    yield ["Tab"], WELCOME, "Start's cue", [cue_checks(start, "Start", grey=False)], True
    yield ["space"], TEST, "question 1, the cue on answer 0", \
        question_checks(1) + [cue_checks(test_controls(1), "answer 0")], False
    for number in range(1, 6):
        answer = answers[number - 1]
        below = sum(1 for i in QUESTIONS[number]["shown"] if i > answer)
        yield ["Down"] * answer + ["space"] + ["Tab"] * (below + 1), TEST, \
            f"question {number}, answer {answer} chosen, the cue on the advance button", \
            question_checks(number, selected=answer) + [cue_checks(test_controls(number), "advance")], False
        if number < 5:
            yield ["Return"], TEST, f"question {number + 1}, the cue on answer 0", \
                question_checks(number + 1) + [cue_checks(test_controls(number + 1), "answer 0")], False
    exit_button = {"Exit": (EXIT_BUTTON, 3)}
    yield ["Return"], RESULTS, "the results, the focus on no control", \
        results_checks() + [cue_checks(exit_button, None)], False
    yield ["Tab"], RESULTS, "the results, the cue on Exit", \
        results_checks() + [cue_checks(exit_button, "Exit")], False


def pressed(keys):
    """Whether the keys end with a button's press (Start, the advance button, Return on the
    chosen answer), after which a student pauses."""
    return bool(keys) and keys[-1] in ("Return", "space")


def x11_pictures(program, out, steps):
    """Plays steps on an Xvfb with fluxbox and returns the client area after each."""
    pictures = []
    with Desk() as desk:
        quiz = Quiz(desk, program, os.path.join(out, "x11.log"))
        try:
            win = None
            for keys, design, what, checks, _ in steps:
                if keys:
                    win.key(*keys)
                    if pressed(keys):
                        pause_after_press()
                win = quiz.only_window(design)
                pictures.append(quiz.look(win, f"X11: {what}", checks))
            if steps[-1][1] is RESULTS:
                win.key("Return")
                quiz.ended("Return on Exit")
        finally:
            quiz.stop()
    return pictures


class Native:
    """One native run of the program on a compositor, and finding its windows on the
    output by their X11 pictures."""

    def __init__(self, desk, program, out, name, env=None):
        self.desk, self.out, self.name = desk, out, name
        self.log = os.path.join(out, f"{desk.name}-{name}.log")
        self.proc = desk.spawn([program], self.log, env or desk.env_native())

    def stderr(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def shows(self, picture, what, timeout=20, again=None, at=None):
        """Waits until picture is on the compositor's output pixel for pixel (at that place, if
        at is given) and returns where; again(), if given, runs between looks. Saves the output
        and the picture when it never comes."""
        last = {}

        def probe():
            if self.proc.poll() is not None:
                raise RuntimeError(f"the program ended early with status {self.proc.returncode}: "
                                   f"{self.stderr()}")
            last["screen"] = self.desk.screenshot()
            found = find(last["screen"], picture)
            if at and found != at:
                found = None
            if not found and again:
                again()
            return found

        try:
            return wait_for(f"{self.desk.name}: {what}, as under X11", probe, timeout=timeout)
        except AssertionError:
            stem = os.path.join(self.out, f"{self.desk.name}-{self.name}-{what.replace(' ', '_')}")
            if "screen" in last:
                last["screen"].save_png(stem + "-output.png")
            picture.save_png(stem + "-x11.png")
            raise

    def ended(self, how, timeout=10):
        """Whether the process ended within timeout after how; asserts status 0 if it did."""
        try:
            status = self.proc.wait(timeout=scaled(timeout))
        except subprocess.TimeoutExpired:
            self.stop()
            return False
        assert status == 0, f"{self.desk.name}: after {how} the program ended with status {status}: " \
                            f"{self.stderr()}"
        return True

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def keys(program, qt_plugins, out, compositor):
    steps = list(key_steps(ANSWERS))
    pictures = x11_pictures(program, out, steps)
    with WaylandDesk(compositor) as desk:
        run = Native(desk, program, out, "keys")
        try:
            at = None
            for (typed, _, what, _, repeatable), picture in zip(steps, pictures):
                desk.key(*typed)
                again = (lambda: focus_and_type(desk, at, typed)) if repeatable else None
                at = run.shows(picture, what, again=again)
                if pressed(typed):
                    pause_after_press()
            assert platform_plugin(run.proc.pid) == "wayland", "the run was not native"
            desk.key("Return")
            assert run.ended("Return on Exit"), f"{compositor}: the program still runs 10 s after Exit"
        finally:
            run.stop()


def focus_and_type(desk, at, typed):
    """Types the keys again after a click on the window's bare background, as a student
    does when the keys go nowhere: a compositor slow to map a window may give it no
    keyboard focus."""
    if at:
        desk.click(at[0] + 4, at[1] + 4)
        desk.park_pointer()
    desk.key(*typed)


# A line of the client's protocol log (WAYLAND_DEBUG): libwayland 1.21 writes wl_pointer@15,
# 1.23 {Default Queue} wl_pointer#15.
POINTER_EVENT = re.compile(r"\] (?:\{[^}]*\} )?wl_pointer[@#]\d+\.(enter|motion|leave|button)\(([^)]*)\)")
WINDOW_GEOMETRY = re.compile(r"xdg_surface[@#]\d+\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)")
BTN_LEFT = "272"
# The close button of Qt's own frame ("bradient", Qt 6.4 and 6.8 alike): 18 pixels square,
# centred in the 30-pixel title bar, its right edge 8 pixels in from the frame's.
CLOSE_BUTTON = {"size": 18, "right": 8, "title": 30}


def pointer_events(log, since=0):
    """The pointer's enter, motion and left button events in the client's protocol log from the
    offset since on: (kind, position or None, pressed or None) in its surface's coordinates."""
    for match in POINTER_EVENT.finditer(log, since):
        kind, args = match.group(1), [a.strip() for a in match.group(2).split(",")]
        if kind in ("enter", "motion"):
            yield kind, (float(args[-2]), float(args[-1])), None
        elif kind == "leave":
            yield kind, None, None
        elif args[2] == BTN_LEFT:
            yield kind, None, args[3] == "1"


def close_by_frame(desk, run, at, what):
    """Closes the window by the close button of Qt's frame (weston leaves the frame to the
    client), as a person does: once the frame is drawn, the pointer onto the button, then the
    click. The client's protocol log says where the pointer came and whether the press and
    release did; input the nested compositor passed on to no one is given again, and said so."""
    # The button by the frame's geometry as the client gives it; on screen the surface's
    # origin lies where on_surface puts the contents' top left corner, before at.
    geometry = wait_for(f"{what}: Qt's frame around the window", lambda: frame_geometry(run.stderr()))
    origin = on_surface(run.stderr(), (0, 0))
    side = CLOSE_BUTTON["size"]
    left = geometry[0] + geometry[2] - CLOSE_BUTTON["right"] - side
    top = geometry[1] + (CLOSE_BUTTON["title"] - side) // 2
    right, bottom = left + side - 1, top + side - 1
    x = at[0] - origin[0] + (left + right) // 2
    y = at[1] - origin[1] + (top + bottom) // 2

    def on_button(where):
        return where is not None and left <= where[0] <= right and top <= where[1] <= bottom

    def check_running(ended):
        if ended:
            raise RuntimeError(f"{what}: the program ended with status {run.proc.returncode} "
                               f"before its close: {run.stderr()[-2000:]}")

    for attempt in range(3):
        since = len(run.stderr())
        desk.move_pointer(x, y)

        def arrived():
            ended, where = run.proc.poll() is not None, None
            for kind, position, _ in pointer_events(run.stderr(), since):
                if kind != "button":
                    where = position
            if on_button(where):
                return where
            check_running(ended)

        try:
            wait_for(f"{what}: the pointer on the close button", arrived, timeout=5)
        except Timeout:
            if attempt == 2:
                raise
            seen = [position for _, position, _ in pointer_events(run.stderr(), since) if position]
            print(f"{desk.name}: {what}: the pointer came to the window "
                  f"{'at ' + str(seen[-1]) if seen else 'not at all'}, not onto the close button; "
                  f"moving it again", flush=True)
            continue
        since = len(run.stderr())
        for press in range(3):
            desk.press()

            def clicked():
                # Until the release: where the pointer was taken, if anywhere, off the button.
                ended, down, off = run.proc.poll() is not None, False, []
                for kind, position, pressed in pointer_events(run.stderr(), since):
                    if kind != "button":
                        if not on_button(position):
                            off.append(position or "outside the window")
                    elif pressed:
                        down = True
                    elif down:
                        return {"off": off}
                check_running(ended)

            try:
                got = wait_for(f"{what}: the click to reach the close button", clicked, timeout=5)
                assert not got["off"], f"{what}: the pointer left the close button for " \
                                       f"{got['off'][0]} during the click"
                desk.park_pointer()
                return
            except Timeout:
                if press == 2:
                    raise
                half = any(kind == "button" for kind, _, _ in pointer_events(run.stderr(), since))
                print(f"{desk.name}: {what}: the compositor passed the click on to the window "
                      f"{'only in part' if half else 'not at all'}; clicking again", flush=True)


def close_through_compositor(desk, at):
    desk.key("alt+F4")


def closes(program, qt_plugins, out, compositor):
    welcome = x11_pictures(program, out, list(key_steps(ANSWERS))[:1])[0]
    count = int(os.environ.get("QUIZ_WAYLAND_CLOSES", CLOSES))
    left = []
    with WaylandDesk(compositor) as desk:
        # Under weston the client's protocol log shows where the click on its frame came.
        env = dict(desk.env_native(), WAYLAND_DEBUG="1") if compositor == "weston" else None
        started = time.monotonic()
        for i in range(count):
            run = Native(desk, program, out, f"close-{i}", env)
            try:
                at = run.shows(welcome, f"run {i}: the welcome window")
                if compositor == "weston":
                    close_by_frame(desk, run, at, f"run {i}")
                else:
                    close_through_compositor(desk, at)
                    # The window goes first; then the process must follow. Keys that came
                    # before the window could take them are typed again.
                    tried = {"at": time.monotonic()}

                    def gone():
                        screen = desk.screenshot()
                        still = find(screen, welcome)
                        if still and time.monotonic() - tried["at"] > 1:
                            tried["at"] = time.monotonic()
                            close_through_compositor(desk, still)
                        return not still

                    wait_for(f"run {i}: the welcome window to go", gone)
                if not run.ended("closing the welcome window"):
                    # The window gone and the process still there is the tear-down hang;
                    # a window never destroyed is a close the program did not act on.
                    destroyed = not env or re.search(r"xdg_toplevel[@#]\d+\.destroy\(", run.stderr())
                    left.append(i if destroyed else f"{i} (its window never closed)")
            finally:
                run.stop()
        print(f"{compositor}: {count} native closes in {time.monotonic() - started:.0f} s, "
              f"{len(left)} left running", flush=True)
    assert not left, f"{compositor}: runs {left} still ran 10 s after their window was closed"


def pointer_seen(log):
    """Where the client's protocol log (WAYLAND_DEBUG) last put the pointer on its surface, in
    the surface's own coordinates; None once it has left."""
    seen = None
    for kind, position, _ in pointer_events(log):
        if kind != "button":
            seen = position
    return seen


def frame_geometry(log):
    """The window's geometry on its surface (x, y, width, height) once Qt has framed it: wider
    and taller than its contents."""
    found = WINDOW_GEOMETRY.findall(log)
    if not found:
        return None
    geometry = tuple(int(v) for v in found[-1])
    return geometry if geometry[2] > WELCOME["size"][0] and geometry[3] > WELCOME["size"][1] else None


def on_surface(log, content_offset):
    """A point given from the top left corner of the window's contents, in the coordinates of
    the surface Qt's frame is drawn on: the frame's sides are as wide as its bottom edge."""
    found = WINDOW_GEOMETRY.findall(log)
    if not found:
        return None
    gx, gy, gw, gh = (int(v) for v in found[-1])
    side = (gw - WELCOME["size"][0]) // 2
    top = gh - WELCOME["size"][1] - side
    return gx + side + content_offset[0], gy + top + content_offset[1]


class PointerNotHandedOn(Exception):
    """The nested compositor never put its pointer where the X pointer went: its fault, not the
    program's."""


def maximise(program, qt_plugins, out, compositor):
    """Qt's own frame (weston, a bare mutter) offers maximise on the fixed-size welcome window;
    pressed, the window asks back to its normal state and is shown where it was, as it was.
    The client's protocol log says when each request went out."""
    welcome = x11_pictures(program, out, list(key_steps(ANSWERS))[:1])[0]
    # A nested mutter on a busy machine was seen to stop handing its pointer to the window for
    # good, whatever the X pointer did; a person would log in again, and so does this, once.
    for session in range(2):
        try:
            return maximise_in_a_session(program, out, compositor, welcome, session)
        except PointerNotHandedOn as e:
            if session == 1:
                raise AssertionError(f"{compositor}: {e}, in two sessions") from None
            print(f"{compositor}: {e}; trying again in a new session", flush=True)


def maximise_in_a_session(program, out, compositor, welcome, session):
    with WaylandDesk(compositor) as desk:
        run = Native(desk, program, out, f"maximise-{session}",
                     dict(desk.env_native(), WAYLAND_DEBUG="1"))
        try:
            at = run.shows(welcome, "the welcome window")
            x, y = at
            # The maximise button: second from the right end of the 30-pixel title bar. A nested
            # compositor on a busy machine can put its pointer elsewhere than the X pointer
            # (mutter 43 was seen entering the frame's far corner), or drop a click. A person
            # looks before pressing and tries again, and so does this: the button is pressed
            # only once the client has the pointer on it.
            button = (WELCOME["size"][0] - 37, -15)
            seen = {}

            def pointer_on_button():
                log = run.stderr()
                seen["at"], seen["want"] = pointer_seen(log), on_surface(log, button)
                return (seen["at"] and seen["want"] and
                        all(abs(a - b) <= 1 for a, b in zip(seen["at"], seen["want"])))

            for attempt in range(3):
                last = attempt == 2
                desk.move_pointer(x + button[0], y + button[1])
                try:
                    wait_for(f"{compositor}: the pointer on maximise, as the window has it",
                             pointer_on_button, timeout=5)
                except Timeout:
                    where = (f"the window has the pointer at {seen.get('at')}, not on maximise "
                             f"at {seen.get('want')}")
                    if last:
                        raise PointerNotHandedOn(where) from None
                    print(f"{compositor}: {where}; moving it again", flush=True)
                    continue
                desk.press()
                desk.park_pointer()
                try:
                    wait_for(f"{compositor}: the maximise request",
                             lambda: ".set_maximized(" in run.stderr(), timeout=5)
                    break
                except Timeout:
                    if last:
                        raise
                    print(f"{compositor}: the click on maximise went nowhere; clicking again",
                          flush=True)
            wait_for(f"{compositor}: the window to ask back to its normal state",
                     lambda: ".unset_maximized(" in run.stderr())
            # Maximised it may show at the corner for a moment, unchanged. Mutter moves it back
            # only once the client commits a frame after its answer to the way back; a slow client
            # whose last frame the compositor still held left it at the corner for good.
            run.shows(welcome, "the welcome window back where it was", at=at)
        finally:
            run.stop()


def platform(program, qt_plugins, out, compositor):
    welcome = x11_pictures(program, out, list(key_steps(ANSWERS))[:1])[0]
    tmp = tempfile.TemporaryDirectory(prefix="quiz-plugins-")
    try:
        with_wayland = program_with_plugins(program, os.path.join(tmp.name, "with"), qt_plugins, True)
        without = program_with_plugins(program, os.path.join(tmp.name, "without"), qt_plugins, False)
        with WaylandDesk(compositor) as desk:
            both, native = desk.env_both(), desk.env_native()
            cases = [
                # name, program, environment, platform expected (None: the start fails)
                ("both, with the Wayland plugin", with_wayland, both, "xcb"),
                ("both, without it", without, both, "xcb"),
                ("Wayland alone, with the plugin", with_wayland, native, "wayland"),
                ("Wayland alone, without it", without, native, None),
                ("both, Wayland asked for", with_wayland, dict(both, QT_QPA_PLATFORM="wayland"), "wayland"),
                ("both, X asked for", with_wayland, dict(both, QT_QPA_PLATFORM="xcb"), "xcb"),
            ]
            for i, (name, argv0, env, want) in enumerate(cases):
                run = Native(desk, argv0, out, f"platform-{i}", env)
                try:
                    if want is None:
                        status = run.proc.wait(timeout=scaled(20))
                        said = run.stderr()
                        assert status == 1 and "the Qt platform plugin \"wayland\" is not installed" in said, \
                            f"{compositor}, {name}: status {status}, said {said!r}"
                    elif want == "xcb":
                        # Mapped first where it was made; the compositor then puts it where the
                        # program asked.
                        wait_for(f"{compositor}, {name}: the welcome window centred on XWayland",
                                 lambda: centred(desk, compositor))
                        assert platform_plugin(run.proc.pid) == "xcb", f"{compositor}, {name}: not on X"
                    else:
                        # Natively only the output shows the window (under XWayland a window
                        # weston put under its panel would not show whole there).
                        run.shows(welcome, f"{name}: the welcome window")
                        got = platform_plugin(run.proc.pid)
                        assert got == want, f"{compositor}, {name}: runs on {got}, want {want}"
                finally:
                    run.stop()
                # The compositor may show a killed client's window for a moment: the next case
                # must not take it for its own.
                wait_for(f"{compositor}, {name}: the welcome window gone after the run",
                         lambda: find(desk.screenshot(), welcome) is None)
                print(f"ok    {compositor}, {name}: {want or 'a clear line'}", flush=True)
    finally:
        tmp.cleanup()


def centred(desk, compositor):
    """Whether the program's one mapped window on XWayland is the welcome window, its frame
    centred on the work area as on a bare X server."""
    mapped = [Window(desk, int(wid)) for wid in
              desk.run("xdotool", "search", "--classname", "^hyperbola-quiz$").split()]
    mapped = [win for win in mapped if win.info()["mapped"]]
    assert len(mapped) == 1, f"{len(mapped)} windows of the program's on XWayland"
    info = mapped[0].info()
    w, h = WELCOME["size"]
    assert (info["width"], info["height"]) == (w, h), f"client area {info['width']} x {info['height']}"
    at = (info["x"], info["y"])
    if compositor == "weston":
        # Weston's window manager for X is a minimal one that no classroom desktop uses: it
        # says no frame extents and no work area, reads no window gravity and places a window
        # moved after its first show as it likes. Where it put this one is only reported.
        print(f"      weston placed the X window's client area at {at}", flush=True)
        return True
    want = centred_client(mapped[0], w, h)
    # To two pixels, as on X11: the program leaves a window where a frame learned after the
    # show would move it by no more than that.
    assert abs(at[0] - want[0]) <= 2 and abs(at[1] - want[1]) <= 2, \
        f"client area at {at}, its frame centred is {want}"
    return True


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(SCENARIOS))
        return
    if len(sys.argv) != 6 or sys.argv[4] not in COMPOSITORS or sys.argv[5] not in SCENARIOS:
        sys.exit(__doc__)
    program, qt_plugins, out, compositor, scenario = sys.argv[1:]
    program, out = os.path.abspath(program), os.path.join(os.path.abspath(out), compositor, scenario)
    os.makedirs(out, exist_ok=True)
    started = time.monotonic()
    globals()[scenario](program, qt_plugins, out, compositor)
    print(f"ok    {compositor} {scenario} ({time.monotonic() - started:.1f} s)", flush=True)


if __name__ == "__main__":
    main()
