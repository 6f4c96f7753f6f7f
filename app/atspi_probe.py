"""What a screen reader finds of the running Tolvek, read over the AT-SPI bus.

Used by the tests that start the real program under a virtual X screen. Run
as a script, it prints the rows the main window's board lists (at most
ROWS), one per line, with the cells separated by tabs:

    python3 atspi_probe.py board ROWS
"""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# get_action_name is the call this version of the bindings offers.
warnings.filterwarnings("ignore", category=DeprecationWarning)


class ProbeError(AssertionError):
    pass


def wait_for(what, find, timeout=15.0):
    """Calls find() until it returns something, at most timeout seconds."""
    end = time.monotonic() + timeout
    last = ""
    while True:
        try:
            found = find()
        except (gi.repository.GLib.Error, ProbeError) as error:
            found = None  # not there yet, or the window went away while being read
            last = " (%s)" % error
        if found is not None:
            return found
        if time.monotonic() > end:
            raise ProbeError("not found within %.0f s: %s%s" % (timeout, what, last))
        pump_events(0.1)


def pump_events(seconds):
    """Waits, delivering the bus's events to their listeners meanwhile."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(min(0.02, end - time.monotonic()))


class WindowEvents:
    """The window-activate events a screen reader listens for, as they come:
    the title and role of each window activated."""

    def __init__(self):
        self.activated = []
        self._listener = Atspi.EventListener.new(self._heard)
        self._listener.register("window:activate")

    def _heard(self, event):
        try:
            self.activated.append((event.source.get_name(), event.source.get_role_name()))
        except GLib.Error:
            pass  # the window went away before it could be read

    def wait_activated(self, title, since=0):
        """The role of window title, once activated after the first `since` events."""
        return wait_for("window %r activated" % title,
                        lambda: next((role for name, role in self.activated[since:] if name == title), None),
                        timeout=10)


class Announcements:
    """What the program presents as notifications (a window's announcement of
    what it now shows), as a screen reader hears them: the name of each
    notification shown, in order."""

    def __init__(self):
        self.said = []
        self._listener = Atspi.EventListener.new(self._heard)
        self._listener.register("object:state-changed:showing")

    def _heard(self, event):
        try:
            if event.detail1 and event.source.get_role_name() == "notification":
                self.said.append(event.source.get_name())
        except GLib.Error:
            pass

    def wait_said(self, text, since=0, timeout=10):
        """Waits until `text` is presented after the first `since` ones."""
        return wait_for("%r presented (heard: %r)" % (text, self.said[since:]),
                        lambda: True if text in self.said[since:] else None, timeout=timeout)


def column_names(table):
    """What a screen reader calls each column: the column header's name."""
    names = []
    for c in range(Atspi.Table.get_n_columns(table)):
        header = Atspi.Table.get_column_header(table, c)
        names.append(header.get_name() if header is not None else None)
    return names


def row_count(table):
    return Atspi.Table.get_n_rows(table)


def extents(node):
    """The node's place on the screen: x, y, width, height."""
    r = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return (r.x, r.y, r.width, r.height)


def editable(node):
    return node.get_state_set().contains(Atspi.StateType.EDITABLE)


def application(name="Tolvek"):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def window(title, timeout=15.0):
    """The shown top-level window with this title."""

    def find():
        app = application()
        if app is None:
            return None
        for i in range(app.get_child_count()):
            w = app.get_child_at_index(i)
            if w is not None and w.get_name() == title and showing(w):
                return w
        return None

    return wait_for("window %r" % title, find, timeout)


def shown_windows():
    """Titles of the program's shown top-level windows."""
    app = application()
    if app is None:
        return []
    windows = [app.get_child_at_index(i) for i in range(app.get_child_count())]
    return [w.get_name() for w in windows if w is not None and showing(w)]


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def focusable(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSABLE)


def focused(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


def controls(win):
    """The window's controls (a grid counts as one; its cells are not walked)."""
    found = []

    def walk(node):
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is None:
                continue
            found.append(child)
            if child.get_role_name() not in ("table", "tree table"):
                walk(child)

    walk(win)
    return found


def control(win, role, name):
    """The one shown control of this role and accessible name."""
    hits = [c for c in controls(win) if c.get_role_name() == role and c.get_name() == name and showing(c)]
    if len(hits) != 1:
        raise ProbeError("%d shown %s controls named %r in %r" % (len(hits), role, name, win.get_name()))
    return hits[0]


def cells(table, rows, columns=None):
    """Texts of the table's cells in rows 0 .. rows-1."""
    columns = table.get_n_columns() if columns is None else columns
    out = []
    for r in range(rows):
        row = []
        for c in range(columns):
            cell = table.get_accessible_at(r, c)
            row.append(cell.get_name() if cell is not None else None)
        out.append(row)
    return out


def selected_rows(table):
    """The rows the table marks as selected, as a screen reader reads them."""
    return sorted(Atspi.Table.get_selected_rows(table))


def current_row(table, rows):
    """The row, among the first `rows`, of the cell the arrow keys reached."""
    for r in range(rows):
        for c in range(table.get_n_columns()):
            cell = table.get_accessible_at(r, c)
            if cell is not None and focused(cell):
                return r
    return None


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def press(node):
    """Runs the control's "Press" action, as a screen reader user would."""
    for i in range(Atspi.Action.get_n_actions(node)):
        if Atspi.Action.get_action_name(node, i) == "Press":
            Atspi.Action.do_action(node, i)
            return
    raise ProbeError("%r has no Press action" % node.get_name())


def focus_in(win):
    """The control of the window that holds the keyboard focus, or None."""
    for c in controls(win):
        if focused(c):
            return c
    return None


def board_rows(rows):
    """The board's first `rows` rows, or all it lists when they are fewer."""
    main = window(" Tolvek V3.6")
    board = wait_for("the board", lambda: control(main, "table", "Important Dates"))
    return cells(board, min(rows, row_count(board)))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "board":
        for row in board_rows(int(sys.argv[2])):
            print("\t".join(row))
    else:
        sys.exit("usage: atspi_probe.py board ROWS")
