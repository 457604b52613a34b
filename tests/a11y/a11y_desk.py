# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What both screen-reader runs set up outside their D-Bus session: the question bank as the
built program has it, and an X server of their own."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desk_support import xvfb  # noqa: E402,F401  (the runs' X server)


def write_bank(tmp, bank_json):
    """Writes the bank that the program bank_json prints into tmp; returns the file's path."""
    bank = subprocess.run([bank_json], check=True, capture_output=True, text=True).stdout
    path = os.path.join(tmp, "bank.json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(bank)
    return path


def accessibility_bus(session):
    """A connection to the accessibility bus that the session bus `session` launches."""
    from gi.repository import Gio, GLib

    address = session.call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
        GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
