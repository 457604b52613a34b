# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The whole test taken through the accessibility tree alone, as a screen reader would.

The program runs on its own Xvfb under its own D-Bus session (dbus-run-session), with Qt's
AT-SPI bridge switched on for it alone. A pyatspi client reads the tree at every step and
checks it against the question bank (printed by bank_json), then chooses answers and presses
buttons only through AT-SPI actions, up to Exit.

    screen_reader.py PROGRAM BANK_JSON            outer: Xvfb, the session, cleaning up
    screen_reader.py --inner PROGRAM BANK PIDFILE inside the session: the client itself

What dbus-run-session starts on demand (the accessibility bus launcher, its bus, the
registry) outlives the session; the client writes their process ids down and the outer part
stops them by id.
"""

import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
import a11y_desk  # noqa: E402

APP = "hyperbola-quiz"
WELCOME = "График функции y=k \u00f7 x"  # window names as spoken
TEST = "Тест График функции y=k \u00f7 x"
RESULTS = "Результаты теста"  # the results window is named by its heading
TIMEOUT = 15.0
# AT-SPI's name for a push button's role: "push button" on Debian 12, "button" on 13.
BUTTON = ("push button", "button")
# The role of the group holding a question's answers.
GROUP = "panel"
# How many object paths, from the first, are tried for a verdict.
PROBED_IDS = 400
# Qt's first accessible object id; object paths are /org/a11y/atspi/accessible/ID.
FIRST_ID = 2**31


def speakable(text):
    """The bank's text as a teacher reads it: "№" is "номер", a hyphen before a number a
    minus sign, white space single."""
    text = text.replace("№", "номер ")
    text = re.sub(r"(^|[\s=(])-(?=\s*\d)", "\\1\u2212", text)
    text = re.sub(r"(?<=[\w)])\s*/\s*(?=[\w(])", " \u00f7 ", text).replace('"', "")
    return " ".join(text.split())


def wait_for(what, probe, timeout=TIMEOUT, pump=None):
    """Polls probe() until it returns something truthy; pump() runs between polls."""
    deadline = time.monotonic() + timeout
    last = None
    interval = 0.01
    while True:
        try:
            result = probe()
            if result:
                return result
        except AssertionError as error:
            last = error
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}" + (f": {last}" if last else ""))
        if pump:
            pump()
        time.sleep(interval)
        interval = min(interval * 1.5, 0.1)


def alive(pid, marker):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return marker in f.read()
    except OSError:
        return False


def stop(pid, marker):
    """Stops one process by id, if it is still the one we mean."""
    if not alive(pid, marker):
        return
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + 5
    while alive(pid, marker) and time.monotonic() < deadline:
        time.sleep(0.02)
    if alive(pid, marker):
        os.kill(pid, signal.SIGKILL)


# ---- outer: display and session ------------------------------------------------------------


def outer(program, bank_json):
    with tempfile.TemporaryDirectory(prefix="quiz-a11y-") as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        bank_file = a11y_desk.write_bank(tmp, bank_json)
        pid_file = os.path.join(tmp, "pids")

        with a11y_desk.xvfb() as display:
            try:
                env = {k: v for k, v in os.environ.items()
                       if not k.startswith(("DBUS_", "AT_SPI", "QT_", "WAYLAND"))}
                env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=tmp,
                           XDG_CONFIG_HOME=os.path.join(tmp, "config"))
                session = subprocess.run(
                    ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                     "--inner", program, bank_file, pid_file],
                    env=env, timeout=120)
                status = session.returncode
            finally:
                if os.path.exists(pid_file):
                    with open(pid_file) as f:
                        for line in f:
                            pid, marker = line.split()
                            stop(int(pid), marker.encode())
    return status


# ---- inner: the client -----------------------------------------------------------------------


def inner(program, bank_file, pid_file):
    import pyatspi
    from gi.repository import Gio, GLib

    with open(bank_file, encoding="utf-8") as f:
        bank = json.load(f)
    wrong, right = bank["verdicts"]
    questions = bank["questions"]

    def pump():
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def bus_pid(connection, name):
        reply = connection.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
            GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    def note_helpers():
        # The launcher owns org.a11y.Bus on the session bus; the registry lives on the
        # accessibility bus, which the launcher's own dbus-daemon runs.
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        launcher = bus_pid(session, "org.a11y.Bus")
        a11y = a11y_desk.accessibility_bus(session)
        registry = bus_pid(a11y, "org.a11y.atspi.Registry")
        daemons = [int(p) for p in os.listdir("/proc") if p.isdigit()
                   and parent_of(int(p)) == launcher]
        with open(pid_file, "w") as f:
            f.write(f"{registry} at-spi2-registryd\n")
            for d in daemons:
                f.write(f"{d} dbus-daemon\n")
            f.write(f"{launcher} at-spi-bus-launcher\n")

    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)
            print("FAIL", message, flush=True)

    # Events: the captions that change while the tree is being read, and children coming
    # and going. Qt's bridge sends a child's removal only to clients that also follow state
    # changes, as every screen reader does; so does this one.
    events = []

    def on_event(event):
        try:
            events.append((event.type, event.source.getRoleName(), event.source.name,
                           event.detail1))
        except Exception:  # a source gone in between tells nothing
            pass

    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:children-changed",
        "object:state-changed:showing", "object:property-change:accessible-description")

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program], env=env)
    try:
        def find_app():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == APP:
                    return app
            return None

        app = wait_for("the program in the accessibility registry", find_app, pump=pump)
        note_helpers()
        a11y_connection = []

        def a11y_bus():
            if not a11y_connection:
                session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
                a11y_connection.append(a11y_desk.accessibility_bus(session))
            return a11y_connection[0]

        def showing(acc):
            return acc.getState().contains(pyatspi.STATE_SHOWING)

        def frames():
            return [(f.name, f) for f in app if f is not None and showing(f)]

        def only_frame(title):
            shown = frames()
            assert [t for t, _ in shown] == [title], f"frames on screen: {[t for t, _ in shown]}"
            return shown[0][1]

        def children(frame):
            return [frame.getChildAtIndex(i) for i in range(frame.childCount)]

        def role_of(acc):
            role = acc.getRoleName()
            return "push button" if role in BUTTON else role

        def read(frame):
            """(role, name, description, checked, showing) of each child, in reading order."""
            return [(role_of(c), c.name, c.description,
                     c.getState().contains(pyatspi.STATE_CHECKED), showing(c))
                    for c in children(frame)]

        def check_all_shown(where, got):
            hidden = [(g[0], g[1]) for g in got if not g[4]]
            check(not hidden, f"{where}: hidden controls exposed: {hidden}")

        def question_up(n):
            frame = only_frame(TEST)
            number = frame.getChildAtIndex(0).name
            assert number == f"Вопрос номер {n}", f"the number label reads {number!r}"
            return frame

        def group_of(frame):
            found = [c for c in children(frame) if role_of(c) == GROUP]
            assert len(found) == 1, f"groups in {frame.name!r}: {len(found)}"
            return found[0]

        def checked_answers(frame, want):
            states = [g[3] for g in read(group_of(frame)) if g[0] == "radio button"]
            assert states == want, f"checked states {states}, want {want}"
            return True

        def act(acc, action):
            a = acc.queryAction()
            names = [a.getName(i) for i in range(a.nActions)]
            assert action in names, f"{acc.name!r} has actions {names}"
            a.doAction(names.index(action))

        def child(frame, role, name):
            for c in children(frame):
                if role_of(c) == role and c.name == name:
                    return c
            raise AssertionError(f"no {role} {name!r} in {frame.name!r}")

        # Nothing about a verdict may reach any client before the results window shows:
        # no event carries one, and no object of the program, walked to or reached by its
        # path, says one.
        def program_bus_name():
            names = a11y_bus().call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "ListNames", None, GLib.VariantType("(as)"), Gio.DBusCallFlags.NONE, 5000,
                None).unpack()[0]
            for name in names:
                if name.startswith(":"):
                    try:
                        if bus_pid(a11y_bus(), name) == proc.pid:
                            return name
                    except GLib.Error:
                        pass
            raise AssertionError("the program is not on the accessibility bus")

        def verdict_reachable():
            bus = program_bus_name()
            found = []
            for i in range(PROBED_IDS):
                path = f"/org/a11y/atspi/accessible/{FIRST_ID + i}"
                try:
                    reply = a11y_bus().call_sync(
                        bus, path, "org.freedesktop.DBus.Properties", "Get",
                        GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")),
                        GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 2000, None)
                except GLib.Error:
                    continue
                name = reply.unpack()[0]
                if "верно" in name:
                    found.append((path, name))
            return found

        def verdict_told():
            return [e for e in events if e[2] and "верно" in e[2]]

        # Welcome: title, the number of questions, the rules, then Start.
        welcome = wait_for("the welcome window", lambda: only_frame(WELCOME), pump=pump)
        check(welcome.getRoleName() == "dialog", f"welcome is a {welcome.getRoleName()}")
        got = read(welcome)
        check_all_shown("welcome", got)
        check([r for r, *_ in got] == ["label", "label", "label", "push button"],
              f"welcome roles {got}")
        check(got[0][1] == "Тест График функции у=k \u00f7 х", f"welcome title {got[0][1]!r}")
        check(got[1][1] == "Тест состоит из 5 вопросов.", f"welcome count {got[1][1]!r}")
        check(got[2][1].startswith("Вам необходимо отметить переключатель"), f"rules {got[2][1]!r}")
        check(got[3][1] == "Начать тест", f"start button {got[3][1]!r}")
        act(child(welcome, "push button", "Начать тест"), "Press")

        # A run with right, wrong and missing answers, and one change of mind on question 1.
        choices = [[2, 0], [2], [], [1], [1]]
        expected = []
        for q, chosen in zip(questions, choices):
            n = q["number"]
            frame = wait_for(f"question {n}", lambda: question_up(n), pump=pump)
            got = read(frame)
            check_all_shown(f"question {n}", got)
            roles = [r for r, *_ in got]
            want_roles = (["label", "label"] + (["image"] if q["picture"] else [])
                          + [GROUP, "push button"])
            check(roles == want_roles, f"question {n}: roles {roles}, want {want_roles}")
            # The question as spoken, then the answers in a group named by it.
            text = speakable(q["text"])
            check(got[1][1] == text, f"question {n}: text {got[1][1]!r}, want {text!r}")
            if q["picture"]:
                check(got[2][1].startswith("График функции y = 2 \u00f7 x"), f"graph text {got[2][1]!r}")
            group = group_of(frame)
            check(group.name.startswith(f"Вопрос номер {n}. {text}"),
                  f"question {n}: the answers' group is named {group.name!r}")
            inside = read(group)
            check_all_shown(f"question {n}'s answers", inside)
            check(inside[0][:2] == ("label", "Варианты ответа"), f"answers' heading {inside[0]}")
            radios = [g for g in inside if g[0] == "radio button"]
            answers = [speakable(a) for a in q["answers"]]
            check([g[1] for g in radios] == answers,
                  f"question {n}: answers {[g[1] for g in radios]}, want {answers}")
            check(not any(g[3] for g in radios), f"question {n}: an answer is already checked")
            check(not any(g[2] for g in radios), f"question {n}: answers carry a description")
            check(got[-1][1] == q["advance"], f"question {n}: button {got[-1][1]!r}")

            for index in chosen:
                act(child(group, "radio button", answers[index]), "Toggle")
            if chosen:
                # Exclusive: the last choice alone stays checked.
                want = [i == chosen[-1] for i in range(len(q["answers"]))]
                wait_for(f"question {n}: answer {chosen[-1]} checked",
                         lambda: checked_answers(frame, want), pump=pump)
            expected.append(right if chosen and chosen[-1] == q["right"] else wrong)
            check(not verdict_told(), f"before advance {n}: a verdict was told: {verdict_told()}")
            if n > 1:
                leaked = verdict_reachable()
                check(not leaked, f"before advance {n}: verdicts reachable by path: {leaked}")
            events.clear()
            act(child(frame, "push button", q["advance"]), "Press")
            if n < len(questions):
                # The new question is announced by name, so a reader's copy stays current.
                nxt = questions[n]
                nxt_text = speakable(nxt["text"])
                wait_for(f"the caption of question {n + 1} announced", lambda: any(
                    t.startswith("object:property-change:accessible-name") and name == nxt_text
                    for t, role, name, _ in events), pump=pump)
                # Controls coming and going (an answer, the graph) are announced as well.
                gained = (len(nxt["answers"]) > len(q["answers"])
                          or nxt["picture"] > q["picture"])
                lost = (len(nxt["answers"]) < len(q["answers"])
                        or nxt["picture"] < q["picture"])
                for change, expected_change in (("add", gained), ("remove", lost)):
                    if expected_change:
                        wait_for(f"question {n + 1}: a child's {change} announced", lambda: any(
                            t == f"object:children-changed:{change}" and role in ("dialog", GROUP)
                            for t, role, *_ in events), pump=pump)

        # Results: the heading, the table row by row with each verdict said with its
        # number, the score with its heading, Exit; all of it showing.
        frame = wait_for("the results window", lambda: only_frame(RESULTS), pump=pump)
        got = read(frame)
        check_all_shown("results", got)
        names = [g[1] for g in got]
        score = str(expected.count(right))
        want = (["Результаты теста", "номер вопрса", "вы ответили"]
                + [f"Вопрос {i + 1}, {v}" for i, v in enumerate(expected)]
                + [f"Правильных ответов, {score}", "Выход"])
        check(names == want, f"results read {names}, want {want}")
        # The probe above does see verdicts once there are some to see.
        check(len(verdict_reachable()) == 5, f"verdicts by path: {verdict_reachable()}")
        wait_for("every verdict announced as showing",
                 lambda: len([e for e in events if e[0] == "object:state-changed:showing"
                              and e[3] == 1 and e[2] and "верно" in e[2]]) == 5, pump=pump)
        act(child(frame, "push button", "Выход"), "Press")
        status = proc.wait(TIMEOUT)
        check(status == 0, f"program ended with status {status}")
    except AssertionError as error:
        failures.append(str(error))
        print("FAIL", error, flush=True)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    print("screen reader run:", "FAILED" if failures else "passed", flush=True)
    return 1 if failures else 0


def parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return None


if __name__ == "__main__":
    if sys.argv[1] == "--inner":
        sys.exit(inner(*sys.argv[2:5]))
    sys.exit(outer(*sys.argv[1:3]))
