# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A settings portal of the smallest kind on a session bus of its own: it answers
org.freedesktop.appearance contrast with the value it is given, and says on its stdout each
time it answered. A line on its stdin ("0" or "1") changes the value and sends SettingChanged.

    settings_portal.py CONTRAST    the service, on DBUS_SESSION_BUS_ADDRESS's bus

Tests use running(CONTRAST): a bus and the service, stopped by id when done.
"""

import contextlib
import os
import subprocess
import sys
import tempfile
import threading

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desk_support import stop, tool  # noqa: E402
from xdesk import BUS_CONFIG  # noqa: E402,I100

NAMESPACE, KEY = "org.freedesktop.appearance", "contrast"
PORTAL_XML = """<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg direction="in" type="s"/><arg direction="in" type="s"/>
      <arg direction="out" type="v"/>
    </method>
    <method name="ReadOne">
      <arg direction="in" type="s"/><arg direction="in" type="s"/>
      <arg direction="out" type="v"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s"/><arg type="s"/><arg type="v"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>"""
def serve(contrast):
    from gi.repository import Gio, GLib
    state = {"contrast": contrast}
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(PORTAL_XML).interfaces[0]

    def call(_c, _sender, _path, _iface, method, args, invocation):
        namespace, key = args.unpack()
        if (namespace, key) != (NAMESPACE, KEY):
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                         "Requested setting not found")
            return
        value = GLib.Variant("u", state["contrast"])
        # Read wraps the value in one more variant than ReadOne does, as the portal does.
        wrapped = GLib.Variant("v", value) if method == "Read" else value
        invocation.return_value(GLib.Variant("(v)", (wrapped,)))
        print(f"answered {method} {state['contrast']}", flush=True)

    def changed(channel, _condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        state["contrast"] = int(line)
        bus.emit_signal(None, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                        "SettingChanged", GLib.Variant("(ssv)", (NAMESPACE, KEY,
                                                                 GLib.Variant("u", int(line)))))
        bus.flush_sync(None)
        print(f"changed {int(line)}", flush=True)
        return True

    bus.register_object("/org/freedesktop/portal/desktop", info, call,
                        lambda *_: GLib.Variant("u", 2), None)
    owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "RequestName", GLib.Variant("(su)", ("org.freedesktop.portal.Desktop", 4)),
                          GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    if owned != 1:
        sys.exit("the portal's name is taken")
    loop = GLib.MainLoop()
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, changed)
    print("ready", flush=True)
    loop.run()


class Portal:
    """What the running service said: its answers and changes, as they come."""

    def __init__(self, service, env):
        self.service, self.env = service, env
        self.said = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.service.stdout:
            self.said.append(line.strip())

    def answered(self):
        return any(line.startswith("answered") for line in self.said)

    def change(self, contrast):
        self.service.stdin.write(f"{contrast}\n")
        self.service.stdin.flush()


@contextlib.contextmanager
def running(contrast):
    """A session bus with the portal on it, answering contrast; yields a Portal whose env
    (the bus address) a program is started with."""
    with tempfile.TemporaryDirectory(prefix="quiz-portal-") as tmp:
        # A bus that starts nothing on demand: nothing outlives the test.
        services = os.path.join(tmp, "services")
        os.mkdir(services)
        config = os.path.join(tmp, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(dir=tmp, services=services))
        bus = subprocess.Popen([tool("dbus-daemon"), "--nofork", f"--config-file={config}",
                                "--print-address=1"], stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, text=True)
        service = None
        try:
            address = bus.stdout.readline().strip()  # written once the bus takes connections
            assert address, "the session bus did not start"
            env = {"DBUS_SESSION_BUS_ADDRESS": address}
            service = subprocess.Popen(["/usr/bin/python3", os.path.abspath(__file__),
                                        str(contrast)], env={**os.environ, **env},
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            assert service.stdout.readline().strip() == "ready", "the portal did not start"
            yield Portal(service, env)
        finally:
            if service:
                service.stdin.close()
                stop(service)
            stop(bus)


if __name__ == "__main__":
    serve(int(sys.argv[1]))
