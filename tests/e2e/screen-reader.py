"""The game as a screen reader reads and plays it, through libatspi.

Run by screen-reader.sh with the game's process id, its main window's X id
and its ranking file. Every screen is checked for its names, roles and
states, and every object on it is read with every getter libatspi offers,
raw Introspect and GetAll calls included: the game must stay alive. The
board's 64 cells must name the animals the screen shows, a swap is played
by pressing two cells' actions, and the announcements of the removal and
of time up must arrive.
"""

import inspect
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib, GObject  # noqa: E402

from a11y_client import Checks, a11y_bus, game_bus_name  # noqa: E402

# Many of libatspi's getters are marked deprecated; they are read all the same.
warnings.simplefilter("ignore", DeprecationWarning)

GAME_PID = int(sys.argv[1])
WINDOW = sys.argv[2]
RANK_FILE = sys.argv[3]

# The board's place in the window and its cells, as the layouts give them.
BOARD_ORIGIN = (15, 61)
CELL_STEP = 35
LINE_WIDTH = 3
CELL_SIZE = 32
# Each kind's main colour; the panda's is the board's white, so a cell
# showing none of the others holds a panda.
MAIN_COLOURS = {
    "monkey": (223, 0, 0),
    "giraffe": (244, 237, 2),
    "hippo": (197, 126, 171),
    "elephant": (147, 205, 238),
    "crocodile": (101, 203, 0),
    "lion": (238, 156, 0),
}

announcements = []
# Every showing event as (name, showing) of its source.
sightings = []

CHECKS = Checks(GAME_PID)
check = CHECKS.check
game_alive = CHECKS.game_alive


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_until(holds, seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if holds():
            return True
        if not context.iteration(False):
            time.sleep(0.02)
    return holds()


def the_game():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == "Brambooly":
            return app
    return None


def objects(root):
    yield root
    for index in range(root.get_child_count()):
        child = root.get_child_at_index(index)
        if child is not None:
            yield from objects(child)


def showing(obj):
    return obj.get_state_set().contains(Atspi.StateType.SHOWING)


def has_state(obj, state):
    return obj.get_state_set().contains(state)


def find(root, role, name):
    for obj in objects(root):
        if obj.get_role() == role and obj.get_name() == name:
            return obj
    return None


def find_prefix(root, role, prefix):
    return [obj for obj in objects(root) if obj.get_role() == role and obj.get_name().startswith(prefix)]


def press(obj):
    """Presses an object's first action; False when it offers none."""
    action = obj.get_action_iface()
    if action is None or action.get_n_actions() == 0:
        return False
    return action.do_action(0)


# Arguments tried, in turn, on a getter that wants some: offsets, indices,
# points and coordinate kinds, the shapes libatspi's getters take.
SCREEN = Atspi.CoordType.SCREEN
ARGUMENT_SETS = [
    (),
    (0,),
    (SCREEN,),
    (0, 0),
    (0, SCREEN),
    (0, Atspi.TextGranularity.CHAR),
    (0, 0, SCREEN),
    (0, 1, SCREEN),
    (0, 0, 1, 1, SCREEN, Atspi.TextClipType.NONE, Atspi.TextClipType.NONE),
    ("Name",),
]
# GObject's own getters read the proxy object, not the game.
SKIPPED_GETTERS = set(dir(GObject.Object))


# libatspi's interfaces as it names them; an object's getters of an
# interface are called only where the object says it has that interface,
# which is how a client meets them (libatspi itself does not check).
INTERFACES = ["Action", "Collection", "Component", "Document", "EditableText", "Hyperlink", "Hypertext", "Image",
              "Selection", "Table", "TableCell", "Text", "Value"]


def getters(cls):
    return {name for name in dir(cls) if name.startswith("get_") and name not in SKIPPED_GETTERS}


ACCESSIBLE_GETTERS = getters(Atspi.Accessible) - set().union(
    *(getters(getattr(Atspi, name)) for name in INTERFACES))


def call_getter(getter, obj):
    for arguments in ARGUMENT_SETS:
        try:
            getter(obj, *arguments)
            return
        except TypeError:
            continue
        except GLib.Error:
            return


def read_everything(obj):
    """Calls every getter libatspi offers for what the object implements."""
    for name in sorted(ACCESSIBLE_GETTERS):
        if not name.startswith("get_matches"):
            call_getter(getattr(Atspi.Accessible, name), obj)
    for interface in obj.get_interfaces():
        if interface in INTERFACES:
            cls = getattr(Atspi, interface)
            for name in sorted(getters(cls)):
                call_getter(getattr(cls, name), obj)


def raw_calls(bus, bus_name, path):
    """Introspect and GetAll straight through D-Bus, as some clients call them."""
    calls = [
        ("org.freedesktop.DBus.Introspectable", "Introspect", None),
        ("org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", ("org.a11y.atspi.Accessible",))),
        ("org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", ("",))),
    ]
    for interface, method, arguments in calls:
        try:
            bus.call_sync(bus_name, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE, 2000, None)
        except GLib.Error:
            pass


def walk_with_every_getter(app, bus, screen):
    count = 0
    bus_name = game_bus_name(bus, GAME_PID)
    for obj in objects(app):
        read_everything(obj)
        raw_calls(bus, bus_name, obj.path)
        count += 1
    check(game_alive(), screen + ": the game died while every getter read its " + str(count) + " objects")
    print("%s: read %d objects with every getter" % (screen, count))


def kinds_on_screen():
    """The animal each cell shows, told apart by the kinds' main colours."""
    raw = subprocess.run(["import", "-window", WINDOW, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    width = int(subprocess.run(["xwininfo", "-id", WINDOW], check=True, capture_output=True,
                               text=True).stdout.split("Width:")[1].split()[0])
    kinds = {}
    for row in range(8):
        for col in range(8):
            left = BOARD_ORIGIN[0] + LINE_WIDTH + col * CELL_STEP
            top = BOARD_ORIGIN[1] + LINE_WIDTH + row * CELL_STEP
            counts = dict.fromkeys(MAIN_COLOURS, 0)
            for y in range(top, top + CELL_SIZE):
                for x in range(left, left + CELL_SIZE):
                    at = (y * width + x) * 3
                    pixel = raw[at:at + 3]
                    for kind, colour in MAIN_COLOURS.items():
                        if all(abs(pixel[i] - colour[i]) <= 12 for i in range(3)):
                            counts[kind] += 1
            best = max(counts, key=counts.get)
            kinds[(row, col)] = best if counts[best] >= 12 else "panda"
    return kinds


def cell_kinds(board):
    table = board.get_table_iface()
    return {(row, col): table.get_accessible_at(row, col).get_name().split(",")[0]
            for row in range(8) for col in range(8)}


def a_move(kinds):
    """Two neighbouring cells whose swap lines up three, or None."""
    def runs(grid):
        for row in range(8):
            for col in range(8):
                if col <= 5 and grid[(row, col)] == grid[(row, col + 1)] == grid[(row, col + 2)]:
                    return True
                if row <= 5 and grid[(row, col)] == grid[(row + 1, col)] == grid[(row + 2, col)]:
                    return True
        return False
    for row in range(8):
        for col in range(8):
            for other in ((row, col + 1), (row + 1, col)):
                if other not in kinds:
                    continue
                grid = dict(kinds)
                grid[(row, col)], grid[other] = grid[other], grid[(row, col)]
                if runs(grid):
                    return (row, col), other
    return None


def on_showing(event):
    source = event.source
    if source is None:
        return
    if event.detail1 and source.get_role() == Atspi.Role.NOTIFICATION:
        announcements.append(source.get_name())
    sightings.append((source.get_name(), bool(event.detail1)))


def sighted(name, showing):
    """Whether an event said that the object came into sight or went out of it."""
    return (name, showing) in sightings


def main():
    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    bus = a11y_bus()

    check(wait_until(lambda: the_game() is not None, 20), "the game on the accessibility bus")
    app = the_game()
    if app is None:
        return

    # The first screen: the game-over panel over everything.
    play = find(app, Atspi.Role.PUSH_BUTTON, "CLICK TO PLAY")
    version = find(app, Atspi.Role.PUSH_BUTTON, "VERSION")
    start = find(app, Atspi.Role.PUSH_BUTTON, "CLICK TO START")
    # A group of cells with the table interface: a screen reader reads a
    # table's whole row on a vertical move.
    board = find(app, Atspi.Role.PANEL, "board")
    ranking = find(app, Atspi.Role.TREE, "ranking") or find(app, Atspi.Role.TABLE, "ranking")
    for name, obj in (("CLICK TO PLAY", play), ("VERSION", version), ("CLICK TO START", start), ("board", board),
                      ("ranking", ranking)):
        check(obj is not None, "first screen: " + name + " is there")
    if None in (play, version, start, board):
        return
    for button in (play, version):
        check(showing(button) and has_state(button, Atspi.StateType.FOCUSABLE), button.get_name() + " showing")
    check(has_state(play, Atspi.StateType.FOCUSED), "CLICK TO PLAY has the focus")
    check(not showing(start), "first screen: the covered CLICK TO START is not showing")
    check(not showing(board), "first screen: the covered board is not showing")
    scores = find_prefix(app, Atspi.Role.LABEL, "score ")
    check(len(scores) == 1 and not showing(scores[0]), "first screen: the covered score is not showing")
    gauge = [obj for obj in objects(app) if obj.get_role() == Atspi.Role.PROGRESS_BAR]
    check(len(gauge) == 1 and gauge[0].get_name() == "time 100 %", "the gauge is a progress bar named time 100 %")
    walk_with_every_getter(app, bus, "first screen")

    # The title panel.
    check(press(play), "CLICK TO PLAY can be pressed")
    check(wait_until(lambda: showing(start), 5), "title: CLICK TO START showing")
    check(not showing(play) and not showing(version), "title: the game-over buttons are not showing")
    walk_with_every_getter(app, bus, "title")

    # The level.
    check(press(start), "CLICK TO START can be pressed")
    check(wait_until(lambda: showing(board), 5), "level: the board is showing")
    # Uncovered, not shown: only an event of the game's own says so.
    check(wait_until(lambda: sighted("board", True), 5), "level: an event says the board came into sight")
    table = board.get_table_iface()
    check(table is not None and table.get_n_rows() == 8 and table.get_n_columns() == 8 and board.get_child_count() == 64,
          "the board is a table of 8 x 8 cells")
    check(not press(play) and not press(version), "level: the hidden game-over buttons offer no press")
    pump(0.5)
    check(not showing(play) and showing(board), "level: still running after pressing the hidden buttons")
    levels = find_prefix(app, Atspi.Role.LABEL, "level ")
    check(any(showing(label) for label in levels), "level: the level figure is named")
    monkeys = find_prefix(app, Atspi.Role.LABEL, "monkey ")
    check(len(monkeys) == 1 and monkeys[0].get_name().endswith(" of 5"), "the monkey counter says how many of 5")
    named = cell_kinds(board)
    check(named == kinds_on_screen(), "the 64 cells name the animals the board shows")
    walk_with_every_getter(app, bus, "level")

    move = a_move(cell_kinds(board))
    if check(move is not None, "the board holds a move"):
        first, second = move
        before = scores[0].get_name()
        press(table.get_accessible_at(*first))
        # Its name follows the screen, which shows the selection a frame later.
        check(wait_until(lambda: table.get_accessible_at(*first).get_name().endswith(", selected"), 5),
              "a pressed cell is selected")
        press(table.get_accessible_at(*second))
        check(wait_until(lambda: any("removed" in said for said in announcements), 10),
              "the removal is announced: %s" % announcements)
        check(any(said == "swap stands" for said in announcements), "the swap is announced as standing")
        check(scores[0].get_name() != before, "the score's name follows the score")

    # Time up: the clock runs out in a minute or so.
    check(wait_until(lambda: any(said.startswith("time up") for said in announcements), 150),
          "time up is announced")
    said = [s for s in announcements if s.startswith("time up")]
    if said:
        score = int(said[0].split("score ")[1].split(",")[0])
        with open(RANK_FILE, "rb") as ranking_file:
            lines = ranking_file.read().split(b"\r\n")
        check(any(line.startswith(b"%d," % score) for line in lines), "the announced score is in the ranking file")
        check(score == 0 or ", rank " in said[0], "a ranked score's announcement names its rank: " + said[0])
    check(wait_until(lambda: showing(play), 10) and not showing(board), "game over: the panel is back")
    check(wait_until(lambda: sighted("board", False), 5), "game over: an event says the board is covered")
    check(wait_until(lambda: sighted("ranking", True), 5), "game over: an event says the ranking is in sight")
    walk_with_every_getter(app, bus, "game over")

    # VERSION's press returns at once, with the info window up.
    began = time.monotonic()
    check(press(version), "VERSION can be pressed")
    check(time.monotonic() - began < 2, "VERSION's press returned at once")
    info = lambda: [obj for obj in objects(app) if obj.get_name().endswith("InfoForm")]  # noqa: E731
    check(wait_until(lambda: len(info()) == 1, 10), "the info window is on the bus")
    walk_with_every_getter(app, bus, "info window")
    subprocess.run(["xdotool", "search", "--name", "InfoForm", "windowfocus", "--sync", "key", "Escape"],
                   check=False, capture_output=True)
    check(wait_until(lambda: not info(), 10), "a key closes the info window")
    check(game_alive(), "the game is alive at the end")
    listener.deregister("object:state-changed:showing")


main()
CHECKS.finish("screen reader")
print("screen reader: every screen read and played through the accessibility bus")
