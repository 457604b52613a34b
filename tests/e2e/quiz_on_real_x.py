# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program on a real X server with a window manager, played as a person would.

usage: quiz_on_real_x.py PROGRAM OUTPUT_FOLDER [SCENARIO...]
       quiz_on_real_x.py --list

Starts Xvfb and fluxbox, then runs the program once per scenario (all of them if none is
named): whole tests clicked through to Exit (no focus cue anywhere), one taken with the keys
alone (the cue where the focus is), a start with Qt's own options on the command line, and
one run per stage closed through the window frame. Screenshots of the welcome window,
questions 1 and 4 and the results of a mouse user's run go to OUTPUT_FOLDER. The test suite
runs each scenario as a test of its own.
"""

import os
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdesk import Desk, Image, scaled, tool, wait_for  # noqa: E402
from desk_support import pause_after_press  # noqa: E402,I100

WHITE, BLACK = (255, 255, 255), (0, 0, 0)

WELCOME = {"title": "График функции y=k/x", "size": (640, 480), "back": (181, 205, 255)}
TEST = {"title": "Тест   График функции y=k/x", "size": (914, 632), "back": WHITE}
RESULTS = {"title": "Результаты", "size": (649, 480), "back": (192, 192, 192)}

# Where things are on the windows (left, top, width, height), as laid out in the design.
START_BUTTON = (264, 312, 121, 33)
ADVANCE_BUTTON = (32, 496, 145, 41)
EXIT_BUTTON = (456, 408, 137, 41)
ANSWER_BUTTONS = [(608, 88, 265, 57), (608, 152, 265, 57), (608, 216, 265, 57),
                  (608, 280, 265, 65), (608, 352, 265, 65)]
NUMBER_LABEL = (40, 48, 169, 30)  # above the blue rule at row 79
PANEL_LEFT, PANEL_TOP, PANEL_RIGHT = 600, 48, 880
GRAPH_LEFT, GRAPH_TOP = 216, 168
SCORE_BOX = (256, 184, 137, 121)
SCORE_CELL = (296, 224, 57, 41)
VERDICT_CELLS = [(97, 201 + 24 * row, 79, 23) for row in range(5)]  # inside the rules

# Per question: the answer panel's bottom edge, the answer buttons shown, the right answer.
QUESTIONS = {
    1: {"panel_bottom": 353, "shown": {0, 1, 2}, "right": 0},
    2: {"panel_bottom": 418, "shown": {0, 1, 2}, "right": 1},
    3: {"panel_bottom": 448, "shown": {0, 1, 2, 3}, "right": 0},
    4: {"panel_bottom": 321, "shown": {0, 1, 2}, "right": 1},
    5: {"panel_bottom": 321, "shown": {0, 1}, "right": 0},
}


def centred_client(win, w, h):
    """Where a w x h client area lies when its frame is centred on the work area."""
    left, right, top, bottom = win.frame_extents()
    x, y, width, height = win.desk.work_area()
    return (x + max(0, (width - w - left - right) // 2) + left,
            y + max(0, (height - h - top - bottom) // 2) + top)


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def dark(rgb):
    return max(rgb) < 128


def is_white(rgb):
    return rgb == WHITE


# ---- one run of the program ------------------------------------------------------------


class Quiz:
    """One run of the program and what a person sees of it."""

    def __init__(self, desk, program, log_path, argv=(), env=None):
        self.desk, self.log_path = desk, log_path
        self.proc = desk.spawn([program, *argv], log_path, env)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def stderr(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def mapped(self):
        return [w for w in self.desk.windows_of_class("hyperbola-quiz") if w.info()["mapped"]]

    def only_window(self, design):
        """Waits until the window with this title is the program's one mapped window, then
        checks its client size and that it is centred on the screen."""

        def probe():
            if self.proc.poll() is not None:
                raise RuntimeError(f"the program ended early with status {self.proc.returncode}: "
                                   f"{self.stderr()}")
            mapped = self.mapped()
            titles = [w.title() for w in mapped]
            assert titles == [design["title"]], f"mapped windows are {titles}"
            win = mapped[0]
            info = win.info()
            w, h = design["size"]
            assert (info["width"], info["height"]) == (w, h), \
                f"{design['title']!r}: client area {info['width']} x {info['height']}, want {w} x {h}"
            # Within two pixels: the window is placed for the frame it expects, and one found a
            # pixel or two other once shown (fluxbox's resize grip) is not worth a move. A
            # window manager that frames late (mutter) sees it move once to its place.
            want = centred_client(win, w, h)
            assert max(abs(info["x"] - want[0]), abs(info["y"] - want[1])) <= 2, \
                f"{design['title']!r}: client area at {info['x']},{info['y']}, centred is {want}"
            return win

        win = wait_for(f"{design['title']!r} as the only window on screen, centred", probe)
        sizes = win.icon_sizes()
        assert (16, 16) in sizes and (32, 32) in sizes, \
            f"{design['title']!r}: window icon sizes {sizes}, want 16 x 16 and 32 x 32"
        return win

    def look(self, win, what, checks):
        """Screenshots win until every check passes; a check takes the image and returns a
        list of complaints. Returns the image."""

        def probe():
            img = win.screenshot()
            complaints = [c for check in checks for c in check(img)]
            assert not complaints, "; ".join(complaints[:6])
            return img

        return wait_for(what, probe)

    def ended(self, how):
        try:
            status = self.proc.wait(timeout=scaled(10))
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs 10 s after {how}") from None
        assert status == 0, f"after {how} the program ended with status {status}: {self.stderr()}"
        wait_for("every window of the program to be gone",
                 lambda: not self.desk.windows_of_class("hyperbola-quiz"))


# ---- what each window must show -----------------------------------------------------------


def painted(back):
    # Corners of the client area show the window's background once it is painted.
    def check(img):
        corners = [(2, 2), (img.width - 3, 2), (2, img.height - 3), (img.width - 3, img.height - 3)]
        return [f"pixel {p} is {img.at(*p)}, background is {back}" for p in corners if img.at(*p) != back]
    return check


def indicator_box(index):
    x, y, w, h = ANSWER_BUTTONS[index]
    cy = y + h // 2 - 1
    return (x + 1, cy - 8, 16, 17)


def answer_shown(img, index):
    # A shown button draws its round indicator; a hidden one leaves only the black panel or
    # the white window behind it.
    return img.count(indicator_box(index), lambda p: p not in (WHITE, BLACK)) >= 8


def answer_selected(img, index):
    # The dot in the middle of the indicator.
    x, y, w, h = indicator_box(index)
    return img.count((x + 3, y + 6, 6, 5), dark) >= 12


# ---- focus cues ------------------------------------------------------------------------

def cue_dots(img, rect, inset):
    # The dark dots of a focus frame's top edge, `inset` rows inside the control.
    x, y, w, h = rect
    return img.count((x + w // 4, y + inset, w - w // 4 - 4, 1), dark)


def highlight_blue(rgb):
    # The style's focus ring and box are in its highlight blue; the welcome window's pale
    # blue, and the button outlines drawn from it, are far lighter in red.
    return rgb[0] < 110 and rgb[2] - rgb[0] > 70


def tinted(rgb):
    return max(rgb) - min(rgb) > 8


def cue_checks(controls, focused, grey=True):
    """controls: name -> (rect, frame inset); focused: the name that must show the cue, or
    None when none may. A cue is the dotted frame; the style's blue marks never show. On the
    white and grey windows (grey) the controls hold no colour at all."""

    def check(img):
        out = []
        for name, (rect, inset) in controls.items():
            dots = cue_dots(img, rect, inset)
            if name == focused and dots < 20:
                out.append(f"{name} has the focus but no cue ({dots} dots)")
            if name != focused and dots:
                out.append(f"{name} shows a focus cue ({dots} dots), focus on {focused}")
            blue = img.count(rect, tinted if grey else highlight_blue)
            if blue:
                out.append(f"{name} has {blue} coloured pixels: the style's focus mark")
        return out

    return check


def test_controls(number):
    controls = {f"answer {i}": (ANSWER_BUTTONS[i], 1) for i in QUESTIONS[number]["shown"]}
    controls["advance"] = (ADVANCE_BUTTON, 3)
    return controls


def question_checks(number, selected=None):
    q = QUESTIONS[number]

    def panel(img):
        out = []
        bottom = q["panel_bottom"]
        for x in (PANEL_LEFT + 3, PANEL_RIGHT - 4):  # either side of the answer buttons
            for y, want in ((PANEL_TOP - 1, WHITE), (PANEL_TOP, BLACK), (bottom - 1, BLACK), (bottom, WHITE)):
                if img.at(x, y) != want:
                    out.append(f"question {number}: panel pixel {x},{y} is {img.at(x, y)}, want {want}")
        return out

    def answers(img):
        shown = {i for i in range(5) if answer_shown(img, i)}
        out = [] if shown == q["shown"] else [f"question {number}: answer buttons shown {sorted(shown)}, "
                                              f"want {sorted(q['shown'])}"]
        chosen = {i for i in shown if answer_selected(img, i)}
        want = set() if selected is None else {selected}
        if chosen != want:
            out.append(f"question {number}: answers selected {sorted(chosen)}, want {sorted(want)}")
        return out

    def graph(img):
        # On question 4 the curve passes (-2, -1) at picture pixel 134,243 and the y axis runs
        # down column 179; otherwise both spots are plain window background.
        curve, axis = img.at(GRAPH_LEFT + 134, GRAPH_TOP + 243), img.at(GRAPH_LEFT + 179, GRAPH_TOP + 282)
        if number == 4:
            ok = curve[0] > 200 and curve[1] < 80 and curve[2] < 80 and max(axis) < 100
        else:
            ok = curve == WHITE and axis == WHITE
        return [] if ok else [f"question {number}: graph pixels curve={curve} axis={axis}"]

    return [painted(TEST["back"]), panel, answers, graph]


def results_checks():
    def score_box(img):
        x, y, w, h = SCORE_BOX
        grey, box = RESULTS["back"], (63, 63, 63)
        spots = {(x + 4, y + h - 5): box, (x, y + h - 1): box, (x + w - 1, y): box,
                 (x - 1, y + h - 5): grey, (x + w, y + h - 5): grey, (x + 4, y + h): grey}
        out = [f"score box pixel {p} is {img.at(*p)}, want {c}" for p, c in spots.items() if img.at(*p) != c]
        if img.count(SCORE_CELL, is_white) < 20:
            out.append("the score cell shows no white digit")
        return out

    def verdicts(img):
        return [f"verdict cell {row + 1} is empty" for row, cell in enumerate(VERDICT_CELLS)
                if img.count(cell, dark) < 15]

    return [painted(RESULTS["back"]), score_box, verdicts]


def ink_width(img, rect):
    cols = img.ink_columns(rect, dark)
    return cols[1] - cols[0] + 1 if cols else 0


def region(img, rect):
    x0, y0, w, h = rect
    return tuple(img.at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def check_score(desk, img, score):
    """The score cell shows `score`: the same pixels as the results window draws with that
    caption (tests/e2e/drawn_results.cpp, on this desk's X server)."""
    helper = os.environ.get("QUIZ_DRAWN_RESULTS")
    assert helper, "QUIZ_DRAWN_RESULTS names no drawn_results program (ctest sets it)"
    drawn = Image.from_ppm(subprocess.run([helper, str(score)], env=desk.env, check=True,
                                          capture_output=True, timeout=scaled(30)).stdout)
    if region(img, SCORE_CELL) != region(drawn, SCORE_CELL):
        raise AssertionError(f"the score cell does not show {score}")


# ---- scenarios ---------------------------------------------------------------------------


def play(desk, program, out, name, choices, screenshots=None, env=None):
    """Plays one whole test: choices[q - 1] is a list of answer indices clicked in turn on
    question q (the last one counts). Ends with Exit. Returns the results screenshot. env
    adds to the desktop's environment."""
    quiz = Quiz(desk, program, os.path.join(out, f"{name}.log"), env=env)
    try:
        welcome = quiz.only_window(WELCOME)
        no_cue = cue_checks({"Start": (START_BUTTON, 3)}, None, grey=False)
        img = quiz.look(welcome, "the welcome window painted", [painted(WELCOME["back"]), no_cue])
        if screenshots:
            img.save_png(os.path.join(screenshots, "welcome.png"))
        welcome.click(*centre(START_BUTTON))
        pause_after_press()

        numbers, captions = [], []
        for number in range(1, 6):
            test = quiz.only_window(TEST)
            # A mouse user sees no focus cue: the focused first answer looks like the others.
            img = quiz.look(test, f"question {number} on screen",
                            question_checks(number) + [cue_checks(test_controls(number), None)])
            numbers.append(region(img, NUMBER_LABEL))
            x, y, w, h = ADVANCE_BUTTON
            captions.append(ink_width(img, (x + 3, y + 3, w - 6, h - 6)))  # inside the frame
            if screenshots and number in (1, 4):
                img.save_png(os.path.join(screenshots, f"question{number}.png"))
            for index in choices[number - 1]:
                # On the caption, just right of the indicator, where a person would click.
                x, y, w, h = ANSWER_BUTTONS[index]
                test.click(x + 32, y + h // 2)
                quiz.look(test, f"answer {index} selected on question {number}",
                          question_checks(number, selected=index) +
                          [cue_checks(test_controls(number), None)])
            test.click(*centre(ADVANCE_BUTTON))
            pause_after_press()
            if screenshots:
                # Off the window, so the screenshots show no button lit by the pointer.
                quiz.desk.run("xdotool", "mousemove", "0", "0")

        assert len(set(numbers)) == 5, "the question-number label did not change on every question"
        assert captions[0] == captions[1] == captions[2] == captions[3] > captions[4] > 0, \
            f"advance button caption widths {captions}: question 5 should read the shorter 'Результат'"

        results = quiz.only_window(RESULTS)
        img = quiz.look(results, "the results window painted and filled",
                        results_checks() + [cue_checks({"Exit": (EXIT_BUTTON, 3)}, None)])
        if screenshots:
            img.save_png(os.path.join(screenshots, "results.png"))
        results.click(*centre(EXIT_BUTTON))
        quiz.ended("Exit")
        return img
    finally:
        quiz.stop()


def play_by_keys(desk, program, out, answers):
    """One whole test with the keys alone: answers[q - 1] is the answer chosen on question q,
    by the arrows (which choose as they move) or Space on the first; odd questions are sent
    off by Return on the chosen answer, even ones by Tab to the advance button and Return.
    The cue is drawn on the focused control, and only there."""
    quiz = Quiz(desk, program, os.path.join(out, "keys.log"))
    try:
        welcome = quiz.only_window(WELCOME)
        start = {"Start": (START_BUTTON, 3)}
        quiz.look(welcome, "the welcome window with no cue before a key",
                  [painted(WELCOME["back"]), cue_checks(start, None, grey=False)])
        welcome.key("Tab")
        quiz.look(welcome, "Start's cue after Tab", [cue_checks(start, "Start", grey=False)])
        welcome.key("space")
        pause_after_press()
        for number in range(1, 6):
            test = quiz.only_window(TEST)
            controls = test_controls(number)
            # Opened, or advanced, by a key: the cue is on the first answer at once.
            quiz.look(test, f"question {number} with the cue on answer 0",
                      question_checks(number) + [cue_checks(controls, "answer 0")])
            answer = answers[number - 1]
            test.key(*(["Down"] * answer or ["space"]))
            quiz.look(test, f"the cue on answer {answer}, chosen",
                      question_checks(number, selected=answer) +
                      [cue_checks(controls, f"answer {answer}")])
            if number % 2 == 0:
                below = sum(1 for i in QUESTIONS[number]["shown"] if i > answer)
                test.key(*["Tab"] * (below + 1))
                quiz.look(test, f"answer {answer} chosen and the cue on the advance button",
                          question_checks(number, selected=answer) +
                          [cue_checks(controls, "advance")])
            test.key("Return")
            pause_after_press()
        exit_button = {"Exit": (EXIT_BUTTON, 3)}
        results = quiz.only_window(RESULTS)
        # The window itself holds the keyboard: no cue, and Exit only one Tab away.
        img = quiz.look(results, "the results with the focus on no control",
                        results_checks() + [cue_checks(exit_button, None)])
        results.key("Tab")
        quiz.look(results, "the cue on Exit after Tab", [cue_checks(exit_button, "Exit")])
        results.key("Return")
        quiz.ended("Return on Exit")
        return img
    finally:
        quiz.stop()


AGAIN_AFTER = [0.3, 0.5, 1.0, 2.0]  # seconds after the press on «Результат»


def pressed_again(desk, program, out, key, run):
    """The last question advanced by key, and the same key pressed again AGAIN_AFTER: the
    results stay on screen, as the focus is on no control, until Tab reaches Exit."""
    quiz = Quiz(desk, program, os.path.join(out, f"again-{key}-{run}.log"))
    try:
        quiz.only_window(WELCOME).click(*centre(START_BUTTON))
        pause_after_press()
        for number in range(1, 5):
            test = quiz.only_window(TEST)
            quiz.look(test, f"question {number} on screen", question_checks(number))
            test.click(*centre(ADVANCE_BUTTON))
            pause_after_press()
        test = quiz.only_window(TEST)
        quiz.look(test, "question 5 on screen", question_checks(5))
        test.key(*["Tab"] * len(QUESTIONS[5]["shown"]))  # from answer 0 past the last
        quiz.look(test, "the cue on «Результат»", [cue_checks(test_controls(5), "advance")])
        test.key(key)
        pressed = time.monotonic()
        for after in AGAIN_AFTER:
            time.sleep(max(0.0, pressed + after - time.monotonic()))
            desk.run("xdotool", "key", key)
        results = quiz.only_window(RESULTS)
        # Keys reach the window in order: once Tab has shown its cue, every press before it
        # has been handled, and the program must still be there.
        exit_button = {"Exit": (EXIT_BUTTON, 3)}
        results.key("Tab")
        quiz.look(results, "the cue on Exit after the presses and Tab",
                  results_checks() + [cue_checks(exit_button, "Exit")])
        assert quiz.proc.poll() is None, "the program ended on a press after «Результат»"
        results.key(key)
        quiz.ended(f"{key} on Exit")
    finally:
        quiz.stop()


# Release to press, as xdotool double-clicks, and the question each double click leaves.
DOUBLE_CLICKS = [(80, 2), (200, 3), (400, 4)]
APART = 700  # ms: two deliberate clicks, two advances


def double_clicks(desk, program, out, run):
    """The advance button double-clicked at each delay of DOUBLE_CLICKS, and an answer of the
    question it leaves clicked after a student's pause: that click shows on the question the
    double click left, so the second click was handled and advanced nothing. Then clicks
    APART ms apart on question 4 advance twice, to the results."""
    quiz = Quiz(desk, program, os.path.join(out, f"double-{run}.log"))

    def clicks(win, delay):
        info = win.info()
        x, y = centre(ADVANCE_BUTTON)
        desk.run("xdotool", "mousemove", str(info["x"] + x), str(info["y"] + y),
                 "click", "--repeat", "2", "--delay", str(delay), "1")
        pause_after_press()

    try:
        quiz.only_window(WELCOME).click(*centre(START_BUTTON))
        pause_after_press()
        test = quiz.only_window(TEST)
        quiz.look(test, "question 1 on screen", question_checks(1))
        for delay, number in DOUBLE_CLICKS:
            clicks(test, delay)
            x, y, _, h = ANSWER_BUTTONS[1]
            test.click(x + 32, y + h // 2)
            quiz.look(test, f"question {number} after a double click {delay} ms apart, answer 1 "
                      "chosen there", question_checks(number, selected=1))
        clicks(test, APART)
        quiz.only_window(RESULTS).click(*centre(EXIT_BUTTON))
        quiz.ended("Exit")
    finally:
        quiz.stop()


# Qt's own options, each of which would show if it reached Qt: mirrored or restyled windows,
# another title or window class, another display or none, a style sheet file read.
QT_OPTIONS = ["-reverse", "-qwindowtitle", "X", "-stylesheet", "/nonexistent/file", "-style",
              "windows", "-name", "other", "-platform", "offscreen", "-display", ":999"]


def welcome_pixels(desk, program, out, name, argv=(), trace=None, env=None, checks=()):
    """Starts the program (under strace when trace names a file), screenshots the welcome
    window once painted and every check passes, and closes it through its frame."""
    log = os.path.join(out, f"{name}.log")
    if trace:
        # A sanitizer build's leak check cannot run under ptrace; the rest of it still does.
        asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        quiz = Quiz(desk, tool("strace"), log,
                    ["-f", "-qq", "-o", trace, "-E", f"ASAN_OPTIONS={asan}", program, *argv], env)
    else:
        quiz = Quiz(desk, program, log, argv, env)
    try:
        welcome = quiz.only_window(WELCOME)
        img = quiz.look(welcome, "the welcome window painted",
                        [painted(WELCOME["back"]), *checks])
        welcome.close_through_frame()
        quiz.ended("closing the welcome window through its frame")
        return img
    finally:
        quiz.stop()


def verdict_widths(img):
    return [ink_width(img, cell) for cell in VERDICT_CELLS]


def close_at(desk, program, out, stage):
    """Closes the program's window through the frame with the test at stage: 0 the welcome
    window, 1 to 5 a question, 6 the results."""
    quiz = Quiz(desk, program, os.path.join(out, f"close-{stage}.log"))
    try:
        win = quiz.only_window(WELCOME)
        quiz.look(win, "the welcome window painted", [painted(WELCOME["back"])])
        if stage > 0:
            win.click(*centre(START_BUTTON))
            pause_after_press()
        for number in range(1, min(stage, 5) + 1):
            win = quiz.only_window(TEST)
            quiz.look(win, f"question {number} on screen", question_checks(number))
            if number < stage:
                win.click(*centre(ADVANCE_BUTTON))
                pause_after_press()
        if stage == 6:
            win = quiz.only_window(RESULTS)
            quiz.look(win, "the results window painted", results_checks())
        title = win.title()
        win.close_through_frame()
        quiz.ended(f"closing {title!r} through its frame")
    finally:
        quiz.stop()


STAGES = ["welcome"] + [f"question {n}" for n in range(1, 6)] + ["results"]
SCENARIOS = ["all_right", "mixed", "by_keys", "options_ignored", "pressed_again",
             "double_clicks"] + \
    [f"close_at_{stage}" for stage in range(len(STAGES))]
AGAIN_RUNS = 3  # per key


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(SCENARIOS))
        return
    if len(sys.argv) < 3 or any(name not in SCENARIOS for name in sys.argv[3:]):
        sys.exit(__doc__)
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    chosen = sys.argv[3:] or SCENARIOS
    logs = os.path.join(out, "logs")
    os.makedirs(logs, exist_ok=True)
    failures = []
    state = {}

    def scenario(name, fn):
        started = time.monotonic()
        try:
            fn()
            print(f"ok    {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception:
            failures.append(name)
            print(f"FAIL  {name}\n{traceback.format_exc()}", flush=True)

    def all_right():
        img = play(desk, program, logs, "all-right", [[q["right"]] for q in QUESTIONS.values()])
        widths = verdict_widths(img)
        assert len(set(widths)) == 1, f"'верно' in all five cells should look alike; widths {widths}"
        state["right_width"] = widths[0]
        check_score(desk, img, 5)

    def mixed():
        if "right_width" not in state:
            all_right()  # what "верно" looks like, to compare with
        # Right; wrong; wrong then right; none; right clicked twice.
        img = play(desk, program, logs, "mixed", [[0], [0], [2, 0], [], [0, 0]], screenshots=out)
        widths = verdict_widths(img)
        narrow = min(widths)
        got = ["верно" if w <= narrow + 1 else "неверно" for w in widths]
        want = ["верно", "неверно", "верно", "неверно", "верно"]
        assert got == want, f"verdicts read {got} (ink widths {widths}), want {want}"
        assert max(widths) >= narrow + 8, f"'неверно' should be wider than 'верно': widths {widths}"
        assert narrow == state["right_width"], "'верно' differs between runs"
        check_score(desk, img, 3)

    def by_keys():
        # Right, wrong, right, right, wrong: 3 of 5.
        img = play_by_keys(desk, program, logs, [0, 2, 0, 1, 1])
        got = verdict_widths(img)
        narrow = min(got)
        read = ["верно" if w <= narrow + 1 else "неверно" for w in got]
        want = ["верно", "неверно", "верно", "верно", "неверно"]
        assert read == want, f"verdicts read {read} (ink widths {got}), want {want}"
        check_score(desk, img, 3)

    def options_ignored():
        plain = welcome_pixels(desk, program, logs, "plain")
        trace = os.path.join(logs, "options.strace")
        with_options = welcome_pixels(desk, program, logs, "options", QT_OPTIONS, trace)
        assert with_options.rgb == plain.rgb, \
            "the welcome window looks different when Qt's options are on the command line"
        with open(trace, encoding="utf-8", errors="replace") as f:
            touched = [line.strip() for line in f
                       if "/nonexistent/file" in line and " execve(" not in line]
        assert not touched, f"the program looked for the style sheet: {touched[:3]}"

    def again():
        for key in ("Return", "space"):
            for run in range(AGAIN_RUNS):
                pressed_again(desk, program, logs, key, run)

    started = time.monotonic()
    with Desk() as desk:
        print(f"Xvfb {desk.display} with fluxbox", flush=True)
        scenarios = {
            "all_right": ("all right, then Exit", all_right),
            "mixed": ("mixed, then Exit (screenshots)", mixed),
            "by_keys": ("by keys alone, the cue where the focus is", by_keys),
            "options_ignored": ("Qt's command-line options ignored", options_ignored),
            "pressed_again": ("Return and Space again after «Результат» end nothing", again),
            "double_clicks": ("a double click on the advance button advances once", lambda: [
                double_clicks(desk, program, logs, run) for run in range(AGAIN_RUNS)]),
        }
        for stage, label in enumerate(STAGES):
            scenarios[f"close_at_{stage}"] = (
                f"closed through the frame at {label}",
                lambda stage=stage: close_at(desk, program, logs, stage))
        for name in chosen:
            scenario(*scenarios[name])
    print(f"{'FAILED: ' + ', '.join(failures) if failures else 'all passed'} "
          f"in {time.monotonic() - started:.1f} s", flush=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
