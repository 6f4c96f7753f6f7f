"""What a screen reader user meets in the running Tolvek, over the AT-SPI bus.

Started by accessibility_test.sh with the real program running under a
virtual X screen on two reminders, on 1 March 2028:
  slot 1: 3/1, warn 0, "Dentist"
  slot 2: 3/4, warn 5, "Anna's birthday", annual, born 1990
Keys are typed through the X server (xdotool), as a keyboard would. The
data file's path is in TOLVEK_TEST_DATA_FILE; the last steps put files of
0, 1, 4 and 300 reminders in its place.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import unittest

import atspi_probe as probe

MAIN = " Tolvek V3.6"
EDITOR = "Tolvek Change Form"
HELP = "About Tolvek"
BOXES = ("Month", "Day", "Warn", "Event", "Repeat", "Ann")
DENTIST = ["3", "1", "0", "Dentist", "", "0"]
ANNA = ["3", "4", "5", "Anna's birthday", "A", "1990"]
EMPTY = ["0", "0", "0", "", "", "0"]
BOARD_COLUMNS = ["When", "Month", "Day", "Event", "Age"]

# Heard from the start, so that no window's opening is missed.
EVENTS = probe.WindowEvents()
SAID = probe.Announcements()


def press_key(key):
    subprocess.run(["xdotool", "key", key], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def stored():
    """The data file's records, as the boxes show them (day numbers left out)."""
    with open(os.environ["TOLVEK_TEST_DATA_FILE"], "rb") as f:
        data = f.read()
    out = []
    for at in range(0, len(data) - len(data) % 42, 42):
        _, month, day, warn, event, repeat, ann = struct.unpack("<hhhh30s2sh", data[at:at + 42])
        out.append([str(month), str(day), str(warn), event.decode("latin-1").strip(),
                    repeat.decode("latin-1").strip(), str(ann)])
    return out


def write_records(records):
    """Puts a data file of these (month, day, warn, event) reminders in the
    data file's place, as another program might."""
    path = os.environ["TOLVEK_TEST_DATA_FILE"]
    with open(path + ".new", "wb") as f:
        for month, day, warn, event in records:
            f.write(struct.pack("<hhhh30s2sh", 1, month, day, warn,
                                event.encode("latin-1").ljust(30), b"  ", 0))
    os.replace(path + ".new", path)


def unseen_controls(win):
    """Controls in the window's tree that a sighted user cannot see: not
    showing, or lying outside the window (a pixel over its edge, as the
    layout has the title band and the board, is inside)."""
    wx, wy, ww, wh = probe.extents(win)
    unseen = []
    for c in probe.controls(win):
        if c.get_role_name() == "table cell" or c.get_parent().get_role_name() in ("text", "filler"):
            # A text box's own parts: Qt keeps a hidden horizontal scroll bar
            # in every scrolling text box, nameless and empty (the help text
            # wraps its lines, so it never shows).
            continue
        x, y, w, h = probe.extents(c)
        inside = x >= wx - 2 and y >= wy - 2 and x + w <= wx + ww + 2 and y + h <= wy + wh + 2
        if not probe.showing(c) or not inside:
            unseen.append((c.get_role_name(), c.get_name(), (x, y, w, h)))
    return unseen


def boxes(editor):
    return [probe.text_of(probe.control(editor, "text", name)) for name in BOXES]


def wait_boxes(editor, expected):
    return probe.wait_for("the boxes to show %r" % (expected,),
                          lambda: boxes(editor) if boxes(editor) == expected else None, timeout=5)


def focus_after_key(win, key, before):
    """Types key and returns the control that then holds the focus."""
    press_key(key)
    return probe.wait_for(
        "focus to move from %r" % (before.get_name() if before else None),
        lambda: (lambda f: f if f is not None and f != before else None)(probe.focus_in(win)),
        timeout=5)


class ScreenReaderView(unittest.TestCase):
    # One program run for all steps, in order: main window, keyboard,
    # editor, help, back to a main window loaded afresh.

    def assert_opened_as(self, title, role, since):
        """The window is shown, of this role and named by its caption, and its
        opening was announced as a window being activated."""
        win = probe.window(title)
        self.assertEqual((win.get_name(), win.get_role_name()), (title, role))
        self.assertEqual(EVENTS.wait_activated(title, since), role)
        return win

    def test_1_main_window_board_buttons_and_labels(self):
        main = probe.window(MAIN)
        self.assertEqual(main.get_role_name(), "frame")
        board = probe.control(main, "table", "Important Dates")
        # The rows that are listed, in the columns that show something, each
        # named by what it shows.
        self.assertEqual(probe.row_count(board), 2)
        self.assertEqual(probe.column_names(board), BOARD_COLUMNS)
        self.assertEqual(probe.cells(board, 2), [
            [" Today", "Mar. ", "01", "Dentist", ""],
            [" In 3 Days   ", "Mar. ", "04", "Anna's birthday", "38 Years"],
        ])
        # The board holds the focus from the start, on its first row: a reader
        # reads what is due today without a key pressed.
        self.assertTrue(probe.focused(board))
        self.assertEqual(probe.current_row(board, 2), 0)
        # Nothing a sighted user cannot see.
        self.assertEqual(unseen_controls(main), [])
        for caption in ("Help", "Edit", "EXIT", "Today", "Jan", "Dec"):
            button = probe.control(main, "push button", caption)
            self.assertTrue(probe.focusable(button), caption)
        names = [c.get_name() for c in probe.controls(main) if c.get_role_name() == "label"]
        self.assertIn("Important Dates", names)
        self.assertIn("March", names)
        self.assertIn(" 2028", names)
        # The clock reads out as a time.
        self.assertTrue(any(re.fullmatch(r"1?\d:\d\d [AP]M", n) for n in names), names)

    @unittest.skipUnless(shutil.which("xdotool"), "xdotool is not installed")
    def test_2_main_window_commands_reachable_by_tab(self):
        main = probe.window(MAIN)
        start = probe.wait_for("a focused control", lambda: probe.focus_in(main), timeout=5)
        seen = [start.get_name()]
        current = start
        for _ in range(40):
            current = focus_after_key(main, "Tab", current)
            if current == start:
                break
            seen.append(current.get_name())
        print("Tab order of the main window: %r" % seen, file=sys.stderr)
        self.assertEqual(current, start, "Tab did not come round again: %r" % seen)
        for name in ("Help", "Edit", "EXIT", "Today", "Important Dates",
                     "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"):
            self.assertIn(name, seen)

    @unittest.skipUnless(shutil.which("xdotool"), "xdotool is not installed")
    def test_2b_board_rows_by_arrow_keys(self):
        main = probe.window(MAIN)
        board = probe.control(main, "table", "Important Dates")
        current = probe.focus_in(main)
        for _ in range(40):
            if current == board:
                break
            current = focus_after_key(main, "Tab", current)
        self.assertEqual(current, board)
        # Each arrow moves one row, and no further than the listed rows.
        self.assertEqual(probe.current_row(board, 2), 0)
        for key, row in [("Down", 1), ("Down", 1), ("Up", 0), ("Up", 0), ("Page_Down", 1)]:
            press_key(key)
            time.sleep(0.2)
            probe.wait_for("row %d reached" % row,
                           lambda: True if probe.current_row(board, 2) == row else None, timeout=5)

    def test_3_editor_boxes_and_grid_by_name(self):
        main = probe.window(MAIN)
        since = len(EVENTS.activated)
        probe.press(probe.control(main, "push button", "Edit"))
        editor = self.assert_opened_as(EDITOR, "frame", since)
        self.assertEqual(probe.shown_windows(), [EDITOR])
        # The editor opens on a new entry: numbers 0, texts empty, focus in Month.
        boxes = {}
        for name in ("Month", "Day", "Warn", "Event", "Repeat", "Ann"):
            box = probe.control(editor, "text", name)
            self.assertTrue(probe.focusable(box), name)
            boxes[name] = probe.text_of(box)
        self.assertEqual(boxes, {"Month": "0", "Day": "0", "Warn": "0",
                                 "Event": "", "Repeat": "", "Ann": "0"})
        self.assertTrue(probe.focused(probe.control(editor, "text", "Month")))
        grid = probe.control(editor, "table", "Reminders")
        # The records and the row of the new entry, the columns named by the
        # heading's words.
        self.assertEqual(probe.row_count(grid), 3)
        self.assertEqual(probe.column_names(grid), list(BOXES))
        self.assertEqual(probe.cells(grid, 3), [DENTIST, ANNA, ["", "", "", "", "", ""]])
        for caption in ("Add", "Delete", "Sort", "Return", "Next", "Previous", "Print", "Help"):
            self.assertTrue(probe.focusable(probe.control(editor, "push button", caption)), caption)
        # What is never on screen is not in the tree either.
        self.assertEqual(unseen_controls(editor), [])

    @unittest.skipUnless(shutil.which("xdotool"), "xdotool is not installed")
    def test_4_typing_reaches_the_boxes(self):
        editor = probe.window(EDITOR)
        # Tab moves from Month to Day, whose text is selected: typing replaces it.
        day = focus_after_key(editor, "Tab", probe.control(editor, "text", "Month"))
        self.assertEqual(day.get_name(), "Day")
        press_key("2")
        press_key("7")
        probe.wait_for("the typed day", lambda: probe.text_of(day) == "27" or None, timeout=5)

    def test_5_help_text_then_ok_back_to_a_fresh_main_window(self):
        editor = probe.window(EDITOR)
        since = len(EVENTS.activated)
        probe.press(probe.control(editor, "push button", "Help"))
        about = self.assert_opened_as(HELP, "dialog", since)
        ok = probe.control(about, "push button", "OK")
        texts = [c for c in probe.controls(about) if c.get_role_name() == "text"]
        self.assertEqual(len(texts), 1)
        self.assertIn("This program was written to provide a small reminder program",
                      probe.text_of(texts[0]))
        # Named, read-only, and offered to the reader as the window opens.
        self.assertEqual(texts[0].get_name(), "Help")
        self.assertFalse(probe.editable(texts[0]))
        self.assertIn("press Tab to read it", about.get_description())
        self.assertEqual(unseen_controls(about), [])
        since = len(EVENTS.activated)
        probe.press(ok)
        main = self.assert_opened_as(MAIN, "frame", since)
        probe.wait_for("the editor to close", lambda: probe.shown_windows() == [MAIN] or None, timeout=5)
        board = probe.control(main, "table", "Important Dates")
        self.assertEqual(probe.cells(board, 1)[0][0:4], [" Today", "Mar. ", "01", "Dentist"])

    def assert_marked(self, editor, rows):
        """The grid marks these rows, and a marked row reads as the boxes do."""
        grid = probe.control(editor, "table", "Reminders")
        probe.wait_for("rows %r marked" % (rows,),
                       lambda: True if probe.selected_rows(grid) == rows else None, timeout=5)
        for r in rows:
            self.assertEqual(probe.cells(grid, r + 1)[r], boxes(editor))

    def assert_said(self, text, since):
        SAID.wait_said(text, since)

    @unittest.skipUnless(shutil.which("xdotool"), "xdotool is not installed")
    def test_6_editor_grid_rows_by_keyboard(self):
        main = probe.window(MAIN)
        probe.press(probe.control(main, "push button", "Edit"))
        editor = probe.window(EDITOR)
        wait_boxes(editor, EMPTY)
        self.assert_marked(editor, [])
        before = stored()
        self.assertEqual(before, [DENTIST, ANNA])
        # From the Month box, Shift+Tab reaches the grid; the arrows start at the
        # first record the first time, then at the marked row, and reach no row
        # past the new entry's. What is typed and not stored is dropped, as by
        # a click. The reader is told what came into the boxes.
        for keys, shown, marked, said in [
            (["Return"], DENTIST, [0], "Reminder 1 of 2: March 1, Dentist, once, warn 0 days."),
            (["Down", "space"], ANNA, [1],           # the last record
             "Reminder 2 of 2: March 4, Anna's birthday, annual, warn 5 days, year 1990."),
            (["Down", "Down", "KP_Enter"], EMPTY, [],  # the row below it: a new entry
             "New entry, the boxes are empty; 2 reminders stored."),
            (["Up", "Up", "Up", "Return"], DENTIST, [0],
             "Reminder 1 of 2: March 1, Dentist, once, warn 0 days."),
        ]:
            with self.subTest(keys=keys):
                month = probe.control(editor, "text", "Month")
                probe.wait_for("focus in Month", lambda: probe.focused(month) or None, timeout=5)
                press_key("9")  # replaces the Month box's selected text
                probe.wait_for("typing", lambda: probe.text_of(month) == "9" or None, timeout=5)
                grid = focus_after_key(editor, "shift+Tab", month)
                self.assertEqual(grid.get_name(), "Reminders")
                since = len(SAID.said)
                for key in keys:
                    press_key(key)
                wait_boxes(editor, shown)
                self.assert_marked(editor, marked)
                self.assert_said(said, since)
                self.assertTrue(probe.focused(probe.control(editor, "text", "Month")))
                self.assertEqual(stored(), before)

    @unittest.skipUnless(shutil.which("xdotool"), "xdotool is not installed")
    def test_7_the_marked_row_follows_every_command(self):
        editor = probe.window(EDITOR)
        # Record 1 is shown; a new reminder goes into the new entry below.
        plumber = ["3", "2", "0", "Plumber", "", "0"]

        def type_plumber():
            grid = focus_after_key(editor, "shift+Tab", probe.focus_in(editor))
            self.assertEqual(grid.get_name(), "Reminders")
            for key in ("Down", "Down", "Return"):  # row 3: the new entry
                press_key(key)
            wait_boxes(editor, EMPTY)
            for text in ("3", "Tab", "2", "Tab", "Tab", "Plumber"):
                if text == "Tab":
                    press_key("Tab")
                else:
                    type_text(text)
            wait_boxes(editor, plumber)

        def retype_month(text):
            press_key("ctrl+a")
            type_text(text)
            probe.wait_for("typing", lambda: boxes(editor)[0] == text or None, timeout=5)

        def press(caption):
            probe.press(probe.control(editor, "push button", caption))

        moved = ["2", "2", "0", "Plumber", "", "0"]
        anna3 = "Reminder 3 of 3: March 4, Anna's birthday, annual, warn 5 days, year 1990."
        plumber2 = "Reminder 2 of 3: March 2, Plumber, once, warn 0 days."
        for what, act, shown, marked, file, said in [
            ("add", lambda: (type_plumber(), press("Add")), EMPTY, [], [DENTIST, plumber, ANNA],
             "New entry, the boxes are empty; 3 reminders stored."),
            ("previous", lambda: press("Previous"), ANNA, [2], None, anna3),
            ("previous", lambda: press("Previous"), plumber, [1], None, plumber2),
            ("next", lambda: press("Next"), ANNA, [2], None, anna3),
            ("delete", lambda: press("Delete"), EMPTY, [], [DENTIST, plumber],
             "New entry, the boxes are empty; 2 reminders stored."),
            ("previous", lambda: press("Previous"), plumber, [1], None,
             "Reminder 2 of 2: March 2, Plumber, once, warn 0 days."),
            ("sort", lambda: (retype_month("2"), press("Sort")), EMPTY, [], [moved, DENTIST],
             "New entry, the boxes are empty; 2 reminders stored."),
            ("previous", lambda: press("Previous"), DENTIST, [1], None,
             "Reminder 2 of 2: March 1, Dentist, once, warn 0 days."),
        ]:
            with self.subTest(what=what):
                since = len(SAID.said)
                act()
                wait_boxes(editor, shown)
                self.assert_marked(editor, marked)
                self.assert_said(said, since)
                if file is not None:
                    self.assertEqual(stored(), file)


    def test_8_tables_count_the_rows_that_hold_something(self):
        # Files of 0, 1, 4 and 300 reminders, put in place while the editor is
        # open; "Return" lists the new file on a main window loaded afresh,
        # "Edit" in the editor. All are due: on 1 March 2028, within warnings
        # of 300 days.
        def reminders(n):
            return [(3 + i % 9, 2 + i % 20, 300, "Reminder %d" % i) for i in range(n)]

        for n, board_rows in [(0, 1), (1, 1), (4, 4), (300, 300)]:
            with self.subTest(records=n):
                editor = probe.window(EDITOR)
                write_records(reminders(n))
                since = len(EVENTS.activated)
                probe.press(probe.control(editor, "push button", "Return"))
                main = self.assert_opened_as(MAIN, "frame", since)
                board = probe.control(main, "table", "Important Dates")
                self.assertEqual(probe.row_count(board), board_rows)
                first = probe.cells(board, 1)[0]
                if n == 0:
                    self.assertEqual(first[3], "No Events Scheduled.")
                else:
                    self.assertEqual(first[1:3], ["Mar. ", "02"])
                since = len(EVENTS.activated)
                probe.press(probe.control(main, "push button", "Edit"))
                editor = self.assert_opened_as(EDITOR, "frame", since)
                grid = probe.control(editor, "table", "Reminders")
                probe.wait_for("the grid filled",
                               lambda: True if probe.row_count(grid) == n + 1 else None, timeout=5)
                self.assertEqual(probe.cells(grid, n + 1)[n], ["", "", "", "", "", ""])


if __name__ == "__main__":
    unittest.main(verbosity=2, failfast=True)
