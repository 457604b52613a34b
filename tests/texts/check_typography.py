#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Russian typography of what a teacher reads: the guide, the manual pages, the menu entry.

A dash or a percent sign never starts a line when the text is reflowed, so the space before
"—" and "%" (and around "×" between numbers) is a non-breaking one; the guide quotes in
«ёлочки» and uses a dash, not a spaced hyphen. Code (`...` spans, indented or fenced blocks)
is left as it is typed.

    check_typography.py FILE...      one line per fault, exit status 1 if any
    check_typography.py --self-test  the rules against a table of right and wrong lines
"""
import re
import sys

NBSP = "\u00a0\u202f"  # no-break space, narrow no-break space
DASH = "—"
# roff's names for the dash and for a space that does not break
ROFF_DASH = r"(?:—|\\\(em|\\\[em\])"
ROFF_NBSP = r"(?:[" + NBSP + r"]|\\~|\\ )"


def markdown_prose(text):
    """The prose of a Markdown file, line by line, with code blanked out."""
    lines = []
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            lines.append((number, ""))
            continue
        if fenced or line.startswith("    ") or line.startswith("\t"):
            lines.append((number, ""))
            continue
        line = re.sub(r"`[^`]*`", lambda m: "`" + "x" * (len(m.group()) - 2) + "`", line)
        line = re.sub(r"<!--.*?-->", "", line)
        lines.append((number, line))
    return lines


def joins(lines):
    """Each line with the end of the line before it when both are prose of one paragraph, so
    a dash at the start of a line counts as a dash after a breaking space."""
    previous = ""
    for number, line in lines:
        yield number, line, previous
        previous = line


def check_markdown(name, text):
    faults = []
    for number, line, previous in joins(markdown_prose(text)):
        where = f"{name}:{number}"
        stripped = line.lstrip()
        continued = previous.strip() and not previous.lstrip().startswith(("|", "#"))
        if re.search(" [" + DASH + "%]", line):
            faults.append(f"{where}: an ordinary space before «—» or «%»: a non-breaking one belongs there")
        if stripped.startswith(DASH) and continued:
            faults.append(f"{where}: a line starts with «—»: the line break before it is a breaking space")
        if stripped.startswith("%") and continued:
            faults.append(f"{where}: a line starts with «%»")
        if re.search(r"\d ×|× \d", line):
            faults.append(f"{where}: an ordinary space around «×» between numbers")
        if '"' in line.replace('<!--', ''):
            faults.append(f"{where}: straight quotes: Russian text quotes in «ёлочки»")
        if re.search(r"\s-\s", line) and not stripped.startswith(("|", "-")):
            faults.append(f"{where}: a spaced hyphen: a dash «—» belongs there")
        for word in re.findall(r"(?<![а-яё])(еще|ее)(?![а-яё])", line.lower()):
            faults.append(f"{where}: «{word}» is written with «ё»")
    return faults


def check_roff(name, text):
    faults = []
    previous_text = ""
    for number, line in enumerate(text.split("\n"), 1):
        where = f"{name}:{number}"
        if line.startswith(".\\\"") or line.startswith("'\\\""):
            continue
        macro = line.startswith(".")
        if macro:
            # A macro's words are text too (.B, .BR, .TP items); a paragraph macro breaks.
            body = re.sub(r"^\.[A-Za-z]+\s*", "", line)
            if re.match(r"^\.(PP|P|LP|SH|SS|TP|IP|TH|br|sp)\b", line):
                previous_text = ""
        else:
            body = line
        if re.search(" " + ROFF_DASH, body) or re.search(" %", body):
            faults.append(f"{where}: an ordinary space before «—» or «%»: \\~ belongs there")
        if re.match(ROFF_DASH, body) and previous_text:
            faults.append(f"{where}: a line starts with «—»: the line break before it is a breaking space")
        if re.search(r"\d ×|× \d|\d \\\(mu|\\\(mu \d", body):
            faults.append(f"{where}: an ordinary space around «×» between numbers")
        if body.strip():
            previous_text = body
    return faults


def check_desktop(name, text):
    faults = []
    for number, line in enumerate(text.split("\n"), 1):
        key, _, value = line.partition("=")
        if not _ or key.startswith("#"):
            continue
        if re.search(" [" + DASH + "%]", value):
            faults.append(f"{name}:{number}: an ordinary space before «—» or «%» in {key}")
    return faults


def check(name, text):
    if name.endswith(".md"):
        return check_markdown(name, text)
    if re.search(r"\.\d(\.in)?$", name):
        return check_roff(name, text)
    if ".desktop" in name:
        return check_desktop(name, text)
    raise SystemExit(f"check_typography.py: no rules for {name}")


# (file kind, text, how many faults)
SELF_TEST = [
    ("md", "Тест идёт 10\u00a0минут\u00a0— без ограничения.", 0),
    ("md", "Тест идёт 10 минут — без ограничения.", 1),
    ("md", "масштаб 150 %, окно", 1),
    ("md", "масштаб 150\u00a0%, окно", 0),
    ("md", "окно 914 × 632 точки", 1),
    ("md", "окно 914\u00a0×\u00a0632 точки", 0),
    ("md", "первая строка абзаца\n— вторая", 1),
    ("md", "| клавиша | что |\n— вторая", 0),
    ("md", "кнопка \"Выход\"", 1),
    ("md", "кнопка «Выход» и `QT_SCALE_FACTOR=\"1.5\" — x`", 0),
    ("md", "    sudo apt remove hyperbola-quiz  # 100 % — code", 0),
    ("md", "одно - другое", 1),
    ("md", "- пункт списка", 0),
    ("md", "еще раз", 1),
    ("md", "ещё раз, её ответ", 0),
    ("1", ".B hyperbola-quiz\n\\(em тест", 1),
    ("1", "слово\n\\(em тест", 1),
    ("1", "слово \\(em тест", 1),
    ("1", "слово\\~\\(em тест", 0),
    ("1", "при 150 % это", 1),
    ("1", ".PP\n\\(em тест", 0),
    ("desktop", "Comment[ru]=Тест — пять вопросов", 1),
    ("desktop", "Comment[ru]=Тест\u00a0— пять вопросов", 0),
]


def self_test():
    wrong = 0
    for kind, text, expected in SELF_TEST:
        name = {"md": "x.md", "1": "x.1", "desktop": "x.desktop"}[kind]
        got = check(name, text)
        if len(got) != expected:
            wrong += 1
            print(f"self-test: {text!r}: {len(got)} fault(s), expected {expected}: {got}")
    print(f"{len(SELF_TEST) - wrong} passed, {wrong} failed")
    return 1 if wrong else 0


def main(argv):
    if argv == ["--self-test"]:
        return self_test()
    faults = []
    for path in argv:
        with open(path, encoding="utf-8") as f:
            faults += check(path, f.read())
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
