"""Every call a client can make on the game's accessible objects, fitting or not.

Run by screen-reader.sh with the game's process id, the ranking empty or
as BRAMBOOLY_RANKING gives it. On each screen (game over, title, the level,
and while a move's runs are taken off the board), every method and property
of every interface each object declares in its introspection data is called
without its arguments, with each argument of another type, with one
argument too many, and with indices, points and values at the ends of their
types; plus interfaces, methods and properties the object does not have,
calls on paths with no object, and a call that names no interface. A call
that does not fit must get an error reply, every call an answer, and the
game must live on and still answer fitting calls as before.
"""

import math
import os
import sys
import time
import xml.etree.ElementTree as ET

from gi.repository import Gio, GLib

from a11y_client import Checks, a11y_bus, game_bus_name

GAME_PID = int(sys.argv[1])
# The ranking file the game started with, if any (see screen-reader.sh).
RANKING = os.environ.get("BRAMBOOLY_RANKING")

ACCESSIBLE_ROOT = "/org/a11y/atspi/accessible/root"
NULL_PATH = "/org/a11y/atspi/null"
ACCESSIBLE = "org.a11y.atspi.Accessible"
ACTION = "org.a11y.atspi.Action"
TABLE = "org.a11y.atspi.Table"
VALUE = "org.a11y.atspi.Value"
PROPERTIES = "org.freedesktop.DBus.Properties"
# AT-SPI's state bit of an object on the screen.
SHOWING = 25
# Calls in flight at once: enough to keep the game busy, few enough that a
# crash is pinned to a short list of calls.
IN_FLIGHT = 64
# What a call must get: an error reply, or any answer, or a reply.
REFUSED, ANSWERED, ACCEPTED = "refused", "answered", "accepted"
# D-Bus's own errors that say a call went unanswered.
UNANSWERED = {"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.ServiceUnknown",
              "org.freedesktop.DBus.Error.Disconnected", "org.freedesktop.DBus.Error.NameHasNoOwner"}

# A value of each type the interfaces use, another type for each, and the
# ends of the types that carry indices, points and values.
SAMPLE = {"i": 0, "u": 0, "d": 0.0, "s": "", "b": False, "n": 0, "v": GLib.Variant("i", 0)}
OTHER_TYPE = {"i": "s", "u": "s", "d": "s", "s": "i", "b": "s", "n": "s", "v": "i"}
ENDS = {"i": [-1, 2 ** 31 - 1, -2 ** 31], "u": [2 ** 32 - 1],
        "d": [math.nan, math.inf, -math.inf, 1e308, -1e308]}

CHECKS = Checks(GAME_PID)
check = CHECKS.check
game_alive = CHECKS.game_alive


BUS = a11y_bus()


def wait_until(holds, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            if holds():
                return True
        except GLib.Error:
            pass
        time.sleep(0.05)
    return False


class Game:
    """The game's objects through plain D-Bus calls, as any client makes them."""

    def __init__(self, name):
        self.name = name

    def call(self, path, interface, method, arguments=None):
        return BUS.call_sync(self.name, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE, 10000,
                             None).unpack()

    def get(self, path, interface, prop):
        return self.call(path, PROPERTIES, "Get", GLib.Variant("(ss)", (interface, prop)))[0]

    def children(self, path):
        return [child for _, child in self.call(path, ACCESSIBLE, "GetChildren")[0] if child != NULL_PATH]

    def objects(self, path=ACCESSIBLE_ROOT):
        yield path
        for child in self.children(path):
            yield from self.objects(child)

    def role(self, path):
        return self.call(path, ACCESSIBLE, "GetRoleName")[0]

    def showing(self, path):
        return bool(self.call(path, ACCESSIBLE, "GetState")[0][0] & (1 << SHOWING))

    def find(self, role, name):
        for path in self.objects():
            if self.role(path) == role and self.get(path, ACCESSIBLE, "Name") == name:
                return path
        return None

    def press(self, path):
        return self.call(path, ACTION, "DoAction", GLib.Variant("(i)", (0,)))[0]

    def declarations(self, path):
        """Each interface's methods with their input types, and its properties."""
        node = ET.fromstring(self.call(path, "org.freedesktop.DBus.Introspectable", "Introspect")[0])
        declared = {}
        for interface in node.findall("interface"):
            methods = {method.get("name"): [arg.get("type") for arg in method.findall("arg")
                                            if arg.get("direction", "in") == "in"]
                       for method in interface.findall("method")}
            props = {prop.get("name"): prop.get("type") for prop in interface.findall("property")}
            declared[interface.get("name")] = (methods, props)
        return declared

    def snapshot(self):
        """What fitting calls answer of every object: its role and its count of children. The
        ranking's column headers get new paths at each look, so the objects are not told by path."""
        return sorted((self.role(path), self.get(path, ACCESSIBLE, "ChildCount")) for path in self.objects())


def arguments(types, values):
    return GLib.Variant("(" + "".join(types) + ")", tuple(values))


def misfits(types):
    """Calls of a method of these input types that do not fit it."""
    if types:
        yield "no arguments", None
    for at, kind in enumerate(types):
        other = list(types)
        other[at] = OTHER_TYPE.get(kind, "i")
        yield "argument %d as %s" % (at, other[at]), arguments(other, [SAMPLE[t] for t in other])
    yield "one argument too many", arguments(types + ["i"], [SAMPLE.get(t, 0) for t in types] + [0])


def ends(types):
    """Fitting calls with one argument at an end of its type."""
    for at, kind in enumerate(types):
        for end in ENDS.get(kind, []):
            values = [SAMPLE[t] for t in types]
            values[at] = end
            yield "argument %d = %r" % (at, end), arguments(types, values)


def property_calls(declared):
    """Property calls that do not fit, and sets of the writable value to its ends."""
    interface = next(iter(declared))
    yield REFUSED, "Get", None
    yield REFUSED, "Get", GLib.Variant("(s)", (interface,))
    yield REFUSED, "Get", GLib.Variant("(ii)", (0, 0))
    yield REFUSED, "Get", GLib.Variant("(sss)", (interface, "Name", ""))
    yield REFUSED, "Get", GLib.Variant("(ss)", (interface, "NoSuchProperty"))
    yield REFUSED, "Get", GLib.Variant("(ss)", ("org.a11y.atspi.NoSuchInterface", "Name"))
    yield REFUSED, "GetAll", None
    yield REFUSED, "GetAll", GLib.Variant("(ss)", (interface, ""))
    yield REFUSED, "Set", GLib.Variant("(ss)", (interface, "Name"))
    yield REFUSED, "Set", GLib.Variant("(ssv)", (interface, "Name", GLib.Variant("s", "")))
    for name, kind in declared.get(VALUE, ({}, {}))[1].items():
        yield REFUSED, "Set", GLib.Variant("(ssv)", (VALUE, name, GLib.Variant("s", "")))
        for end in ENDS[kind]:
            yield ANSWERED, "Set", GLib.Variant("(ssv)", (VALUE, name, GLib.Variant(kind, end)))


def bounds(game, path, declared):
    """The object's interfaces; the first index past each count it gives, and the last within it."""
    # AT-SPI's GetInterfaces, which libatspi asks of every object, is
    # answered though the introspection data leaves it out.
    yield ACCEPTED, "its interfaces", ACCESSIBLE, "GetInterfaces", None
    yield REFUSED, "its interfaces, one argument too many", ACCESSIBLE, "GetInterfaces", GLib.Variant("(i)", (0,))
    counts = [(ACCESSIBLE, "ChildCount", "GetChildAtIndex")]
    if ACTION in declared:
        counts.append((ACTION, "NActions", "GetName"))
    for interface, prop, method in counts:
        count = game.get(path, interface, prop)
        yield REFUSED, "past the count", interface, method, GLib.Variant("(i)", (count,))
        if count:
            yield ACCEPTED, "the last within the count", interface, method, GLib.Variant("(i)", (count - 1,))
    if TABLE in declared:
        rows, columns = game.get(path, TABLE, "NRows"), game.get(path, TABLE, "NColumns")
        for row, column in ((rows, 0), (0, columns)):
            yield REFUSED, "past the table", TABLE, "GetAccessibleAt", GLib.Variant("(ii)", (row, column))
        if rows and columns:
            yield ACCEPTED, "the last cell", TABLE, "GetAccessibleAt", GLib.Variant("(ii)", (rows - 1, columns - 1))
        children = game.get(path, ACCESSIBLE, "ChildCount")
        for index in range(children):
            for method in ("GetRowAtIndex", "GetColumnAtIndex", "GetRowColumnExtentsAtIndex"):
                yield ANSWERED, "a child's place", TABLE, method, GLib.Variant("(i)", (index,))
        if rows and columns:
            # Orca reads a row by asking where its cells stand, the last
            # row's among them.
            for method in ("GetRowAtIndex", "GetColumnAtIndex"):
                yield ACCEPTED, "the last cell's place", TABLE, method, GLib.Variant("(i)", (children - 1,))


def calls_on(game, path):
    """(what it must get, what, interface, method, arguments) of every call tried on the object."""
    declared = game.declarations(path)
    yield from bounds(game, path, declared)
    for interface, (methods, _) in declared.items():
        # libdbus answers Peer itself, whatever the arguments, before the
        # game sees the call.
        if interface == "org.freedesktop.DBus.Peer":
            continue
        for method, types in methods.items():
            for what, values in misfits(types):
                yield REFUSED, what, interface, method, values
            for what, values in ends(types):
                yield ANSWERED, what, interface, method, values
        yield REFUSED, "a method it lacks", interface, "NoSuchMethod", None
    for interface, (_, props) in declared.items():
        for prop in props:
            yield ACCEPTED, "a property it has", PROPERTIES, "Get", GLib.Variant("(ss)", (interface, prop))
    for outcome, method, values in property_calls(declared):
        yield outcome, "property call", PROPERTIES, method, values
    yield REFUSED, "an interface it lacks", "org.a11y.atspi.NoSuchInterface", "GetChildAtIndex", None
    yield REFUSED, "no interface, no arguments", None, "GetChildAtIndex", None


def calls_on_missing_objects():
    """Calls on paths where there is no object: an id never given, none, and not a number."""
    for path in ("/org/a11y/atspi/accessible/4294967295", "/org/a11y/atspi/accessible",
                 "/org/a11y/atspi/accessible/board"):
        for interface, method in ((ACCESSIBLE, "GetChildAtIndex"), (TABLE, "GetAccessibleAt"), (ACTION, "DoAction"),
                                  (PROPERTIES, "GetAll"), (PROPERTIES, "Get")):
            yield path, (REFUSED, "no object", interface, method, None)


class Batch:
    """Calls sent a few dozen at a time; each answer is checked as it comes."""

    def __init__(self, game, screen):
        self.game, self.screen = game, screen
        self.in_flight, self.sent, self.unanswered, self.wrong = 0, 0, [], []
        self.context = GLib.MainContext.default()

    def answered(self, connection, result, call):
        self.in_flight -= 1
        try:
            reply = connection.send_message_with_reply_finish(result)
        except GLib.Error as error:
            self.unanswered.append((call, error.message))
            return
        failed = reply.get_message_type() == Gio.DBusMessageType.ERROR
        outcome = call[2]
        if failed and reply.get_error_name() in UNANSWERED:
            self.unanswered.append((call, reply.get_error_name()))
        elif (outcome == REFUSED and not failed) or (outcome == ACCEPTED and failed):
            self.wrong.append((call, reply.get_error_name()))

    def send(self, path, call):
        _, _, interface, method, values = call
        while self.in_flight >= IN_FLIGHT:
            self.context.iteration(True)
        message = Gio.DBusMessage.new_method_call(self.game.name, path, interface, method)
        if values is not None:
            message.set_body(values)
        self.in_flight += 1
        self.sent += 1
        BUS.send_message_with_reply(message, Gio.DBusSendMessageFlags.NONE, 10000, None, self.answered,
                                    (self.sent, path) + call)

    def finish(self):
        while self.in_flight:
            self.context.iteration(True)
        check(not self.unanswered, "%s: calls without an answer (the first may have ended the game): %s"
              % (self.screen, sorted(self.unanswered)[:5]))
        check(not self.wrong, "%s: %d calls got a reply where an error was due, or the other way round: %s"
              % (self.screen, len(self.wrong), sorted(self.wrong)[:5]))


def call_everything(game, screen, paths=None):
    """Every call on every object; the game must stay alive and answer as before."""
    before = game.snapshot()
    began = time.monotonic()
    batch = Batch(game, screen)
    paths = paths or list(game.objects())
    try:
        for path, call in calls_on_missing_objects():
            batch.send(path, call)
        for path in paths:
            for call in calls_on(game, path):
                batch.send(path, call)
    except GLib.Error as error:
        check(False, "%s: the game stopped answering: %s" % (screen, error.message))
    batch.finish()
    alive = check(game_alive(), screen + ": the game is alive after %d calls" % batch.sent)
    print("%s: %d calls on %d objects in %.1f s" % (screen, batch.sent, len(paths), time.monotonic() - began))
    if alive:
        after = game.snapshot()
        check(after == before, screen + ": fitting calls answer as before: %s, now %s"
              % (sorted(set(before) - set(after)), sorted(set(after) - set(before))))


def fitting_calls_still_answer(game, board, gauge):
    """A few fitting calls whose answers are known, after all the calls that did not fit."""
    check(game.get(ACCESSIBLE_ROOT, ACCESSIBLE, "Name") == "Brambooly", "the application is still named Brambooly")
    corner = game.call(board, TABLE, "GetAccessibleAt", GLib.Variant("(ii)", (7, 7)))[0][1]
    check("row 8, column 8" in game.get(corner, ACCESSIBLE, "Name"), "the board's last cell is still at 8, 8")
    check(game.call(corner, ACTION, "GetName", GLib.Variant("(i)", (0,)))[0] != "", "a cell still names its press")
    game.call(gauge, VALUE, "SetCurrentValue", GLib.Variant("(d)", (1e308,)))
    check(0 <= game.get(gauge, VALUE, "CurrentValue") <= 100, "the gauge's value stays within 0 and 100")


def kinds(game, board):
    return {(row, col): game.get(game.call(board, TABLE, "GetAccessibleAt", GLib.Variant("(ii)", (row, col)))[0][1],
                                 ACCESSIBLE, "Name").split(",")[0]
            for row in range(8) for col in range(8)}


def lines_up(grid, row, col):
    kind = grid[(row, col)]
    for step_row, step_col in ((0, 1), (1, 0)):
        run = 1
        for sign in (1, -1):
            at = (row + sign * step_row, col + sign * step_col)
            while grid.get(at) == kind:
                run += 1
                at = (at[0] + sign * step_row, at[1] + sign * step_col)
        if run >= 3:
            return True
    return False


def a_move(grid):
    """Two neighbouring cells whose swap lines up three, or None."""
    for (row, col) in grid:
        for other in ((row, col + 1), (row + 1, col)):
            if other in grid:
                swapped = dict(grid)
                swapped[(row, col)], swapped[other] = grid[other], grid[(row, col)]
                if lines_up(swapped, row, col) or lines_up(swapped, *other):
                    return (row, col), other
    return None


def main():
    check(wait_until(lambda: game_bus_name(BUS, GAME_PID) is not None, 20), "the game on the accessibility bus")
    name = game_bus_name(BUS, GAME_PID)
    if name is None:
        return
    game = Game(name)
    check(wait_until(lambda: len(game.children(ACCESSIBLE_ROOT)) > 0, 20), "the game's window on the bus")
    ranking = game.find("tree", "ranking") or game.find("table", "ranking")
    scores = len(open(RANKING, "rb").read().splitlines()) if RANKING else 0
    check(ranking is not None and game.get(ranking, TABLE, "NRows") == scores,
          "the ranking holds the %d scores it started with" % scores)
    play = game.find("push button", "CLICK TO PLAY")
    start = game.find("push button", "CLICK TO START")
    board = game.find("panel", "board")
    gauges = [path for path in game.objects() if game.role(path) == "progress bar"]
    if not check(None not in (play, start, board) and len(gauges) == 1, "the buttons, the board and the gauge"):
        return

    call_everything(game, "game over")
    if not game_alive():
        return
    check(game.press(play), "CLICK TO PLAY can be pressed")
    check(wait_until(lambda: game.showing(start), 10), "title: CLICK TO START showing")
    call_everything(game, "title")
    if not game_alive():
        return
    check(game.press(start), "CLICK TO START can be pressed")
    check(wait_until(lambda: game.showing(board), 10), "level: the board is showing")
    call_everything(game, "level")
    if not game_alive():
        return

    # The move is played and the board's calls follow at once, while its
    # runs are taken off and the animals fall.
    move = a_move(kinds(game, board))
    if check(move is not None, "the board holds a move"):
        grid = kinds(game, board)
        for cell in move:
            game.press(game.call(board, TABLE, "GetAccessibleAt", GLib.Variant("(ii)", cell))[0][1])
        call_everything(game, "a move's chain", [board] + game.children(board))
        if game_alive():
            check(wait_until(lambda: kinds(game, board) != grid, 10), "the move changed the board")
    if game_alive():
        fitting_calls_still_answer(game, board, gauges[0])


main()
CHECKS.finish("accessibility calls")
print("accessibility calls: every call answered, the game alive on every screen")
