# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows program under Wine, played as the Linux end-to-end tests play the Linux one.

usage: quiz_under_wine.py EXE DRAWN_RESULTS_EXE OUTPUT_FOLDER SCENARIO

On Xvfb with fluxbox and a new Wine prefix: whole tests by mouse (all right; mixed) and by
keys through all five questions, each window's size, place, paint and controls checked and
the score compared with the results window the program's own code draws under Wine with that
score (so Windows' fonts and metrics are the yardstick); a window closed through its frame
at the welcome window, question 3 and the results; a second start, which must end at once
and bring the minimised first window back instead of opening another.
"""

import os
import sys
import time
import traceback

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
from wine_desk import WineDesk, play_as_on_windows  # noqa: E402
from xdesk import scaled, wait_for  # noqa: E402
import quiz_on_real_x as e2e  # noqa: E402

play_as_on_windows(e2e)


def second_start(desk, program, out):
    first = e2e.Quiz(desk, program, os.path.join(out, "first.log"))
    try:
        welcome = first.only_window(e2e.WELCOME)
        first.look(welcome, "the welcome window painted", [e2e.painted(e2e.WELCOME["back"])])
        desk.run("xdotool", "windowminimize", str(welcome.id))
        wait_for("the welcome window minimised", lambda: not welcome.info()["mapped"])
        second = e2e.Quiz(desk, program, os.path.join(out, "second.log"))
        try:
            status = second.proc.wait(timeout=scaled(30))
        except Exception:
            second.stop()
            raise AssertionError("the second start still runs 30 s later") from None
        assert status == 0, f"the second start ended with status {status}: {second.stderr()}"
        win = first.only_window(e2e.WELCOME)
        assert win.id == welcome.id, "another welcome window is shown instead of the first"
        wait_for("the first window active again",
                 lambda: int(desk.run("xdotool", "getactivewindow").split()[0]) == welcome.id)
        welcome.close_through_frame()
        first.ended("closing the welcome window through its frame")
    finally:
        first.stop()


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    exe, drawn, out = (os.path.abspath(a) for a in sys.argv[1:4])
    name = sys.argv[4]
    logs = os.path.join(out, name)
    os.makedirs(logs, exist_ok=True)
    started = time.monotonic()
    with WineDesk() as desk:
        program = desk.launcher(exe, "hyperbola-quiz")
        os.environ["QUIZ_DRAWN_RESULTS"] = desk.launcher(drawn, "drawn-results")
        right = [[q["right"]] for q in e2e.QUESTIONS.values()]
        if name == "all_right":
            img = e2e.play(desk, program, logs, "all-right", right, screenshots=logs)
            widths = e2e.verdict_widths(img)
            assert len(set(widths)) == 1, f"'верно' in all five cells should look alike: {widths}"
            e2e.check_score(desk, img, 5)
        elif name == "mixed":
            img = e2e.play(desk, program, logs, "mixed", [[0], [0], [2, 0], [], [0, 0]])
            widths = e2e.verdict_widths(img)
            narrow = min(widths)
            got = ["верно" if w <= narrow + 1 else "неверно" for w in widths]
            assert got == ["верно", "неверно", "верно", "неверно", "верно"], f"verdicts {got} {widths}"
            e2e.check_score(desk, img, 3)
        elif name == "by_keys":
            img = e2e.play_by_keys(desk, program, logs, [0, 2, 0, 1, 1])
            widths = e2e.verdict_widths(img)
            narrow = min(widths)
            got = ["верно" if w <= narrow + 1 else "неверно" for w in widths]
            assert got == ["верно", "неверно", "верно", "верно", "неверно"], f"verdicts {got} {widths}"
            e2e.check_score(desk, img, 3)
        elif name.startswith("close_at_"):
            e2e.close_at(desk, program, logs, int(name[len("close_at_"):]))
        elif name == "second_start":
            second_start(desk, program, logs)
        else:
            sys.exit(f"quiz_under_wine.py: no scenario {name}")
    print(f"ok    {name} ({time.monotonic() - started:.1f} s)")


if __name__ == "__main__":
    try:
        main()
    except Exception:
        traceback.print_exc()
        sys.exit(1)
