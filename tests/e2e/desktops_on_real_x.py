# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program on the desktops students meet: a dark GNOME session, a dark KDE colour
scheme with a style override, a screen scaled to 125 %, and a window manager asked to shrink
the windows.

usage: desktops_on_real_x.py PROGRAM OUTPUT_FOLDER [SCENARIO...]

Each session is simulated by its environment on one Xvfb with fluxbox: on a GNOME session
Qt would load the GTK 3 platform theme, whose palette follows the dark theme, and on a KDE
session it would read the colour scheme from kdeglobals.
"""

import contextlib
import os
import subprocess
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quiz_on_real_x import (ADVANCE_BUTTON, ANSWER_BUTTONS, EXIT_BUTTON, QUESTIONS,  # noqa: E402
                            RESULTS, START_BUTTON, TEST, WELCOME, Quiz, centre, centred_client,
                            painted, play,
                            welcome_pixels)
import settings_portal  # noqa: E402
from xdesk import Desk, wait_for  # noqa: E402
from desk_support import pause_after_press  # noqa: E402,I100

GNOME_DARK = {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_DESKTOP": "gnome",
              "XDG_SESSION_TYPE": "x11", "GTK_THEME": "Adwaita:dark"}

# Breeze Dark's main colours, as a KDE session keeps them.
KDEGLOBALS = """[General]
ColorScheme=BreezeDark
font=Noto Sans,14,-1,5,50,0,0,0,0,0
[Colors:Window]
BackgroundNormal=32,35,38
ForegroundNormal=252,252,252
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=252,252,252
"""

MIXED = [[0], [0], [2, 0], [], [0, 0]]


def libraries(pid):
    """The file names of the shared objects mapped into a process."""
    with open(f"/proc/{pid}/maps") as f:
        return {os.path.basename(line.split()[-1]) for line in f if ".so" in line}


def same_screenshots(plain, other, what):
    names = sorted(os.listdir(plain))
    assert names, "no screenshots from the plain run"
    differ = []
    for name in names:
        with open(os.path.join(plain, name), "rb") as a, open(os.path.join(other, name), "rb") as b:
            if a.read() != b.read():
                differ.append(name)
    assert not differ, f"{what}: {differ} differ from the start with no desktop"


def hints(win):
    """WM_NORMAL_HINTS as xprop spells it: {'minimum': (w, h), 'maximum': (w, h), ...}."""
    out = win.desk.run("xprop", "-id", str(win.id), "WM_NORMAL_HINTS")
    found = {}
    for line in out.splitlines():
        line = line.strip()
        for key in ("minimum", "maximum", "base"):
            if line.startswith(f"program specified {key} size:"):
                w, _, h = line.split(":")[1].strip().partition(" by ")
                found[key] = (int(w), int(h))
    return found


def wait_for_window(quiz, title, size):
    """The program's one mapped window, with this title and client size, painted."""

    def probe():
        if quiz.proc.poll() is not None:
            raise RuntimeError(f"the program ended early: {quiz.stderr()}")
        mapped = quiz.mapped()
        assert [w.title() for w in mapped] == [title], f"mapped windows {[w.title() for w in mapped]}"
        info = mapped[0].info()
        got = (info["width"], info["height"])
        assert got == size, f"{title!r}: client area {got[0]} x {got[1]}, want {size[0]} x {size[1]}"
        return mapped[0]

    return wait_for(f"{title!r} at {size[0]} x {size[1]}", probe)


# ---- scenarios ---------------------------------------------------------------------------


def dark_gnome_session(desk, program, logs):
    """A whole test under a dark GTK theme looks exactly as with no desktop, and the GTK
    platform theme is never loaded."""
    with tempfile.TemporaryDirectory() as plain, tempfile.TemporaryDirectory() as dark:
        play(desk, program, logs, "plain", MIXED, screenshots=plain)
        play(desk, program, logs, "gnome-dark", MIXED, screenshots=dark, env=GNOME_DARK)
        same_screenshots(plain, dark, "under a dark GNOME session")

    quiz = Quiz(desk, program, os.path.join(logs, "gnome-libraries.log"), env=GNOME_DARK)
    try:
        quiz.only_window(WELCOME)
        loaded = {lib for lib in libraries(quiz.proc.pid)
                  if lib.startswith(("libqgtk3", "libgtk-3", "libgdk-3", "libibus"))}
        assert not loaded, f"the desktop's plugins were loaded: {sorted(loaded)}"
    finally:
        quiz.stop()


def dark_kde_scheme(desk, program, logs):
    with tempfile.TemporaryDirectory() as config:
        with open(os.path.join(config, "kdeglobals"), "w") as f:
            f.write(KDEGLOBALS)
        # A style asked for as well, as a desktop's Qt settings may.
        kde = {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true",
               "KDE_SESSION_VERSION": "5", "XDG_CONFIG_HOME": config,
               "QT_STYLE_OVERRIDE": "Windows"}
        plain = welcome_pixels(desk, program, logs, "kde-plain")
        dark = welcome_pixels(desk, program, logs, "kde-dark", env=kde)
    assert dark.rgb == plain.rgb, "the welcome window follows a dark KDE colour scheme or style"


TITLE = (16, 24, 617, 41)  # the welcome title: white on pale blue in the design


@contextlib.contextmanager
def kde_high_contrast():
    with tempfile.TemporaryDirectory() as config:
        with open(os.path.join(config, "kdeglobals"), "w") as f:
            f.write("[General]\nColorScheme=BreezeHighContrast\n")
        yield {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true", "XDG_CONFIG_HOME": config}


@contextlib.contextmanager
def xsettings_theme(desk, theme):
    owner = subprocess.Popen([os.environ["QUIZ_XSETTINGS_OWNER"], theme],
                             env={**os.environ, "DISPLAY": desk.display},
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        assert owner.stdout.readline().strip() == "ready", "the settings manager did not start"
        yield {}
    finally:
        owner.stdin.close()
        owner.wait(10)


def after_answer(portal):
    """A check that passes only on a picture taken after the portal answered the program (the
    answer comes while the window may already show): the picture after the probe that first
    saw the answer."""
    seen = []

    def check(img):
        ok = bool(seen)
        if portal.answered():
            seen.append(True)
        return [] if ok else ["the portal has not answered yet"]
    return check


def high_contrast(desk, program, logs):
    """Each way a desktop asks for high contrast (the GTK theme in the environment or through
    XSETTINGS, as GNOME's switch sets it, a KDE colour scheme named for it, the settings
    portal's contrast, which comes after the window may show): the welcome title turns black,
    and every other pixel stays the design's, as without it. The portal's contrast 0 leaves
    every pixel the design's, and a change of it while the window shows is followed."""
    plain = welcome_pixels(desk, program, logs, "contrast-plain")
    white = plain.count(TITLE, lambda p: p == (255, 255, 255))
    assert white > 200, f"the design's title has {white} white pixels"

    def title_black(img):
        black = img.count(TITLE, lambda p: p == (0, 0, 0))
        left = img.count(TITLE, lambda p: p == (255, 255, 255))
        return [] if black > 200 and left == 0 else \
            [f"the title has {black} black and {left} white pixels"]

    def drawn_in_high_contrast(img, how):
        assert not title_black(img), f"{how}: {title_black(img)[0]}"
        x0, y0, w, h = TITLE
        other = [(x, y) for y in range(img.height) for x in range(img.width)
                 if not (x0 <= x < x0 + w and y0 <= y < y0 + h) and img.at(x, y) != plain.at(x, y)]
        assert not other, f"{how}: {len(other)} pixels outside the title changed, first {other[:3]}"

    gtk = {"XDG_CURRENT_DESKTOP": "GNOME", "GTK_THEME": "HighContrast"}
    # (what, a context giving the program's environment, high contrast asked for)
    rows = [("GTK_THEME=HighContrast", contextlib.nullcontext(gtk), True),
            ("a KDE high-contrast colour scheme", kde_high_contrast(), True),
            ("XSETTINGS Net/ThemeName HighContrast", xsettings_theme(desk, "HighContrast"), True),
            ("the settings portal's contrast 1", settings_portal.running(1), True),
            ("the settings portal's contrast 0", settings_portal.running(0), False)]
    for number, (how, asked, high) in enumerate(rows):
        with asked as given:
            portal = isinstance(given, settings_portal.Portal)
            env = given.env if portal else given
            checks = ([after_answer(given)] if portal else []) + ([title_black] if high else [])
            img = welcome_pixels(desk, program, logs, f"contrast-{number}", env=env, checks=checks)
        if high:
            drawn_in_high_contrast(img, how)
        else:
            assert img.rgb == plain.rgb, f"{how}: the welcome window is not the design's"

    # The portal's contrast changed while the window shows: followed both ways.
    def design(img):
        return [] if img.rgb == plain.rgb else ["not the design's pixels"]

    with settings_portal.running(0) as portal:
        quiz = Quiz(desk, program, os.path.join(logs, "contrast-changed.log"), env=portal.env)
        try:
            win = quiz.only_window(WELCOME)
            quiz.look(win, "the design's, the portal answered 0", [after_answer(portal), design])
            portal.change(1)
            drawn_in_high_contrast(quiz.look(win, "high contrast once the portal says 1",
                                             [title_black]), "the portal's change to 1")
            portal.change(0)
            quiz.look(win, "the design's again once the portal says 0", [design])
        finally:
            quiz.stop()


def scaled_125(desk, program, logs):
    """A whole test at 125 %: every window drawn at its scaled size, centred, and worked by
    clicks at the scaled places."""
    scale = 1.25

    def scaled(design):
        return tuple(int(v * scale + 0.5) for v in design)  # half up, as Qt rounds

    def at(rect):
        x, y = centre(rect)
        return round(x * scale), round(y * scale)

    quiz = Quiz(desk, program, os.path.join(logs, "scaled-125.log"), env={"QT_SCALE_FACTOR": "1.25"})
    try:
        win = wait_for_window(quiz, WELCOME["title"], scaled(WELCOME["size"]))
        quiz.look(win, "the welcome window painted at 125 %", [painted(WELCOME["back"])])
        info = win.info()
        w, h = scaled(WELCOME["size"])
        # Centred in layout pixels, so a device pixel either way, and a frame found a pixel
        # other once shown is not worth a move.
        want = centred_client(win, w, h)
        off = (abs(info["x"] - want[0]), abs(info["y"] - want[1]))
        assert max(off) <= 2, f"the scaled welcome window is not centred: {info}"
        win.click(*at(START_BUTTON))
        pause_after_press()
        for number, q in QUESTIONS.items():
            win = wait_for_window(quiz, TEST["title"], scaled(TEST["size"]))
            quiz.look(win, f"question {number} painted at 125 %", [painted(TEST["back"])])
            x, y, _, h = ANSWER_BUTTONS[q["right"]]
            win.click(round((x + 32) * scale), round((y + h // 2) * scale))
            win.click(*at(ADVANCE_BUTTON))
            pause_after_press()
        win = wait_for_window(quiz, RESULTS["title"], scaled(RESULTS["size"]))
        quiz.look(win, "the results window painted at 125 %", [painted(RESULTS["back"])])
        win.click(*at(EXIT_BUTTON))
        quiz.ended("Exit at 125 %")
    finally:
        quiz.stop()


def minimum_sizes(desk, program, logs):
    """The test and results windows grow but never shrink below their design; the welcome
    window keeps its one size."""
    quiz = Quiz(desk, program, os.path.join(logs, "sizes.log"))

    def resized(win, w, h, want):
        # Through the window manager, as its tiling keys would ask.
        desk.run("wmctrl", "-i", "-r", f"0x{win.id:x}", "-e", f"0,-1,-1,{w},{h}")

        def probe():
            info = win.info()
            got = (info["width"], info["height"])
            assert got == want, f"{win.title()!r} asked for {w} x {h} is {got}, want {want}"
            return True

        wait_for(f"{win.title()!r} at {want}", probe)

    try:
        welcome = quiz.only_window(WELCOME)
        assert hints(welcome).get("minimum") == hints(welcome).get("maximum") == WELCOME["size"]
        welcome.click(*centre(START_BUTTON))
        pause_after_press()
        for design, advances in ((TEST, 5), (RESULTS, 0)):
            win = quiz.only_window(design)
            w, h = design["size"]
            got = hints(win)
            assert got.get("minimum") == (w, h) and "maximum" not in got, \
                f"{design['title']!r}: size hints {got}"
            # Grown first, so that each wait is for a size the window is not at when asked:
            # waiting for the design size right after asking to shrink from it would pass
            # before the request was handled, and a late answer to it undo the next one.
            resized(win, w + 60, h + 40, (w + 60, h + 40))
            resized(win, w - 200, h - 150, (w, h))  # as a tiling shortcut would ask
            for _ in range(advances):
                win.click(*centre(ADVANCE_BUTTON))
                pause_after_press()
        win.click(*centre(EXIT_BUTTON))
        quiz.ended("Exit")
    finally:
        quiz.stop()


SCENARIOS = {
    "dark_gnome_session": ("a whole test under a dark GNOME session", dark_gnome_session),
    "dark_kde_scheme": ("the welcome window under a dark KDE colour scheme", dark_kde_scheme),
    "high_contrast": ("high contrast asked for each way a desktop asks", high_contrast),
    "scaled_125": ("a whole test at 125 %", scaled_125),
    "minimum_sizes": ("minimum sizes", minimum_sizes),
}


def main():
    if len(sys.argv) < 3 or any(name not in SCENARIOS for name in sys.argv[3:]):
        sys.exit(__doc__)
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    chosen = sys.argv[3:] or list(SCENARIOS)
    logs = os.path.join(out, "logs")
    os.makedirs(logs, exist_ok=True)
    failures = []
    started = time.monotonic()
    with Desk() as desk:
        print(f"Xvfb {desk.display} with fluxbox", flush=True)
        for key in chosen:
            name, fn = SCENARIOS[key]
            t = time.monotonic()
            try:
                fn(desk, program, logs)
                print(f"ok    {name} ({time.monotonic() - t:.1f} s)", flush=True)
            except Exception:
                failures.append(name)
                print(f"FAIL  {name}\n{traceback.format_exc()}", flush=True)
    print(f"{'FAILED: ' + ', '.join(failures) if failures else 'all passed'} "
          f"in {time.monotonic() - started:.1f} s", flush=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
