# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""What both screen-reader runs share: the test desks' X server, waits and /proc walk, and the
accessibility bus once inside their D-Bus session."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desk_support import children, descendants, pause_after_press, scaled, wait_for, xvfb  # noqa: E402,F401


def accessibility_bus(session):
    """A connection to the accessibility bus that the session bus `session` launches."""
    from gi.repository import Gio, GLib

    address = session.call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
        GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
