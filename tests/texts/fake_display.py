# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A stand-in for an X server that fails its clients one way, on an abstract socket named as
display :N's (where libxcb looks first, so nothing is made in the file system). Prints N once
it listens, then serves until killed.

usage: fake_display.py silent|hangs_up|refuses|recovers
"""

import os
import socket
import struct
import sys

REFUSAL = b"Authorization required, but no authorization protocol specified"


def setup_request(c):
    c.settimeout(5)
    try:
        return c.recv(4096)
    except OSError:
        return b""


def serve(how, c, count):
    if how == "silent":
        return c  # held open, never answered
    if how == "refuses":
        request = setup_request(c)
        order = ">" if request[:1] == b"B" else "<"
        padded = (len(REFUSAL) + 3) // 4 * 4
        c.sendall(struct.pack(order + "BBHHH", 0, len(REFUSAL), 11, 0, padded // 4)
                  + REFUSAL + b"\0" * (padded - len(REFUSAL)))
    if how == "recovers" and count > 0:
        # As far as a client that asks whether the server takes connections reads.
        setup_request(c)
        c.sendall(bytes([1, 0, 11, 0, 0, 0, 0, 0]))
    c.close()
    return None


def main():
    how = sys.argv[1]
    for n in range(100, 200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            continue
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.bind(f"\0/tmp/.X11-unix/X{n}")
        except OSError:
            s.close()
            continue
        s.listen(8)
        print(n, flush=True)
        held, count = [], 0
        while True:
            c, _ = s.accept()
            kept = serve(how, c, count)
            count += 1
            if kept:
                held.append(kept)
    sys.exit("no free display number")


if __name__ == "__main__":
    main()
