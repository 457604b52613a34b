# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""One test per display, and a second start that brings it forward as the desktop allows.

usage: sessions_on_real_x.py PROGRAM OUTPUT_FOLDER WM SCENARIO
       sessions_on_real_x.py --list

Scenarios: two_displays_one_bus (two Xvfb displays of one account sharing a session bus, as
dbus-user-session gives them: each opens its own test, and a second start on either raises
that display's own) and taskbar_switch (another window activated the way a taskbar does it,
then a second start, at the welcome window and at question 1: the test comes to the front
with the keyboard). The program's logs go to OUTPUT_FOLDER/WM-SCENARIO/.
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quiz_on_real_x import START_BUTTON, TEST, WELCOME, Quiz, centre  # noqa: E402
from xdesk import Desk, Image, scaled, scenario_main, wait_for  # noqa: E402
from desk_support import Timeout  # noqa: E402


def second_start(desk, program, log):
    """A second start on this desk: it ends with status 0 and shows nothing of its own."""
    proc = desk.spawn([program], log)
    try:
        status = proc.wait(timeout=scaled(20))
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        raise AssertionError("the second start still runs after 20 s") from None
    with open(log, encoding="utf-8", errors="replace") as f:
        said = f.read()
    assert status == 0, f"the second start ended with status {status}: {said}"


def mapped_titles(quiz):
    return [w.title() for w in quiz.mapped()]


def two_displays_one_bus(wm, program, out):
    with Desk(wm=wm, session_bus=True) as a, \
         Desk(wm=wm, session_bus=a.env["DBUS_SESSION_BUS_ADDRESS"]) as b:
        first_a = Quiz(a, program, os.path.join(out, "a.log"))
        first_b = None
        try:
            first_a.only_window(WELCOME)
            # The same account on another display: a test of its own there, not a raise on A.
            first_b = Quiz(b, program, os.path.join(out, "b.log"))
            first_b.only_window(WELCOME)
            for desk, first, name in ((a, first_a, "a"), (b, first_b, "b")):
                second_start(desk, program, os.path.join(out, f"second-{name}.log"))
                assert first.proc.poll() is None, f"the test on {name} ended: {first.stderr()}"
            for quiz, name in ((first_a, "a"), (first_b, "b")):
                titles = mapped_titles(quiz)
                assert titles == [WELCOME["title"]], f"mapped windows on {name}: {titles}"
        finally:
            first_a.stop()
            if first_b:
                first_b.stop()


def uncovered(desk, win):
    """Whether the window's client area on the screen is exactly what it draws: nothing lies
    over it. (fluxbox and icewm keep no stacking order in _NET_CLIENT_LIST_STACKING.)"""
    info = win.info()
    own = win.screenshot()
    screen = Image.from_ppm(desk.run_bytes("import", "-window", "root", "-depth", "8", "ppm:-"))
    stride = own.width * 3
    for row in range(own.height):
        at = ((info["y"] + row) * screen.width + info["x"]) * 3
        if screen.rgb[at:at + stride] != own.rgb[row * stride:(row + 1) * stride]:
            return False
    return True


def focus(desk):
    return int(desk.run("xdotool", "getwindowfocus").split()[0])


def focus_name(desk):
    """The focused window's name: xmessage takes the focus on one of its windows of that name."""
    return desk.run("xdotool", "getwindowfocus", "getwindowname").strip()


def where_things_stand(desk, quiz, win, out, state):
    """What a failed raise leaves to look at: who has the keyboard, what the window manager
    holds of the window, the logs' ends; the screen is kept as a picture."""
    def ask(*argv):
        try:
            return desk.run(*argv).strip()
        except subprocess.CalledProcessError as e:
            return f"({argv[0]} failed: {e.returncode})"
    screen = Image.from_ppm(desk.run_bytes("import", "-window", "root", "-depth", "8", "ppm:-"))
    picture = os.path.join(out, f"screen-{state}.png")
    screen.save_png(picture)
    wm_log = desk.wm_name + ".log"
    shutil.copy(os.path.join(desk.tmp.name, wm_log), os.path.join(out, wm_log))
    with open(os.path.join(out, f"second-{state}.log"), errors="replace") as f:
        second = f.read()
    return "\n".join([
        f"  the test's window: 0x{win.id:x}; the keyboard's: 0x{focus(desk):x} "
        f"{ask('xdotool', 'getwindowfocus', 'getwindowname')!r}",
        f"  nothing over the test's window: {uncovered(desk, win)}; the screen: {picture}",
        f"  {ask('xprop', '-root', '_NET_ACTIVE_WINDOW')}",
        f"  {ask('xprop', '-root', '_NET_CLIENT_LIST_STACKING')}",
        f"  of the test's window: {ask('xprop', '-id', str(win.id), '_NET_WM_STATE', 'WM_STATE')}",
        f"  the program said: {quiz.stderr()[-600:]!r}",
        f"  the second start said: {second[-600:]!r}",
        f"  {desk.wm_name} said (all of it in {out}): {desk.log_tail(wm_log, 15)!r}",
    ])


def taskbar_switch(wm, program, out):
    with Desk(size=(1366, 768), wm=wm, session_bus=True) as desk:
        quiz = Quiz(desk, program, os.path.join(out, "program.log"))
        quiz.only_window(WELCOME)
        # Covering the test's window, as a student's browser would.
        other = subprocess.Popen(["xmessage", "-geometry", "900x600+200+100", "other"],
                                 env=desk.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            wins = wait_for("the other window", lambda: desk.run(
                "xdotool", "search", "--onlyvisible", "--name", "^xmessage$").split())
            other_id = int(wins[0])
            for state, design in (("welcome", WELCOME), ("question1", TEST)):
                win = wait_for(f"{design['title']!r} mapped", lambda: [
                    w for w in quiz.mapped() if w.title() == design["title"]])[0]

                def in_front():
                    return focus(desk) == win.id and uncovered(desk, win)
                # The switch away must be seen to happen. The other window has the keyboard
                # from its own map already, and a busy window manager may handle the switch
                # only after the second start has taken its time: the switch is then the later
                # action, and the raise is rightly refused. So the test's window first.
                desk.run("xdotool", "windowactivate", str(win.id))
                wait_for(f"{design['title']!r} in front with the keyboard before the switch",
                         in_front)
                # A taskbar's switch: _NET_ACTIVE_WINDOW from a pager, which every window
                # manager obeys.
                desk.run("xdotool", "windowactivate", str(other_id))
                wait_for("the other window active with the keyboard, over the test",
                         lambda: focus_name(desk) == "xmessage" and not uncovered(desk, win))
                second_start(desk, program, os.path.join(out, f"second-{state}.log"))
                try:
                    wait_for(f"{design['title']!r} in front with the keyboard after the "
                             "second start", in_front)
                except Timeout as e:
                    raise Timeout(f"{e}\n{where_things_stand(desk, quiz, win, out, state)}") \
                        from None
                if state == "welcome":
                    win.click(*centre(START_BUTTON))
            titles = mapped_titles(quiz)
            assert titles == [TEST["title"]], f"mapped windows of the program: {titles}"
        finally:
            other.kill()
            other.wait()
            quiz.stop()


SCENARIOS = {
    "two_displays_one_bus": ("two displays on one session bus", two_displays_one_bus),
    "taskbar_switch": ("a second start after a taskbar switch", taskbar_switch),
}


def play(scenario, wm, program, out, key):
    folder = os.path.join(out, f"{wm}-{key}")
    os.makedirs(folder, exist_ok=True)
    scenario(wm, program, folder)


def main():
    scenario_main(__doc__, SCENARIOS, play)


if __name__ == "__main__":
    main()
