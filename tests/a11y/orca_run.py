# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A whole test taken by keys alone with Orca, the screen reader, under a Russian locale.

What Orca says is recorded as a voice would get it: speech-dispatcher runs with an output
module whose "synthesis" appends the text to a file, after the server's own symbol rules
(the ones that turn "-" into "дефис"). The run checks what each window says when it arrives,
what each answer says as the focus moves, and that no verdict is spoken before the results.
Orca 43 (Debian 12) and Orca 48 (Debian 13) word roles differently («нажимаемая кнопка» and
«кнопка»); both are accepted, and everything else is checked alike.

    orca_run.py [--orca-later] [--punctuation none|all] PROGRAM    outer: Xvfb, locale, session
    orca_run.py --inner ARGS...              inside the session: the run itself

--orca-later starts the program first and Orca after it: a screen reader started later
must hear the program too. --punctuation sets Orca's punctuation level («нет», «все»): the
maths must be heard in the same words at either, as the program names its signs in words.

Every process started is stopped by its id; services the session buses start on demand are
found as children of those buses and stopped by id as well.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
import a11y_desk  # noqa: E402
import heard  # noqa: E402
from heard import voiced  # noqa: E402

TIMEOUT = 30.0  # for one thing to be said; Orca is slow to start on a loaded machine
ORCA_WAIT = 200.0  # for another Orca on the machine to end
HOLD = "0.1"  # seconds a key is held, as a hand holds it
# Seconds a slow hand holds Return: past X's key repeat delay (660 ms unless set), so the key
# repeats while held, and Orca echoes each repeat, stopping speech for it.
SLOW_HOLD = 1.2

# Words Orca adds to a focused control's caption: its role in either Orca's wording (the
# hyphen of «радио-кнопка» comes as «дефис» once or twice), its state, and the echo of the
# key that moved the focus. As heard (see heard.voiced).
ROLE_AND_STATE = re.compile(
    r"\b(нажимаемая кнопка|радио( дефис)* кнопка|кнопка|не выбрано|выбрано|табуляция)\b")


def wait_for(what, probe, timeout=TIMEOUT):
    return a11y_desk.wait_for(what, probe, timeout)


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def stop(pid, hard=False):
    """Stops one process by id; SIGKILL if asked or if SIGTERM is not enough. Returns once
    it has ended, so that it writes nothing into the run's files after."""
    for sig in ([] if hard else [signal.SIGTERM]) + [signal.SIGKILL]:
        if not alive(pid):
            return
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + 5
        while alive(pid) and time.monotonic() < deadline:
            time.sleep(0.02)


def other_orcas():
    found = []
    for p in os.listdir("/proc"):
        try:
            with open(f"/proc/{p}/comm") as f:
                if f.read().strip() == "orca" and alive(int(p)):
                    found.append(int(p))
        except (OSError, ValueError):
            pass
    return found


# ---- outer: display, locale, session ------------------------------------------------------


def russian_locale(tmp):
    """Environment for ru_RU.UTF-8: the system's if it has it, else one built privately."""
    have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if any(name.lower() in ("ru_ru.utf8", "ru_ru.utf-8") for name in have):
        return {"LANG": "ru_RU.UTF-8"}
    path = os.path.join(tmp, "locale")
    os.mkdir(path)
    subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(path, "ru_RU.UTF-8")],
                   check=True, capture_output=True)
    return {"LANG": "ru_RU.UTF-8", "LOCPATH": path}


def outer(argv):
    later = "--orca-later" in argv
    punctuation = argv[argv.index("--punctuation") + 1] if "--punctuation" in argv else "most"
    program = argv[-1]
    print(subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout.strip(),
          flush=True)
    with tempfile.TemporaryDirectory(prefix="quiz-orca-") as tmp:
        for sub in ("runtime", "home", "config", "data", "cache"):
            os.mkdir(os.path.join(tmp, sub), 0o700)
        pid_file = os.path.join(tmp, "pids")

        status = 1
        with a11y_desk.xvfb() as display:
            try:
                env = {k: v for k, v in os.environ.items()
                       if not k.startswith(("DBUS_", "AT_SPI", "QT_", "WAYLAND", "SPEECHD",
                                            "LC_", "XDG_", "GTK_", "LANG"))
                       or k == "QUIZ_KEEP_ORCA_DEBUG"}
                env.update(DISPLAY=display, HOME=os.path.join(tmp, "home"),
                           XDG_RUNTIME_DIR=os.path.join(tmp, "runtime"),
                           XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                           XDG_DATA_HOME=os.path.join(tmp, "data"),
                           XDG_CACHE_HOME=os.path.join(tmp, "cache"),
                           GSETTINGS_BACKEND="memory")
                env.update(russian_locale(tmp))
                session = subprocess.run(
                    ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__),
                     "--inner", "later" if later else "first", program, tmp, pid_file,
                     punctuation],
                    env=env, timeout=ORCA_WAIT + a11y_desk.scaled(200))
                status = session.returncode
            finally:
                if os.path.exists(pid_file):
                    with open(pid_file) as f:
                        for line in f:
                            stop(int(line))
    return status


# ---- inner: speech, the screen reader, the program ------------------------------------------


SPEECHD_CONF = """\
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogDir "{log}"
LogLevel 3
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
DefaultLanguage "ru"
"""

MODULE_CONF = """\
GenericExecuteSynth "{script} \\'$DATA\\'"
AddVoice "ru" "MALE1" "ru"
AddVoice "en" "MALE1" "en"
GenericLanguage "ru" "ru" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericMaxChunkLength 100000
"""

# One utterance a line, as the voice would have got it.
SPEAK_SCRIPT = """\
#!/bin/sh
printf '%s\\n' "$1" | tr '\\n' ' ' >> "{out}"
printf '\\n' >> "{out}"
"""


class Speech:
    """What was spoken, and marks in it, one per key pressed."""

    def __init__(self, path):
        self.path = path

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def since(self, mark):
        return self.text()[mark:]

    def mark(self):
        return len(self.text())

    def wait(self, what, mark, *phrases, timeout=TIMEOUT):
        """Waits until every phrase (a name the program gives) was heard after mark, in
        order; returns all that was said since mark."""
        wanted = [voiced(p) for p in phrases]

        def said():
            text = voiced(self.since(mark))
            at = 0
            for p in wanted:
                at = text.find(p, at)
                if at < 0:
                    return False
                at += len(p)
            return True
        try:
            wait_for(what, said, timeout)
        except AssertionError:
            raise AssertionError(f"timed out waiting for {what}: said {self.since(mark)!r}")
        return self.since(mark)


class Desk:
    """The session's services, Orca and the program, each started here and stopped by id."""

    def __init__(self, program, tmp, pid_file):
        from gi.repository import Gio
        self.program, self.tmp, self.pid_file = program, tmp, pid_file
        self.session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.started = []
        self.failures = []
        self.proc = None
        self.orca = None
        self.keep_debug = os.environ.get("QUIZ_KEEP_ORCA_DEBUG")
        self.speech = Speech(os.path.join(tmp, "spoken.txt"))

    def check(self, condition, message):
        if not condition:
            self.failures.append(message)
            print("FAIL", message, flush=True)

    def note(self, pid):
        self.started.append(pid)
        with open(self.pid_file, "a") as f:
            f.write(f"{pid}\n")

    def spawn(self, argv, name, **kw):
        log = open(os.path.join(self.tmp, name + ".log"), "w")
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=log, **kw)
        self.note(proc.pid)
        return proc

    def bus_pid(self, connection, name):
        from gi.repository import Gio, GLib
        return connection.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
            GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]

    def name_owned(self, name):
        from gi.repository import GLib
        reply = self.session.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"), 0, 5000, None)
        return reply.unpack()[0]

    def start_services(self):
        """The accessibility bus, speech-dispatcher with the recording module, fluxbox."""
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   "at-spi-bus-launcher")
        wait_for("the accessibility bus", lambda: self.name_owned("org.a11y.Bus"))
        speech_dir = os.path.join(self.tmp, "speechd")
        os.makedirs(os.path.join(speech_dir, "modules"))
        os.makedirs(os.path.join(speech_dir, "log"))
        script = os.path.join(speech_dir, "speak.sh")
        with open(script, "w") as f:
            f.write(SPEAK_SCRIPT.format(out=self.speech.path))
        os.chmod(script, 0o755)
        with open(os.path.join(speech_dir, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(log=os.path.join(speech_dir, "log")))
        with open(os.path.join(speech_dir, "modules", "file.conf"), "w") as f:
            f.write(MODULE_CONF.format(script=script))
        self.spawn(["speech-dispatcher", "-s", "-t", "0", "-C", speech_dir], "speech-dispatcher")
        self.spawn(["fluxbox"], "fluxbox")
        wait_for("the window manager", lambda: subprocess.run(
            ["wmctrl", "-m"], capture_output=True).returncode == 0)

    def start_orca(self):
        # Orca will not start while another Orca of the same user runs anywhere on the
        # machine: wait for that one to end, and try again if one came up in between.
        debug = (["--debug-file=" + os.path.join(self.tmp, "orca-debug.txt")]
                 if self.keep_debug else [])
        deadline = time.monotonic() + ORCA_WAIT
        while True:
            wait_for("no other Orca running", lambda: not other_orcas(),
                     timeout=max(1.0, deadline - time.monotonic()))
            before = self.speech.mark()
            self.orca = self.spawn(["orca", *debug], "orca")
            # Orca says it is on first thing; from then on it listens.
            wait_for("Orca to speak or give up", lambda: self.speech.since(before).strip()
                     or self.orca.poll() is not None)
            if self.orca.poll() is None or time.monotonic() > deadline:
                break
        wait_for("Orca to speak", lambda: self.speech.since(before).strip())

    def start_program(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
        self.proc = subprocess.Popen([self.program], env=env, stdin=subprocess.DEVNULL)
        self.note(self.proc.pid)

    def key(self, name, echo=None, hold=HOLD):
        """One key pressed as a hand presses it: down, held a moment (hold seconds), up. With
        echo, the key is let go only once Orca has said it, as a hand is no quicker than its
        ear: a loaded machine can make Orca handle the press later than a hand lets go."""
        mark = self.speech.mark()
        subprocess.run(["xdotool", "keydown", "--clearmodifiers", name, "sleep", str(hold)],
                       check=True, capture_output=True)
        if echo:
            try:
                wait_for(f"Orca to echo {name}", lambda: echo in self.speech.since(mark))
            except AssertionError:
                pass  # said or not, the key is let go; what follows must still be heard
        subprocess.run(["xdotool", "keyup", name], check=True, capture_output=True)

    def press(self, name, what, *phrases, timeout=TIMEOUT, hold=HOLD):
        """Presses a key and waits for the phrases; returns what was said."""
        mark = self.speech.mark()
        self.key(name, echo="return" if name == "Return" else None, hold=hold)
        return self.speech.wait(what, mark, *phrases, timeout=timeout)

    def windows(self, *flags):
        return subprocess.run(["xdotool", "search", *flags, "--name", "График функции"],
                              capture_output=True, text=True).stdout.split()

    def welcome_active(self):
        # The window manager gives a new window the focus; on a loaded machine the program
        # may map its window before the manager is ready to, and a click would be needed:
        # ask the manager, as a click would.
        windows = self.windows()
        if not windows:
            return False
        xdotool = lambda *a: subprocess.run(["xdotool", *a], capture_output=True,  # noqa: E731
                                            text=True).stdout.strip()
        if (xdotool("getactivewindow") in windows and xdotool("getwindowfocus") in windows
                and self.program_active()):
            return True
        for w in self.windows("--onlyvisible"):
            xdotool("windowactivate", w)
            xdotool("windowfocus", w)
        return False

    @staticmethod
    def program_active():
        # What Orca will look for: the program's window active in the accessibility tree.
        import pyatspi
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "hyperbola-quiz":
                return any(w is not None and w.getState().contains(pyatspi.STATE_ACTIVE)
                           for w in app)
        return False

    def close(self):
        from gi.repository import GLib
        with open(self.speech.path, "a"):
            pass
        if self.failures:
            print("--- all that was spoken ---\n" + self.speech.text(), flush=True)
            debug = os.path.join(self.tmp, "orca-debug.txt")
            if self.keep_debug and os.path.exists(debug):
                shutil.copy(debug, self.keep_debug)
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.orca:
            stop(self.orca.pid, hard=True)  # idle, it ignores SIGTERM
        # What the buses started on demand (the registry, module helpers) goes by id too.
        try:
            # The registry is started by the accessibility bus and leaves it: ask for its id.
            self.note(self.bus_pid(a11y_desk.accessibility_bus(self.session),
                                   "org.a11y.atspi.Registry"))
        except GLib.Error:
            pass
        try:
            daemon = self.bus_pid(self.session, "org.freedesktop.DBus")
            for p in [daemon] + list(self.started):
                for d in a11y_desk.descendants(p):
                    if d not in self.started:
                        self.note(d)
        except GLib.Error:
            pass
        for pid in reversed(self.started):
            stop(pid)


# ---- the run, step by step ---------------------------------------------------------------------


def start_step(d, mode):
    """Orca and the program, in either order; the welcome window's title, rules and Start
    button heard. Orca started later reads the window it finds active; if it found none (the
    focus still on its way under load), the student goes on all the same and what comes next
    must be heard. Returns the time to allow for the first question: a key pressed while
    Orca still starts can take Qt's key timeout of 25 s to arrive."""
    if mode == "later":
        d.start_program()
        wait_for("the welcome window to be active", d.welcome_active)
        mark = d.speech.mark()
        d.start_orca()  # it finds the welcome window there
    else:
        d.start_orca()
        mark = d.speech.mark()
        d.start_program()
    try:
        said = d.speech.wait("the welcome window", mark, *heard.WELCOME, heard.START,
                             timeout=TIMEOUT if mode == "first" else 2 * TIMEOUT)
        print("welcome:", said.strip(), flush=True)
        return TIMEOUT
    except AssertionError:
        if mode == "first":
            raise
    # Orca started later on a loaded machine sometimes finds no active window ("Focus and
    # window are unknown") and hears of the program's window only when a key activates it
    # there, a key then lost. A student who hears nothing clicks the window: the window
    # manager is asked to activate it, as a click would.
    mark = d.speech.mark()
    try:
        wait_for("the welcome window active again", d.welcome_active)
        said = d.speech.wait("the welcome window, activated again", mark, heard.START)
        print("welcome, activated again:", said.strip(), flush=True)
        return TIMEOUT
    except AssertionError:
        print("welcome: not read when Orca started; going on", flush=True)
        return TIMEOUT + 30


def only_caption(d, where, said, caption):
    """What a move says: the control's caption, its role and its state, and nothing else."""
    rest = " ".join(ROLE_AND_STATE.sub(" ", voiced(said)).split())
    d.check(rest == voiced(caption), f"{where}: said {said!r}, not only {caption!r}")


def question_step(d, n, chosen, first_wait):
    """Question n arrives by Return on the previous button or chosen answer; the arrows
    move down to the chosen answer, choosing as they go (Space chooses the first), then Tab
    goes on to the advance button, or, on ENTER_ON_ANSWER, the next Return is pressed on the
    chosen answer, and held as a slow hand holds it. Returns the verdict earned."""
    text, answers, right, graph = heard.QUESTIONS[n - 1]
    # Arrival: the number, the question (and the graph) once, then the first answer.
    said = d.press("Return", f"question {n}", heard.number(n), text, answers[0], "выбрано",
                   timeout=first_wait, hold=SLOW_HOLD if n - 1 in ENTER_ON_ANSWER else HOLD)
    print(f"question {n}:", said.strip(), flush=True)
    heard_now = voiced(said)
    for what, phrase in (("number", heard.number(n)), ("text", text)):
        count = heard_now.count(voiced(phrase))
        d.check(count == 1, f"question {n}: its {what} said {count} times: {said!r}")
    if graph:
        d.check(voiced(heard.GRAPH) in heard_now, f"question {n}: no graph heard: {said!r}")
    a11y_desk.pause_after_press()
    # Moving among the answers: each says its caption and state, not the question.
    focus = 0
    for target in chosen:
        if target == focus:
            d.press("space", f"question {n}: answer {target} chosen", "выбрано")
        while focus < target:
            focus += 1
            said = d.press("Down", f"question {n}: answer {focus}", answers[focus], "выбрано")
            only_caption(d, f"question {n}: Down to answer {focus}", said, answers[focus])
            d.check(not re.search(r"\bне выбрано\b", voiced(said)),
                    f"question {n}: Down to answer {focus} did not choose it: {said!r}")
    verdict = heard.RIGHT if chosen and chosen[-1] == right else heard.WRONG
    if n in ENTER_ON_ANSWER and chosen:
        return verdict
    # Tab to the advance button, through the answers below.
    for below in range(focus + 1, len(answers)):
        said = d.press("Tab", f"question {n}: answer {below}", answers[below], "выбрано")
        only_caption(d, f"question {n}: Tab to answer {below}", said, answers[below])
    said = d.press("Tab", f"question {n}: the advance button", heard.advance(n), "кнопка")
    only_caption(d, f"question {n}: Tab to the advance button", said, heard.advance(n))
    d.check(heard.RIGHT not in d.speech.text(),
            f"before advance {n}: a verdict was spoken: {d.speech.text()!r}")
    return verdict


def results_step(d, verdicts):
    """Return on «Результат»: the heading, the score, each verdict with its number; the
    window itself has the focus. Return again ends nothing, and "where am I" (KP_Enter) says
    the score and the verdicts once more."""
    phrases = ([heard.RESULTS_TITLE, heard.score(verdicts.count(heard.RIGHT))]
               + [heard.verdict_row(i + 1, v) for i, v in enumerate(verdicts)])
    said = d.press("Return", "the results", *phrases)
    print("results:", said.strip(), flush=True)
    d.check(voiced(heard.EXIT) not in voiced(said), f"results: Exit focused: {said!r}")
    d.key("Return")
    said = d.press("KP_Enter", "where am I on the results", *phrases[1:])
    print("where am I:", said.strip(), flush=True)
    d.check(d.proc.poll() is None, "the program ended on a second Return after «Результат»")


def exit_step(d):
    """Tab reaches Exit, the only control; Return on it ends the program, with status 0."""
    a11y_desk.pause_after_press()
    said = d.press("Tab", "Exit focused", heard.EXIT, "кнопка")
    only_caption(d, "Tab to Exit", said, heard.EXIT)
    d.key("Return")
    status = d.proc.wait(TIMEOUT)
    d.check(status == 0, f"program ended with status {status}")


CHOICES = [[2], [1], [], [1], [0]]  # by the arrow keys, or Space on the first answer
ENTER_ON_ANSWER = {2, 4}  # sent off by Return on the chosen answer, not on the button


# Orca's own levels (orca.settings.PUNCTUATION_STYLE_*), as its preferences store them.
PUNCTUATION = {"all": 0, "most": 1, "some": 2, "none": 3}


def orca_settings(tmp, punctuation):
    """Orca's preferences as its dialog would save them, with the punctuation level set;
    everything left out keeps Orca's default."""
    import json
    level = PUNCTUATION[punctuation]
    folder = os.path.join(tmp, "data", "orca")
    os.makedirs(folder, exist_ok=True)
    prefs = {"general": {"verbalizePunctuationStyle": level, "firstStart": False},
             "profiles": {"default": {"profile": ["Default", "default"],
                                      "verbalizePunctuationStyle": level,
                                      "pronunciations": {}, "keybindings": {}}},
             "pronunciations": {}, "keybindings": {}}
    with open(os.path.join(folder, "user-settings.conf"), "w") as f:
        json.dump(prefs, f, indent=4)


def inner(mode, program, tmp, pid_file, punctuation):
    d = Desk(program, tmp, pid_file)
    print("punctuation:", punctuation, flush=True)
    try:
        orca_settings(tmp, punctuation)
        d.start_services()
        first_wait = start_step(d, mode)
        verdicts = []
        for n, chosen in enumerate(CHOICES, 1):
            verdicts.append(question_step(d, n, chosen, first_wait if n == 1 else TIMEOUT))
        results_step(d, verdicts)
        exit_step(d)
    except AssertionError as error:
        d.failures.append(str(error))
        print("FAIL", error, flush=True)
    finally:
        d.close()
    print("orca run:", "FAILED" if d.failures else "passed", flush=True)
    return 1 if d.failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "--inner":
        sys.exit(inner(*sys.argv[2:7]))
    sys.exit(outer(sys.argv[1:]))
