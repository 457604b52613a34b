# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The whole test taken through the accessibility tree alone, as a screen reader would.

The program runs on its own Xvfb under its own D-Bus session (dbus-run-session), with Qt's
AT-SPI bridge switched on for it alone. A pyatspi client reads the tree at every step and
checks it against the texts as a teacher reads them aloud (heard.py), then chooses answers
and presses buttons only through AT-SPI actions, up to Exit.

    screen_reader.py PROGRAM                      outer: Xvfb, the session, cleaning up
    screen_reader.py --inner PROGRAM PIDFILE      inside the session: the client itself
    screen_reader.py --list-applications          a new client: the applications it finds

What dbus-run-session starts on demand (the accessibility bus launcher, its bus, the
registry) outlives the session; the client writes their process ids down and the outer part
stops them by id.
"""

import faulthandler
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
import a11y_desk  # noqa: E402
import heard  # noqa: E402

APP = "hyperbola-quiz"
TIMEOUT = 15.0
# AT-SPI's name for a push button's role: "push button" on Debian 12, "button" on 13.
BUTTON = ("push button", "button")
# The role of the group holding a question's answers.
GROUP = "form"
# How many object paths, from the first, are tried for a verdict.
PROBED_IDS = 400
# Qt's first accessible object id; object paths are /org/a11y/atspi/accessible/ID.
FIRST_ID = 2**31


def alive(pid, marker):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return marker in f.read()
    except OSError:
        return False


def stop(pid, marker):
    """Stops one process by id, if it is still the one we mean, and returns once it has
    ended, so that it writes nothing into the run's files after."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if not alive(pid, marker):
            return
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + 5
        while alive(pid, marker) and time.monotonic() < deadline:
            time.sleep(0.02)


# ---- outer: display and session ------------------------------------------------------------


def outer(program):
    with tempfile.TemporaryDirectory(prefix="quiz-a11y-") as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        pid_file = os.path.join(tmp, "pids")

        with a11y_desk.xvfb() as display:
            try:
                env = {k: v for k, v in os.environ.items()
                       if not k.startswith(("DBUS_", "AT_SPI", "QT_", "WAYLAND"))}
                env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=tmp,
                           XDG_CONFIG_HOME=os.path.join(tmp, "config"))
                session = subprocess.run(
                    ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                     "--inner", program, pid_file],
                    env=env, timeout=a11y_desk.scaled(120))
                status = session.returncode
            finally:
                if os.path.exists(pid_file):
                    with open(pid_file) as f:
                        for line in f:
                            pid, marker = line.split()
                            stop(int(pid), marker.encode())
    return status


# ---- inner: the client -----------------------------------------------------------------------


class Client:
    """A pyatspi client of the program: reads its tree, follows its events, acts on it."""

    def __init__(self, proc, pid_file):
        import pyatspi
        from gi.repository import Atspi, Gio, GLib  # pyatspi has asked for Atspi 2.0
        self.pyatspi, self.Gio, self.GLib = pyatspi, Gio, GLib
        self.proc = proc
        self.pid_file = pid_file
        self.failures = []
        self.events = []
        self.app = None
        self._a11y = None
        # Each event's source is asked its role by a call with libatspi's own timeout, 0.8 s:
        # a program slowed by the sanitizers on two busy cores answers later, and the event
        # was lost. The test judges what is announced, not how fast; the wait is its deadline.
        Atspi.set_timeout(int(a11y_desk.scaled(10) * 1000), int(a11y_desk.scaled(30) * 1000))
        self.unread = []
        # Qt's bridge sends a child's removal only to clients that also follow state
        # changes, as every screen reader does; so does this one.
        pyatspi.Registry.registerEventListener(
            self._on_event, "object:property-change:accessible-name", "object:children-changed",
            "object:state-changed:showing", "object:property-change:accessible-description")

    def _on_event(self, event):
        try:
            self.events.append((event.type, event.source.getRoleName(), event.source.name,
                                event.detail1))
        except Exception as e:  # a source gone in between tells nothing; said if a wait fails
            self.unread.append(f"{event.type}: {e}")

    def check(self, condition, message):
        if not condition:
            self.failures.append(message)
            print("FAIL", message, flush=True)

    def pump(self):
        context = self.GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait(self, what, probe, timeout=TIMEOUT):
        try:
            return a11y_desk.wait_for(what, probe, timeout, pump=self.pump)
        except AssertionError:
            if self.unread:
                print("events whose source could not be read:", *self.unread[-5:], sep="\n  ",
                      flush=True)
            raise

    def bus_pid(self, connection, name):
        GLib = self.GLib
        return connection.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
            GLib.VariantType("(u)"), self.Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]

    def a11y_bus(self):
        if self._a11y is None:
            session = self.Gio.bus_get_sync(self.Gio.BusType.SESSION, None)
            self._a11y = a11y_desk.accessibility_bus(session)
        return self._a11y

    def find_app(self):
        def found():
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == APP:
                    return app
            return None
        self.app = self.wait("the program in the accessibility registry", found)
        self.note_helpers()

    def note_helpers(self):
        # The launcher owns org.a11y.Bus on the session bus; the registry lives on the
        # accessibility bus, which the launcher's own dbus-daemon runs.
        session = self.Gio.bus_get_sync(self.Gio.BusType.SESSION, None)
        launcher = self.bus_pid(session, "org.a11y.Bus")
        registry = self.bus_pid(self.a11y_bus(), "org.a11y.atspi.Registry")
        daemons = a11y_desk.children(launcher)
        with open(self.pid_file, "w") as f:
            f.write(f"{registry} at-spi2-registryd\n")
            for d in daemons:
                f.write(f"{d} dbus-daemon\n")
            f.write(f"{launcher} at-spi-bus-launcher\n")

    # -- reading the tree

    def showing(self, acc):
        return acc.getState().contains(self.pyatspi.STATE_SHOWING)

    def only_frame(self, title):
        shown = [(f.name, f) for f in self.app if f is not None and self.showing(f)]
        assert [t for t, _ in shown] == [title], f"frames on screen: {[t for t, _ in shown]}"
        return shown[0][1]

    @staticmethod
    def children(acc):
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]

    @staticmethod
    def role_of(acc):
        role = acc.getRoleName()
        return "push button" if role in BUTTON else role

    def read(self, acc):
        """(role, name, description, checked, showing) of each child, in reading order."""
        return [(self.role_of(c), c.name, c.description,
                 c.getState().contains(self.pyatspi.STATE_CHECKED), self.showing(c))
                for c in self.children(acc)]

    def check_all_shown(self, where, got):
        hidden = [(g[0], g[1]) for g in got if not g[4]]
        self.check(not hidden, f"{where}: hidden controls exposed: {hidden}")

    def child(self, acc, role, name):
        for c in self.children(acc):
            if self.role_of(c) == role and c.name == name:
                return c
        raise AssertionError(f"no {role} {name!r} in {acc.name!r}")

    def group_of(self, frame):
        found = [c for c in self.children(frame) if self.role_of(c) == GROUP]
        assert len(found) == 1, f"groups in {frame.name!r}: {len(found)}"
        return found[0]

    @staticmethod
    def act(acc, action):
        a = acc.queryAction()
        names = [a.getName(i) for i in range(a.nActions)]
        assert action in names, f"{acc.name!r} has actions {names}"
        a.doAction(names.index(action))

    # -- what must not reach a client before the results show

    def program_bus_name(self):
        GLib = self.GLib
        names = self.a11y_bus().call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "ListNames", None, GLib.VariantType("(as)"), self.Gio.DBusCallFlags.NONE, 5000,
            None).unpack()[0]
        for name in names:
            if name.startswith(":"):
                try:
                    if self.bus_pid(self.a11y_bus(), name) == self.proc.pid:
                        return name
                except GLib.Error:
                    pass
        raise AssertionError("the program is not on the accessibility bus")

    def verdict_reachable(self):
        """Every object of the program, by its path, that says a verdict."""
        GLib = self.GLib
        bus = self.program_bus_name()
        found = []
        for i in range(PROBED_IDS):
            path = f"/org/a11y/atspi/accessible/{FIRST_ID + i}"
            try:
                reply = self.a11y_bus().call_sync(
                    bus, path, "org.freedesktop.DBus.Properties", "Get",
                    GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")),
                    GLib.VariantType("(v)"), self.Gio.DBusCallFlags.NONE, 2000, None)
            except GLib.Error:
                continue
            name = reply.unpack()[0]
            if heard.RIGHT in name:
                found.append((path, name))
        return found

    def verdict_told(self):
        return [e for e in self.events if e[2] and heard.RIGHT in e[2]]


# ---- the run, step by step ---------------------------------------------------------------------


def welcome_step(c):
    """The title, the number of questions, the rules, then Start, which is pressed."""
    welcome = c.wait("the welcome window", lambda: c.only_frame(heard.WELCOME_TITLE))
    c.check(welcome.getRoleName() == "dialog", f"welcome is a {welcome.getRoleName()}")
    got = c.read(welcome)
    c.check_all_shown("welcome", got)
    want = [("label", text) for text in heard.WELCOME] + [("push button", heard.START)]
    c.check([g[:2] for g in got] == want, f"welcome reads {[g[:2] for g in got]}, want {want}")
    c.act(c.child(welcome, "push button", heard.START), "Press")


def question_step(c, n, chosen):
    """Question n as read, answers chosen in turn by their Toggle action (the last counts),
    then the advance button pressed. Returns the verdict that the choice earns."""
    text, answers, right, graph = heard.QUESTIONS[n - 1]

    def up():
        frame = c.only_frame(heard.TEST_TITLE)
        label = frame.getChildAtIndex(0).name
        assert label == heard.number(n), f"the number label reads {label!r}"
        return frame

    frame = c.wait(f"question {n}", up)
    got = c.read(frame)
    c.check_all_shown(f"question {n}", got)
    want = ([("label", heard.number(n)), ("label", text)] + ([("image", heard.GRAPH)] if graph
                                                            else [])
            + [(GROUP, heard.group_name(n)), ("push button", heard.advance(n))])
    c.check([g[:2] for g in got] == want, f"question {n} reads {[g[:2] for g in got]}, "
                                          f"want {want}")
    # The answers in a group named by the question, each said by its caption alone.
    group = c.group_of(frame)
    inside = c.read(group)
    c.check_all_shown(f"question {n}'s answers", inside)
    want = [("label", heard.ANSWERS_HEADING)] + [("radio button", a) for a in answers]
    c.check([g[:2] for g in inside] == want, f"question {n}'s answers read "
                                             f"{[g[:2] for g in inside]}, want {want}")
    radios = [g for g in inside if g[0] == "radio button"]
    c.check(not any(g[3] for g in radios), f"question {n}: an answer is already checked")
    c.check(not any(g[2] for g in radios), f"question {n}: answers carry a description")

    for index in chosen:
        c.act(c.child(group, "radio button", answers[index]), "Toggle")
    if chosen:
        # Exclusive: the last choice alone stays checked.
        want = [i == chosen[-1] for i in range(len(answers))]

        def checked():
            states = [g[3] for g in c.read(c.group_of(frame)) if g[0] == "radio button"]
            assert states == want, f"checked states {states}, want {want}"
            return True
        c.wait(f"question {n}: answer {chosen[-1]} checked", checked)
    c.check(not c.verdict_told(), f"before advance {n}: a verdict was told: {c.verdict_told()}")
    if n > 1:
        leaked = c.verdict_reachable()
        c.check(not leaked, f"before advance {n}: verdicts reachable by path: {leaked}")
    c.events.clear()
    c.act(c.child(frame, "push button", heard.advance(n)), "Press")
    if n < len(heard.QUESTIONS):
        next_question_told(c, n + 1)
    return heard.RIGHT if chosen and chosen[-1] == right else heard.WRONG


def next_question_told(c, n):
    """The new question is announced by name, so a reader's copy stays current; controls
    coming and going (an answer, the graph) are announced as well."""
    text, answers, _, graph = heard.QUESTIONS[n - 1]
    _, before, _, graph_before = heard.QUESTIONS[n - 2]
    c.wait(f"the caption of question {n} announced", lambda: any(
        t.startswith("object:property-change:accessible-name") and name == text
        for t, role, name, _ in c.events))
    gained = len(answers) > len(before) or graph > graph_before
    lost = len(answers) < len(before) or graph < graph_before
    for change, expected in (("add", gained), ("remove", lost)):
        if expected:
            c.wait(f"question {n}: a child's {change} announced", lambda: any(
                t == f"object:children-changed:{change}" and role in ("dialog", GROUP)
                for t, role, *_ in c.events))


def results_step(c, verdicts):
    """The heading, the table row by row with each verdict said with its number, the score
    with its heading, Exit; all of it showing and announced; then Exit is pressed."""
    frame = c.wait("the results window", lambda: c.only_frame(heard.RESULTS_TITLE))
    got = c.read(frame)
    c.check_all_shown("results", got)
    names = [g[1] for g in got]
    want = ([heard.RESULTS_TITLE] + heard.RESULTS_HEADINGS
            + [heard.verdict_row(i + 1, v) for i, v in enumerate(verdicts)]
            + [heard.score(verdicts.count(heard.RIGHT)), heard.EXIT])
    c.check(names == want, f"results read {names}, want {want}")
    # The probe of the questions' steps does see verdicts once there are some to see.
    c.check(len(c.verdict_reachable()) == 5, f"verdicts by path: {c.verdict_reachable()}")
    c.wait("every verdict announced as showing", lambda: len(
        [e for e in c.events if e[0] == "object:state-changed:showing" and e[3] == 1
         and e[2] and heard.RIGHT in e[2]]) == 5)
    c.act(c.child(frame, "push button", heard.EXIT), "Press")
    status = c.proc.wait(TIMEOUT)
    c.check(status == 0, f"program ended with status {status}")


def registry_restart_step(c):
    """The accessibility registry killed mid-test and started again (by the next client's
    call, as the bus starts it on demand): a screen reader started after that finds the
    program, and this client goes on hearing it."""
    registry = c.bus_pid(c.a11y_bus(), "org.a11y.atspi.Registry")
    os.kill(registry, signal.SIGKILL)
    c.wait("the registry gone", lambda: not alive(registry, b"registryd"))

    def fresh_client_finds_it():
        # A new client on a loaded machine may be slow to start; it is asked again.
        try:
            found = subprocess.run(
                [sys.executable, os.path.abspath(__file__), "--list-applications"],
                capture_output=True, text=True, timeout=a11y_desk.scaled(TIMEOUT)).stdout.split("\n")
        except subprocess.TimeoutExpired as late:
            raise AssertionError(f"a new client gave no answer in {late.timeout:.0f} s") from None
        assert APP in found, f"a new client finds {found}"
        return True
    c.wait("the program found by a new client after the registry restarted",
           fresh_client_finds_it)
    c.note_helpers()  # the new registry is stopped by id too


def list_applications():
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None:
            print(app.name)
    return 0


# A run with right, wrong and missing answers, and one change of mind on question 1.
CHOICES = [[2, 0], [2], [], [1], [1]]


def inner(program, pid_file):
    # A run that hangs says where, before the outer deadline (and ctest's) ends it unheard.
    faulthandler.dump_traceback_later(a11y_desk.scaled(100), exit=True)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program], env=env)
    c = Client(proc, pid_file)
    try:
        c.find_app()
        welcome_step(c)
        verdicts = []
        for n, chosen in enumerate(CHOICES, 1):
            if n == 3:
                registry_restart_step(c)
            verdicts.append(question_step(c, n, chosen))
        results_step(c, verdicts)
    except AssertionError as error:
        c.failures.append(str(error))
        print("FAIL", error, flush=True)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    print("screen reader run:", "FAILED" if c.failures else "passed", flush=True)
    return 1 if c.failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "--list-applications":
        sys.exit(list_applications())
    if sys.argv[1] == "--inner":
        sys.exit(inner(*sys.argv[2:4]))
    sys.exit(outer(sys.argv[1]))
