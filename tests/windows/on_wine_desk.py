# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs a Windows test program under Wine on a desk of its own and returns its status.

usage: on_wine_desk.py [--dpi N] EXE [ARG...]

--dpi sets the prefix's screen resolution (LogPixels: 120 is 125 %, 144 is 150 %, 192 is
200 %) before the program starts, as Windows' display scaling does.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_desk import WineDesk  # noqa: E402
from xdesk import scaled, tool  # noqa: E402


def main():
    args = sys.argv[1:]
    dpi = None
    if args[:1] == ["--dpi"]:
        dpi, args = int(args[1]), args[2:]
    if not args:
        sys.exit(__doc__)
    with WineDesk() as desk:
        if dpi:
            desk.wine("wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                      "/t", "REG_DWORD", "/d", str(dpi), "/f")
            desk.wait_wine()  # a new Wine server reads the setting
        result = subprocess.run([tool("wine"), *args], env=desk.env, timeout=scaled(240))
        desk.wait_wine()
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
