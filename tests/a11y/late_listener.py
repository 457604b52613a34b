# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A screen reader whose listener reaches the registry while the program's bridge starts:
after the bridge has read the registry's listeners and before it follows their registration.
It must still be sent the program's changes.

The accessibility bus and its registry are played here, so the moment is the same every run:
the listener is announced just before the bridge gets its answer, that is before the bridge
can hear of it. A screen reader started with the program meets this when both wait for the
registry to start.

    late_listener.py PROGRAM            outer: Xvfb and a D-Bus session
    late_listener.py --inner PROGRAM    inside the session: the bus, the registry, the reader
"""

import os
import subprocess
import sys
import tempfile
import threading

sys.dont_write_bytecode = True  # nothing lands in the source tree
import a11y_desk  # noqa: E402
import heard  # noqa: E402
from desk_support import scaled, stop, tool  # noqa: E402

TIMEOUT = 20.0
# In the form the registry keeps it.
LATE = "Object:PropertyChange:AccessibleName"
REGISTRY_XML = """<node>
  <interface name="org.a11y.atspi.Registry">
    <method name="GetRegisteredEvents"><arg direction="out" type="a(ss)"/></method>
    <method name="RegisterEvent"><arg direction="in" type="s"/></method>
    <method name="DeregisterEvent"><arg direction="in" type="s"/></method>
    <signal name="EventListenerRegistered"><arg type="s"/><arg type="s"/></signal>
    <signal name="EventListenerDeregistered"><arg type="s"/><arg type="s"/></signal>
  </interface>
</node>"""
SOCKET_XML = """<node>
  <interface name="org.a11y.atspi.Socket">
    <method name="Embed"><arg direction="in" type="(so)"/><arg direction="out" type="(so)"/>
    </method>
  </interface>
</node>"""
BUS_XML = """<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg direction="out" type="s"/></method>
  </interface>
</node>"""


def outer(program):
    with tempfile.TemporaryDirectory(prefix="quiz-late-") as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        with a11y_desk.xvfb() as display:
            env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("DBUS_", "AT_SPI", "QT_", "WAYLAND"))}
            env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=tmp,
                       XDG_CONFIG_HOME=os.path.join(tmp, "config"))
            return subprocess.run(
                ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--inner",
                 program], env=env, timeout=scaled(120)).returncode


class Desk:
    """The accessibility bus, a registry of our own on it, and a reader's ear."""

    def __init__(self):
        from gi.repository import Gio, GLib
        self.Gio, self.GLib = Gio, GLib
        self.daemon = subprocess.Popen(
            [tool("dbus-daemon"), "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.listeners = []  # (bus name, event)
        self.reads = 0
        self.program = None  # the bridge's name on the bus, from its Embed
        self.names_heard = []  # the objects whose new names were sent
        # The registry answers on a thread of its own, as it would in a process of its own:
        # the bridge asks it while this reader waits for the bridge.
        ready = threading.Event()
        threading.Thread(target=self._run_registry, args=(ready,), daemon=True).start()
        ready.wait()

    def _run_registry(self, ready):
        Gio, GLib = self.Gio, self.GLib
        context = GLib.MainContext.new()
        context.push_thread_default()
        self.bus = Gio.DBusConnection.new_for_address_sync(
            self.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self._serve(self.bus, "/org/a11y/atspi/registry", REGISTRY_XML, self._registry)
        self._serve(self.bus, "/org/a11y/atspi/accessible/root", SOCKET_XML, self._socket)
        self._own(self.bus, "org.a11y.atspi.Registry")
        self.bus.signal_subscribe(None, "org.a11y.atspi.Event.Object", "PropertyChange", None,
                                  None, Gio.DBusSignalFlags.NONE, self._heard)
        # The session tells the program where the accessibility bus is. Held: the connection,
        # and the name with it, would go with the last reference.
        self.session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self._serve(self.session, "/org/a11y/bus", BUS_XML,
                    lambda inv, *_: inv.return_value(GLib.Variant("(s)", (self.address,))))
        self._own(self.session, "org.a11y.Bus")
        ready.set()
        GLib.MainLoop(context).run()

    def _serve(self, bus, path, xml, handler):
        info = self.Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
        bus.register_object(path, info, lambda _c, sender, _p, _i, method, args, inv: handler(
            inv, sender, method, args.unpack()), None, None)

    def _own(self, bus, name):
        bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "RequestName", self.GLib.Variant("(su)", (name, 4)), None,
                      self.Gio.DBusCallFlags.NONE, 5000, None)

    def _announce(self, signal, sender, event):
        self.bus.emit_signal(None, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                             signal, self.GLib.Variant("(ss)", (sender, event)))

    def _registry(self, inv, sender, method, args):
        GLib = self.GLib
        if method == "GetRegisteredEvents":
            self.reads += 1
            answer = GLib.Variant("(a(ss))", (list(self.listeners),))
            if self.reads == 1:
                # The reader's listener arrives now: announced before the bridge has its answer.
                self.listeners.append((":reader", LATE))
                self._announce("EventListenerRegistered", ":reader", LATE)
            inv.return_value(answer)
        elif method == "RegisterEvent":
            self.listeners.append((sender, args[0]))
            self._announce("EventListenerRegistered", sender, args[0])
            inv.return_value(None)
        else:
            if (sender, args[0]) in self.listeners:
                self.listeners.remove((sender, args[0]))
                self._announce("EventListenerDeregistered", sender, args[0])
            inv.return_value(None)

    def _socket(self, inv, sender, method, args):
        self.program = args[0][0]
        inv.return_value(self.GLib.Variant("((so))", ((self.bus.get_unique_name(),
                                                       "/org/a11y/atspi/accessible/root"),)))

    def _heard(self, _c, sender, path, _i, _s, args):
        if args.unpack()[0] == "accessible-name":
            self.names_heard.append(path)

    def wait(self, what, probe):
        return a11y_desk.wait_for(what, probe, TIMEOUT)

    # -- the program's tree, by its object paths

    def call(self, path, interface, method, args=None, reply="(v)"):
        return self.bus.call_sync(self.program, path, interface, method, args,
                                  self.GLib.VariantType(reply), self.Gio.DBusCallFlags.NONE,
                                  5000, None).unpack()

    def name(self, path):
        return self.call(path, "org.freedesktop.DBus.Properties", "Get",
                         self.GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")))[0]

    def children(self, path):
        return [p for _, p in self.call(path, "org.a11y.atspi.Accessible", "GetChildren",
                                        reply="(a(so))")[0]]

    def frame(self, title):
        found = [p for p in self.children("/org/a11y/atspi/accessible/root")
                 if self.name(p) == title]
        assert found, f"no window {title!r}"
        return found[0]

    def press(self, frame, caption):
        button = [p for p in self.children(frame) if self.name(p) == caption][0]
        actions = self.call(button, "org.a11y.atspi.Action", "GetActions", reply="(a(sss))")[0]
        index = [a[0] for a in actions].index("Press")
        self.call(button, "org.a11y.atspi.Action", "DoAction",
                  self.GLib.Variant("(i)", (index,)), reply="(b)")

    def stop(self):
        stop(self.daemon)


def inner(program):
    desk = Desk()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program], env=env)
    try:
        desk.wait("the program embedded", lambda: desk.program)
        welcome = desk.wait("the welcome window", lambda: desk.frame(heard.WELCOME_TITLE))
        desk.press(welcome, heard.START)
        test = desk.wait("the test window", lambda: desk.frame(heard.TEST_TITLE))
        first = desk.children(test)[0]
        desk.wait("question 1", lambda: desk.name(first) == heard.number(1))
        # The program has shown a window since its bridge connected: by now the bridge has
        # been made to read the listeners again.
        desk.wait("the bridge reading the listeners again", lambda: desk.reads > 1)
        desk.press(test, heard.NEXT)
        desk.wait("question 2", lambda: desk.name(first) == heard.number(2))
        question = desk.children(test)[1]
        assert desk.name(question) == heard.QUESTIONS[1][0], f"question 2 reads {desk.name(question)!r}"
        desk.wait("question 2's new text told", lambda: question in desk.names_heard)
        print("late listener: passed", flush=True)
        return 0
    except AssertionError as error:
        print("FAIL", error, flush=True)
        return 1
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        desk.stop()


if __name__ == "__main__":
    if sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2]))
    sys.exit(outer(sys.argv[1]))
