# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Linux end-to-end tests' desk (Xvfb and fluxbox) with a Wine prefix of its own, so a
Windows program is played there as the Linux program is: found by its window's class, looked
at, clicked, closed. Standard library only."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "e2e"))
from xdesk import Desk, scaled, tool  # noqa: E402

# Wine names a program's windows after its file (WM_CLASS "hyperbola-quiz.exe").
WINE_SUFFIX = ".exe"


def wine_env(prefix):
    return {
        "WINEPREFIX": prefix,
        # A new prefix asks to install neither Mono nor Gecko; Wine's own diagnostics stay out
        # of the program's log.
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        "WINEDEBUG": "-all",
    }


class WineDesk(Desk):
    """A desk whose clients run in a new Wine prefix inside the desk's own folder; the Wine
    server is ended and waited for before the desk goes."""

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        try:
            self.prefix = os.path.join(self.tmp.name, "wine")
            self.env.update(wine_env(self.prefix))
            self.wine("wineboot", "-i")
            self.wait_wine()
        except BaseException:
            self.close()
            raise

    def wine(self, *argv, timeout=120, check=True):
        """Runs a Wine command (wine, wineboot, msiexec...) to its end; returns it."""
        return subprocess.run([tool(argv[0]), *argv[1:]], env=self.env, capture_output=True,
                              timeout=scaled(timeout), check=check)

    def wait_wine(self):
        # wineserver -w returns when the prefix's last process has ended.
        subprocess.run([tool("wineserver"), "-w"], env=self.env, timeout=scaled(120), check=True)

    def launcher(self, program, name):
        """A script starting `program` (a Unix path or a Windows one) under Wine with the
        arguments it is given; what the Linux tests start as the program."""
        path = os.path.join(self.tmp.name, name)
        with open(path, "w") as f:
            f.write(f'#!/bin/sh\nexec wine "{program}" "$@"\n')
        os.chmod(path, 0o755)
        return path

    def windows_of_class(self, wm_class):
        if not wm_class.endswith(WINE_SUFFIX):
            wm_class += WINE_SUFFIX
        return super().windows_of_class(wm_class.replace(".", r"\."))

    def close(self):
        if getattr(self, "prefix", None) and os.path.isdir(self.prefix):
            subprocess.run([tool("wineserver"), "-k"], env=self.env, capture_output=True)
            subprocess.run([tool("wineserver"), "-w"], env=self.env, capture_output=True,
                           timeout=scaled(60))
        super().close()


# The frame the program centres under Wine is the one Windows reports to Qt (no side borders
# and a caption: 22 px in Wine 8 at 96 dpi, more in Wine 10), not the window manager's; on
# Windows the two are the same frame. The caption Wine reports is not known here, so the
# client area must sit where one of a caption's plausible heights puts it.
WINDOWS_CAPTIONS = range(18, 33)


def centred_by_windows_frame(win, w, h):
    """Where a w x h client area lies when Windows' frame around it is centred on the work
    area (the Linux tests' rule with a frame as Wine reports one in place of the X one): of
    the places the plausible captions give, the one nearest the window's."""
    x, y, width, height = win.desk.work_area()
    info = win.info()
    places = [(x + max(0, (width - w) // 2), y + max(0, (height - h - top) // 2) + top)
              for top in WINDOWS_CAPTIONS]
    return min(places, key=lambda p: abs(p[0] - info["x"]) + abs(p[1] - info["y"]))


def play_as_on_windows(e2e):
    """Makes the Linux end-to-end module judge placement by Windows' frame."""
    e2e.centred_client = centred_by_windows_frame
