# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The installer as a school's administrator deploys it, under Wine in a new prefix.

usage: msi_under_wine.py MSI EXE OUTPUT_FOLDER

`msiexec /i MSI /qn` installs without a question: the program in Program Files (the same
bytes as EXE) with its licence, one Start-menu entry for every user named as the desktop
entry, an uninstall entry with the name, version and icon; the installed program starts from
there and ends through its window's frame with status 0; `msiexec /x MSI /qn` removes it
again, leaving no file and no registry entry behind that was not there before.
"""

import glob
import os
import re
import subprocess
import sys
import traceback

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
from wine_desk import WineDesk, play_as_on_windows  # noqa: E402
import quiz_on_real_x as e2e  # noqa: E402

play_as_on_windows(e2e)

NAME_RU = "Тест «График функции y=k/x»"
LINK_NAME = "Тест «График функции y=k∕x».lnk"  # a file name has the division slash
INSTALLED = r"C:\Program Files\hyperbola-quiz\hyperbola-quiz.exe"
UNINSTALL_KEY = r"software\\microsoft\\windows\\currentversion\\uninstall\\"
# What Wine itself changes in a prefix as programs run: temporary files, its logs.
CHURN = ("users/", "windows/temp/", "windows/logs/", "windows/installer/")


def files(drive):
    out = set()
    for root, _, names in os.walk(drive):
        for name in names:
            rel = os.path.relpath(os.path.join(root, name), drive)
            if not rel.lower().startswith(CHURN):
                out.add(rel)
    return out


def registry_mentions(prefix):
    """Lines of the prefix's registry files naming the program or the product."""
    hits = []
    for name in ("system.reg", "user.reg", "userdef.reg"):
        path = os.path.join(prefix, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            hits += [f"{name}: {line.strip()}" for line in f if "hyperbola" in line.lower()]
    return hits


def reg_string(text):
    """A value of Wine's registry file: "..." with \\xNNN escapes for what is not ASCII."""
    return re.sub(r"\\x([0-9a-fA-F]{1,4})", lambda m: chr(int(m.group(1), 16)),
                  text.strip('"')).replace("\\\\", "\\")


def uninstall_entries(desk):
    """The machine's uninstall entries naming the product: key -> {value: text}."""
    entries, current = {}, None
    with open(os.path.join(desk.prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("["):
                key = line[1:line.index("]")]
                current = entries.setdefault(key, {}) if key.lower().startswith(UNINSTALL_KEY) else None
            elif current is not None and line.startswith('"') and '"="' in line:
                name, _, value = line.rstrip("\n").partition("=")
                current[name.strip('"')] = reg_string(value)
    return {k: v for k, v in entries.items() if v.get("DisplayName") == NAME_RU}


def product_icon(desk):
    """Where Windows Installer keeps the installed product's icon (ARPPRODUCTICON)."""
    with open(os.path.join(desk.prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
        return [reg_string(line.split("=", 1)[1].strip()) for line in f if line.startswith('"ProductIcon"=')]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    msi, exe, out = (os.path.abspath(a) for a in sys.argv[1:])
    os.makedirs(out, exist_ok=True)
    with open(exe, "rb") as f:
        exe_bytes = f.read()
    version = os.path.basename(msi)[len("hyperbola-quiz-"):-len(".msi")]
    with WineDesk() as desk:
        drive = os.path.join(desk.prefix, "drive_c")
        before = files(drive)
        mentioned_before = registry_mentions(desk.prefix)

        status = desk.wine("wine", "msiexec", "/i", msi, "/qn", check=False).returncode
        desk.wait_wine()
        assert status == 0, f"msiexec /i /qn ended with status {status}"
        installed = os.path.join(drive, "Program Files", "hyperbola-quiz")
        with open(os.path.join(installed, "hyperbola-quiz.exe"), "rb") as f:
            assert f.read() == exe_bytes, "the installed program is not the built one"
        assert os.path.exists(os.path.join(installed, "COPYING.txt")), "no licence installed"
        # Per machine on Windows (ALLUSERS=1 puts the entry in every user's menu); Wine's
        # installer puts it in the installing user's menu all the same.
        assert "ALLUSERS\t1" in subprocess.run(["msiinfo", "export", msi, "Property"],
                                                 capture_output=True, text=True).stdout, \
            "the installer is not a per-machine one"
        links = [p for p in glob.glob(os.path.join(drive, "**", "Start Menu", "Programs", "*.lnk"),
                                      recursive=True)]
        assert [os.path.basename(p) for p in links] == [LINK_NAME], f"Start-menu entries: {links}"
        arp = uninstall_entries(desk)
        assert len(arp) == 1, f"uninstall entries named {NAME_RU!r}: {sorted(arp)}"
        entry = next(iter(arp.values()))
        assert entry.get("DisplayVersion") == version, f"uninstall entry {entry}"
        icons = product_icon(desk)
        assert len(icons) == 1 and icons[0].lower().endswith(".ico"), f"product icons {icons}"
        assert os.path.exists(os.path.join(drive, icons[0][3:].replace("\\", "/"))), \
            f"the uninstall entry's icon {icons[0]} is not there"

        # Started from where it was installed, it shows its first window and ends cleanly.
        program = desk.launcher(INSTALLED, "installed-quiz")
        img = e2e.welcome_pixels(desk, program, out, "installed")
        img.save_png(os.path.join(out, "installed-welcome.png"))
        desk.wait_wine()

        status = desk.wine("wine", "msiexec", "/x", msi, "/qn", check=False).returncode
        desk.wait_wine()
        assert status == 0, f"msiexec /x /qn ended with status {status}"
        left = sorted(files(drive) - before)
        assert not left, f"left after removal: {left[:10]}"
        assert not uninstall_entries(desk), "the uninstall entry is still there"
        mentioned = [m for m in registry_mentions(desk.prefix) if m not in mentioned_before]
        assert not mentioned, f"registry entries left: {mentioned[:5]}"
    print("ok: installed silently, started from Program Files, removed leaving nothing")


if __name__ == "__main__":
    try:
        main()
    except Exception:
        traceback.print_exc()
        sys.exit(1)
