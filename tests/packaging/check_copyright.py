# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""debian/copyright says of every file what the REUSE data says: the same licence (in
Debian's short names) and the same copyright, through the stanza that DEP-5 picks for it (the
last one whose pattern matches); and no stanza names files that do not exist.

    check_copyright.py SOURCE_DIR      (runs `reuse spdx` there)
"""
import fnmatch
import re
import subprocess
import sys

# SPDX identifiers and the short names Debian's copyright format gives them.
DEBIAN_NAMES = {"GPL-3.0-or-later": "GPL-3+", "CC0-1.0": "CC0-1.0"}


def reuse_files(source):
    """{path: (set of licences, set of copyright lines)} from REUSE's SPDX document."""
    document = subprocess.run(["reuse", "--root", source, "spdx"], check=True,
                              capture_output=True, text=True).stdout
    files = {}
    for block in document.split("\n\n"):
        name = re.search(r"^FileName: \./(.*)$", block, re.M)
        if not name:
            continue
        licences = set(re.findall(r"^LicenseInfoInFile: (.*)$", block, re.M))
        text = re.search(r"^FileCopyrightText: <text>(.*?)</text>", block, re.M | re.S)
        lines = set()
        for line in (text.group(1).splitlines() if text else []):
            # (split, so that REUSE does not take this line for a notice of this file)
            lines.add(re.sub(r"^SPDX-" r"FileCopyrightText: ", "", line.strip()))
        files[name.group(1)] = (licences, lines)
    return files


def stanzas(path):
    """The Files stanzas of a DEP-5 file: (patterns, licence, copyright lines)."""
    result = []
    for paragraph in open(path, encoding="utf-8").read().split("\n\n"):
        fields, key = {}, None
        for line in paragraph.splitlines():
            if line[:1] in " \t" and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        if "Files" in fields:
            result.append((fields["Files"].split(), fields["License"].split("\n")[0].strip(),
                           {c.strip() for c in fields.get("Copyright", "").splitlines()
                            if c.strip()}))
    return result


def matches(pattern, path):
    # DEP-5: '*' and '?' match '/' too; fnmatch's '[' is not special there.
    return fnmatch.fnmatchcase(path, pattern.replace("[", "[[]"))


def main():
    source = sys.argv[1]
    files = reuse_files(source)
    copyright = stanzas(f"{source}/debian/copyright")
    faults = []
    for path, (licences, lines) in sorted(files.items()):
        chosen = [s for s in copyright if any(matches(p, path) for p in s[0])]
        if not chosen:
            faults.append(f"{path}: no Files stanza")
            continue
        patterns, licence, holders = chosen[-1]
        wanted = " or ".join(sorted(DEBIAN_NAMES.get(name, name) for name in licences))
        if licence != wanted:
            faults.append(f"{path}: REUSE says {wanted}, debian/copyright ({patterns[0]}) {licence}")
        if lines != holders:
            faults.append(f"{path}: REUSE says copyright {sorted(lines)}, debian/copyright "
                          f"{sorted(holders)}")
    for patterns, _, _ in copyright:
        for pattern in patterns:
            if not any(matches(pattern, path) for path in files):
                faults.append(f"debian/copyright names {pattern}, which matches no file")
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    if faults:
        return 1
    print(f"debian/copyright agrees with the REUSE data on {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
