# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program on the screens classrooms have, under the window managers they run, played
with the mouse as a student would: every window wholly in the work area, frame included, and
nothing of it covered by a panel or off the screen.

usage: screens_on_real_x.py PROGRAM OUTPUT_FOLDER WM SCENARIO
       screens_on_real_x.py --list

WM is fluxbox, openbox, icewm, xfwm4 or mutter (each with its own panel, if it has one), or none.
Scenarios: scaled_150 (1366 x 768 at 150 %), projector (800 x 600), portrait (768 x 1366),
resolution_change (1366 x 768, switched to 800 x 600 with xrandr at question 2),
second_start (a second start while the test runs, on a session bus),
second_start_without_a_bus (the same with none), centred (1280 x 1024: every frame centred,
every client area exactly with no window manager), dragged_off (the window dragged off the
screen before each of two resolution changes, under fluxbox with its toolbar) and scaled_200
(1024 x 768 at 200 %). Screenshots of the whole screen at each window go to
OUTPUT_FOLDER/WM-SCENARIO/.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quiz_on_real_x import (ADVANCE_BUTTON, ANSWER_BUTTONS, EXIT_BUTTON, QUESTIONS,  # noqa: E402
                            RESULTS, START_BUTTON, TEST, WELCOME, Quiz, centre, centred_client,
                            dark, painted)
from xdesk import Desk, Image, scaled, scenario_main, wait_for  # noqa: E402
from desk_support import pause_after_press  # noqa: E402,I100

MIXED = [0, 0, 2, 1, 0]  # the answer clicked on each question


def fitted_window(quiz, design):
    """The program's one mapped window, once it has this title and its frame lies wholly in
    the work area; with the scale it is drawn at (its width against the design's)."""
    desk = quiz.desk

    def probe():
        if quiz.proc.poll() is not None:
            raise RuntimeError(f"the program ended early: {quiz.stderr()}")
        mapped = quiz.mapped()
        titles = [w.title() for w in mapped]
        if titles != [design["title"]]:
            # Which of the program's windows exist unmapped tells a window manager that has
            # not mapped the window yet from a program that has not made it.
            unmapped = [w.title() for w in desk.windows_of_class("hyperbola-quiz")
                        if not w.info()["mapped"]]
            raise AssertionError(f"mapped windows are {titles}, unmapped {unmapped}")
        win = mapped[0]
        info = win.info()
        left, right, top, bottom = win.frame_extents()
        wx, wy, ww, wh = desk.work_area()
        frame = (info["x"] - left, info["y"] - top,
                 info["x"] + info["width"] + right, info["y"] + info["height"] + bottom)
        assert frame[0] >= wx and frame[1] >= wy and frame[2] <= wx + ww and frame[3] <= wy + wh, \
            f"{design['title']!r}: frame {frame} outside the work area {(wx, wy, ww, wh)}"
        scale = info["width"] / design["size"][0]
        want_h = design["size"][1] * scale
        assert abs(info["height"] - want_h) <= 2, \
            f"{design['title']!r}: {info['width']} x {info['height']} is not the design in proportion"
        return win, info, scale

    return wait_for(f"{design['title']!r} wholly in the work area", probe)


class Differs(AssertionError):
    """The window's client area on the screen is not what the window draws; both pictures
    are kept, so that a failure can be looked at."""

    def __init__(self, message, own, screen):
        super().__init__(message)
        self.own, self.screen = own, screen


def on_screen(desk, win, info):
    """The whole screen, and the check that the window's client area on it is exactly what
    the window itself draws: nothing covers it and nothing of it is off the screen."""
    own = win.screenshot()
    screen = Image.from_ppm(desk.run_bytes("import", "-window", "root", "-depth", "8", "ppm:-"))
    stride = own.width * 3

    def start(row):
        return ((info["y"] + row) * screen.width + info["x"]) * 3

    rows = [row for row in range(own.height) if screen.rgb[start(row):start(row) + stride]
            != own.rgb[row * stride:(row + 1) * stride]]
    if rows:
        raise Differs(f"{win.title()!r}: rows {rows[0]} to {rows[-1]} of the window ({len(rows)} "
                      f"of {own.height}) differ on the screen: covered or cut off", own, screen)
    return own, screen


def at(scale, point):
    return round(point[0] * scale), round(point[1] * scale)


def caption_inked(img, rect, scale, what):
    """Dark caption pixels inside the control, as drawn at this scale."""
    x, y, w, h = (round(v * scale) for v in rect)
    ink = img.count((x + 3, y + 3, max(1, w - 6), max(1, h - 6)), dark)
    return [] if ink >= 8 else [f"{what}: no caption inside {x, y, w, h} ({ink} dark pixels)"]


class Run:
    """One start of the program, played by the mouse through every window."""

    def __init__(self, desk, program, out, name, env=None, centred=False):
        # centred: every frame centred on the work area to 2 pixels, the client area exactly
        # where no window manager runs (nothing to frame it, nothing to round).
        self.desk, self.out, self.centred = desk, out, centred
        self.shots = os.path.join(out, name)
        os.makedirs(self.shots, exist_ok=True)
        self.quiz = Quiz(desk, program, os.path.join(self.shots, "program.log"), env=env)

    def look(self, design, shot, checks=()):
        """Waits for the window fitted and painted, checks it, saves the screen. Returns the
        window and its scale."""

        last = []

        def probe():
            last.clear()
            win, info, scale = fitted_window(self.quiz, design)
            if self.centred:
                want = centred_client(win, info["width"], info["height"])
                off = max(abs(info["x"] - want[0]), abs(info["y"] - want[1]))
                allowed = 0 if self.desk.wm_name == "none" else 2
                assert off <= allowed, (f"{design['title']!r}: client area at {info['x']},"
                                        f"{info['y']}, centred is {want}")
            try:
                own, screen = on_screen(self.desk, win, info)
            except Differs as differs:
                last[:] = [differs]
                raise
            complaints = [c for check in [lambda img, _: painted(design["back"])(img), *checks]
                          for c in check(own, scale)]
            assert not complaints, "; ".join(complaints[:4])
            return win, scale, screen

        try:
            win, scale, screen = wait_for(f"{design['title']!r} painted and on screen", probe)
        except AssertionError:
            if last:
                last[0].screen.save_png(os.path.join(self.shots, f"{shot}-failed-screen.png"))
                last[0].own.save_png(os.path.join(self.shots, f"{shot}-failed-window.png"))
            raise
        screen.save_png(os.path.join(self.shots, f"{shot}.png"))
        return win, scale

    def welcome(self):
        win, scale = self.look(WELCOME, "welcome", [lambda img, s: caption_inked(
            img, START_BUTTON, s, "Start")])
        win.click(*at(scale, centre(START_BUTTON)))
        pause_after_press()

    def question(self, number, choice):
        shown = QUESTIONS[number]["shown"]

        def captions(img, scale):
            out = caption_inked(img, ADVANCE_BUTTON, scale, "the advance button")
            for i in shown:
                out += caption_inked(img, ANSWER_BUTTONS[i], scale, f"answer {i + 1}")
            return out

        win, scale = self.look(TEST, f"question{number}", [captions])
        x, y, _, h = ANSWER_BUTTONS[choice]
        win.click(*at(scale, (x + 40, y + h // 2)))
        win.click(*at(scale, centre(ADVANCE_BUTTON)))
        pause_after_press()

    def results(self):
        win, scale = self.look(RESULTS, "results", [lambda img, s: caption_inked(
            img, EXIT_BUTTON, s, "Exit")])
        win.click(*at(scale, centre(EXIT_BUTTON)))
        self.quiz.ended("Exit")

    def whole_test(self, before=None):
        try:
            self.welcome()
            for number, choice in enumerate(MIXED, start=1):
                if before:
                    before(number)
                self.question(number, choice)
            self.results()
        finally:
            self.quiz.stop()


# ---- scenarios ---------------------------------------------------------------------------


def played_on(size, env=None, centred=False):
    def scenario(wm, program, out, name):
        with Desk(size=size, wm=wm) as desk:
            Run(desk, program, out, name, env, centred).whole_test()
    return scenario


def switch_to(desk, mode):
    """The screen switched to mode (800 x 600, made first, or the screen's own first one),
    as a display settings dialog does, once the window manager has followed it."""
    w, h = mode
    if mode == (800, 600) and "800x600" not in desk.run("xrandr"):
        desk.run("xrandr", "--newmode", "800x600", "40", "800", "840", "968", "1056",
                 "600", "601", "605", "628")
        desk.run("xrandr", "--addmode", "screen", "800x600")
    desk.run("xrandr", "--output", "screen", "--mode", f"{w}x{h}")
    wait_for(f"the screen at {w} x {h}", lambda: desk.screen_size() == mode)
    # The window manager's work area follows the screen, and the window follows both.
    wait_for(f"the work area within {w} x {h}",
             lambda: desk.work_area()[2] <= w and desk.work_area()[3] <= h)
    # The last click's pointer may now rest on a panel: icewm's taskbar then shows the task
    # button's tooltip over the window's bottom rows after a moment, for as long as it rests
    # there. A person's hand goes back to the window.
    x, y, ww, wh = desk.work_area()
    desk.run("xdotool", "mousemove", str(x + ww // 2), str(y + wh // 2))


def resolution_change(wm, program, out, name):
    """At question 2 the screen goes from 1366 x 768 to 800 x 600: the window is fitted and
    placed again, and the test goes on by mouse."""
    with Desk(size=(1366, 768), wm=wm) as desk:
        run = Run(desk, program, out, name)

        def before(number):
            if number != 2:
                return
            run.look(TEST, "question2-before")
            switch_to(desk, (800, 600))

        run.whole_test(before)


def dragged_off(wm, program, out, name):
    """The window dragged partly off the screen, then the resolution dropped from 1366 x 768
    to 800 x 600: it is fitted and placed again wherever it was. At question 2 dragged to the
    bottom right; at question 3 the screen back at 1366 x 768; at question 4 dragged above the
    top right. Under fluxbox its toolbar is shown, so that its work area changes with the
    screen."""
    with Desk(size=(1366, 768), wm=wm, toolbar=wm == "fluxbox") as desk:
        run = Run(desk, program, out, name)
        drags = {2: (1200, 600), 4: (1000, -200)}

        def before(number):
            if number == 3:
                run.look(TEST, "question3-before")
                switch_to(desk, (1366, 768))
            if number not in drags:
                return
            x, y = drags[number]
            win, _ = run.look(TEST, f"question{number}-before")
            was = win.info()
            desk.run("xdotool", "windowmove", str(win.id), str(x), str(y))
            # As far as the window manager lets it go (some keep the title bar on the screen).
            wait_for(f"the window dragged towards {x}, {y}",
                     lambda: win.info()["x"] - was["x"] > 100)
            switch_to(desk, (800, 600))

        run.whole_test(before)


def second_start(wm, program, out, name):
    """A second start while the test runs ends with status 0 and brings the running test's
    window to the front with the keyboard; the test goes on in that one window."""
    with Desk(size=(1366, 768), wm=wm, session_bus=True) as desk:
        run = Run(desk, program, out, name)

        def before(number):
            if number != 2:
                return
            win, _ = run.look(TEST, "question2-before")
            # Another window takes the keyboard, as a student's other program would.
            other = subprocess.Popen(["xmessage", "-geometry", "300x100+0+0", "other"],
                                     env=desk.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            try:
                wait_for("another window to have the keyboard",
                         lambda: desk.run("xdotool", "getwindowfocus", "getwindowname").strip()
                         == "xmessage")
                second = desk.spawn([program], os.path.join(run.shots, "second.log"))
                try:
                    status = second.wait(timeout=scaled(20))
                except subprocess.TimeoutExpired:
                    second.kill()
                    raise AssertionError("the second start still runs after 20 s") from None
                assert status == 0, f"the second start ended with status {status}"
                wait_for("the running test's window to have the keyboard",
                         lambda: int(desk.run("xdotool", "getwindowfocus").split()[0]) == win.id)
                mapped = [w.title() for w in run.quiz.mapped()]
                assert mapped == [TEST["title"]], f"mapped windows of the program: {mapped}"
            finally:
                other.kill()
                other.wait()

        run.whole_test(before)


def second_start_without_a_bus(wm, program, out, name):
    """With no session bus nothing can tell the running test: a second start opens a second
    welcome window, as it always did, and the first test goes on."""
    with Desk(size=(1366, 768), wm=wm) as desk:
        run = Run(desk, program, out, name)

        def before(number):
            if number != 2:
                return
            second = Quiz(desk, program, os.path.join(run.shots, "second.log"))
            try:
                def both():
                    titles = sorted(w.title() for w in desk.windows_of_class("hyperbola-quiz")
                                    if w.info()["mapped"])
                    assert titles == sorted([TEST["title"], WELCOME["title"]]), titles
                    return True
                wait_for("a second welcome window beside the test", both)
            finally:
                second.stop()

        run.whole_test(before)


SCENARIOS = {
    "scaled_150": ("a whole test on 1366 x 768 at 150 %",
                   played_on((1366, 768), {"QT_SCALE_FACTOR": "1.5"})),
    "projector": ("a whole test on 800 x 600", played_on((800, 600))),
    "portrait": ("a whole test on a portrait 768 x 1366", played_on((768, 1366))),
    "resolution_change": ("1366 x 768 to 800 x 600 at question 2", resolution_change),
    "second_start": ("a second start during the test", second_start),
    "second_start_without_a_bus": ("a second start with no session bus",
                                   second_start_without_a_bus),
    "centred": ("a whole test on 1280 x 1024, every window centred",
                played_on((1280, 1024), centred=True)),
    "dragged_off": ("the window dragged off the screen before two resolution changes",
                    dragged_off),
    "scaled_200": ("a whole test on 1024 x 768 at 200 %",
                   played_on((1024, 768), {"QT_SCALE_FACTOR": "2"})),
}


def main():
    scenario_main(__doc__, SCENARIOS,
                  lambda scenario, wm, program, out, key: scenario(wm, program, out, f"{wm}-{key}"))


if __name__ == "__main__":
    main()
