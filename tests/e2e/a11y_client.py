"""What the end-to-end clients of the accessibility bus share: the bus itself
and the game's name on it, checks that are counted and told as they fail, and
whether the game under test still runs."""

import os
import sys

from gi.repository import Gio, GLib


def a11y_bus():
    """A connection of our own to the session's accessibility bus."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)


def game_bus_name(bus, game_pid):
    """The game's own name on the accessibility bus, found by its process; None before it is there."""
    def call(method, arguments=None):
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                             arguments, None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    for name in call("ListNames"):
        if name.startswith(":") and call("GetConnectionUnixProcessID", GLib.Variant("(s)", (name,))) == game_pid:
            return name
    return None


class Checks:
    def __init__(self, game_pid):
        self.game_pid = game_pid
        self.failures = []

    def check(self, holds, what):
        if not holds:
            self.failures.append(what)
            print("FAIL: " + what, file=sys.stderr)
        return holds

    def game_alive(self):
        try:
            os.kill(self.game_pid, 0)
            return True
        except OSError:
            return False

    def finish(self, client):
        """Ends the client with the count of failed checks, if any failed."""
        if self.failures:
            sys.exit("%s: %d checks failed" % (client, len(self.failures)))
