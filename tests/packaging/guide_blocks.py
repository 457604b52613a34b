# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The guide's own commands: every fenced block of README.ru.md that follows a
`<!-- guide-check: NAME -->` line, joined in order for each NAME, as a shell script.

    guide_blocks.py GUIDE NAME    the blocks named NAME (status 1 if there are none)
    guide_blocks.py GUIDE         the names, one a line
"""
import re
import sys

MARK = re.compile(r"^\s*<!--\s*guide-check:\s*([a-z-]+)\s*-->\s*$")


def blocks(path):
    """[(name, text)] in the order the guide gives them."""
    lines = open(path, encoding="utf-8").read().split("\n")
    found = []
    i = 0
    while i < len(lines):
        mark = MARK.match(lines[i])
        i += 1
        if not mark:
            continue
        if i >= len(lines) or not re.match(r"^\s*```", lines[i]):
            sys.exit(f"{path}:{i}: a guide-check mark not followed by a fenced block")
        indent = len(lines[i]) - len(lines[i].lstrip())
        i += 1
        body = []
        while i < len(lines) and not re.match(r"^\s*```\s*$", lines[i]):
            body.append(lines[i][indent:] if lines[i][:indent].strip() == "" else lines[i])
            i += 1
        if i >= len(lines):
            sys.exit(f"{path}: a guide-check block is not closed")
        i += 1
        found.append((mark.group(1), "\n".join(body)))
    return found


def main():
    found = blocks(sys.argv[1])
    if len(sys.argv) == 2:
        for name in dict.fromkeys(name for name, _ in found):
            print(name)
        return 0
    chosen = [text for name, text in found if name == sys.argv[2]]
    if not chosen:
        print(f"no guide-check block named {sys.argv[2]}", file=sys.stderr)
        return 1
    print("\n".join(chosen))
    return 0


if __name__ == "__main__":
    sys.exit(main())
