# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What hyperbola-quiz.exe is, read from the file as Windows reads it.

usage: check_exe.py EXE ICO VERSION

One file that runs on any Windows 10 or 11 as it stands: 64-bit, the GUI subsystem (no
console window opens), importing only DLLs that Windows itself provides (Wine's list of the
system DLLs it implements is the yardstick), the design's icon as its first icon resource
with every image of ICO, and a version resource naming the product in Russian and English.
"""

import glob
import os
import struct
import sys

import pefile

sys.dont_write_bytecode = True

NAME_RU = "Тест «График функции y=k/x»"
NAME_EN = "Test “Graph of the function y=k/x”"


def system_dlls():
    """The DLLs of Windows that Wine implements, lower-cased."""
    dirs = glob.glob("/usr/lib/*/wine/x86_64-windows") + glob.glob("/usr/lib/wine/x86_64-windows")
    names = {os.path.basename(p).lower() for d in dirs for p in glob.glob(os.path.join(d, "*.dll"))}
    if not names:
        sys.exit("check_exe.py: found no Wine system DLLs to compare with")
    return names


def ico_images(path):
    with open(path, "rb") as f:
        data = f.read()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1, f"{path} is no icon file"
    images = []
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        images.append(((w or 256), (h or 256), bits, data[offset:offset + size]))
    return images


def resources(pe, kind):
    """{id: data} of one resource type (first language of each)."""
    out = {}
    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for entry in root.entries if root else []:
        if entry.id != kind:
            continue
        for item in entry.directory.entries:
            lang = item.directory.entries[0]
            rva, size = lang.data.struct.OffsetToData, lang.data.struct.Size
            out[item.id if item.id is not None else str(item.name)] = pe.get_data(rva, size)
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    exe, ico, version = sys.argv[1:]
    pe = pefile.PE(exe)
    problems = []

    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
        problems.append(f"machine {pe.FILE_HEADER.Machine:#x}, want x86-64")
    if pe.OPTIONAL_HEADER.Subsystem != pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]:
        problems.append(f"subsystem {pe.OPTIONAL_HEADER.Subsystem}, want the GUI subsystem (2)")

    known = system_dlls()
    imported = sorted(e.dll.decode().lower() for e in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    foreign = [d for d in imported if d not in known and not d.startswith("api-ms-win-")]
    if foreign:
        problems.append(f"imports DLLs Windows does not have: {foreign}")
    runtime = [d for d in imported if d.startswith(("libstdc++", "libgcc", "libwinpthread", "qt6", "libssp"))]
    if runtime:
        problems.append(f"imports a runtime that would have to lie beside it: {runtime}")

    # The icon group Explorer shows first names the icon file's images, image by image.
    groups = resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    icons = resources(pe, pefile.RESOURCE_TYPE["RT_ICON"])
    want = ico_images(ico)
    if not groups:
        problems.append("no icon resource")
    else:
        first = groups[sorted(groups, key=str)[0]]
        _, _, count = struct.unpack_from("<HHH", first, 0)
        got = []
        for i in range(count):
            w, h, _, _, _, bits, size, ident = struct.unpack_from("<BBBBHHIH", first, 6 + 14 * i)
            got.append(((w or 256), (h or 256), bits, icons.get(ident, b"")))
        if [g[:3] for g in got] != [w[:3] for w in want]:
            problems.append(f"icon sizes {[g[:3] for g in got]}, want {[w[:3] for w in want]}")
        elif any(g[3] != w[3] for g, w in zip(got, want)):
            problems.append("the icon resource's images differ from the design's icon file")

    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                strings[table.LangID.decode().lower()] = {
                    k.decode(): v.decode() for k, v in table.entries.items()}
    for lang, name in (("041904b0", NAME_RU), ("040904b0", NAME_EN)):
        table = strings.get(lang)
        if table is None:
            problems.append(f"no version strings for language {lang}")
            continue
        for key, value in (("ProductName", name), ("FileVersion", version),
                           ("ProductVersion", version), ("OriginalFilename", "hyperbola-quiz.exe")):
            if table.get(key) != value:
                problems.append(f"{lang} {key} is {table.get(key)!r}, want {value!r}")
    fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
    major, minor, patch = (int(v) for v in version.split("."))
    if fixed is None or (fixed.FileVersionMS, fixed.FileVersionLS) != (major << 16 | minor, patch << 16):
        problems.append("the fixed file version does not match " + version)

    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(f"ok: GUI subsystem, {len(imported)} system DLLs imported, {len(want)} icon images, "
          f"version {version} in Russian and English")


if __name__ == "__main__":
    main()
