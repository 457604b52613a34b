# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the Windows file icon from the window icon's own XPM rows.

usage: make_ico.py ICON_PIXELS_H OUTPUT.ico

Every size drawn in the design (16, 32, 48, 64) goes in as a 32-bit bitmap, and 128 and 256
as the 64 px design with each pixel a square (PNG-compressed, as Windows reads large sizes),
so Explorer's large views show the pixel art sharp. Standard library only: the cross build
runs nothing it has just built.
"""

import re
import struct
import sys
import zlib

sys.dont_write_bytecode = True


def designs(header):
    """{size: rows of (r, g, b, a)} for every XPM array in the header."""
    found = {}
    for body in re.findall(r"_xpm\[\]\s*=\s*\{(.*?)\};", header, re.S):
        strings = [s.encode("latin-1").decode("unicode_escape")
                   for s in re.findall(r'"((?:[^"\\]|\\.)*)"', body)]
        width, height, colours, cpp = (int(v) for v in strings[0].split())
        palette = {}
        for line in strings[1:1 + colours]:
            key, rest = line[:cpp], line[cpp:].split()
            value = rest[rest.index("c") + 1]
            if value.lower() == "none":
                palette[key] = (0, 0, 0, 0)
            else:
                palette[key] = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5)) + (255,)
        rows = strings[1 + colours:1 + colours + height]
        assert len(rows) == height and all(len(r) == width * cpp for r in rows), "bad XPM"
        found[width] = [[palette[r[i:i + cpp]] for i in range(0, len(r), cpp)] for r in rows]
    return found


def scaled(rows, factor):
    return [[p for p in row for _ in range(factor)] for row in rows for _ in range(factor)]


def bitmap(rows):
    """An icon directory entry's DIB: BITMAPINFOHEADER, BGRA bottom-up, the AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        drawn = designs(f.read())
    if sorted(drawn) != [16, 32, 48, 64]:
        sys.exit(f"make_ico.py: expected the 16, 32, 48 and 64 px designs, found {sorted(drawn)}")
    images = [bitmap(drawn[s]) for s in (16, 32, 48, 64)]
    images += [png(scaled(drawn[64], f)) for f in (2, 4)]
    sizes = [16, 32, 48, 64, 128, 256]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[2], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
