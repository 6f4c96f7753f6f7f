"""What a screen reader user meets in the running Tolvek, over the AT-SPI bus.

Started by accessibility_test.sh with the real program running under a
virtual X screen on two reminders, on 1 March 2028:
  slot 1: 3/1, warn 0, "Dentist"
  slot 2: 3/4, warn 5, "Anna's birthday", annual, born 1990
Keys are typed through the X server (xdotool), as a keyboard would. The
data file's path is in TOLVEK_TEST_DATA_FILE.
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

# Heard from the start, so that no window's opening is missed.
EVENTS = probe.WindowEvents()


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
        self.assertEqual(probe.cells(board, 4), [
            ["", "", "", "", "", ""],
            ["", " Today", "Mar. ", "01", "Dentist", ""],
            ["", " In 3 Days   ", "Mar. ", "04", "Anna's birthday", "38 Years"],
            ["", "", "", "", "", ""],
        ])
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
        # Each arrow moves one row; the reader reads the row reached.
        rows = probe.cells(board, 3)
        for key, row in [("Down", 1), ("Down", 2), ("Up", 1)]:
            before = probe.current_row(board, 4)
            press_key(key)
            probe.wait_for("row %d reached" % row,
                           lambda: True if probe.current_row(board, 4) == row else None, timeout=5)
            self.assertNotEqual(before, row)
            self.assertEqual(probe.cells(board, row + 1)[row], rows[row])
        self.assertEqual(rows[1][1:5], [" Today", "Mar. ", "01", "Dentist"])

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
        self.assertEqual(probe.cells(grid, 4)[1:], [
            ["3", "1", "0", "Dentist", "", "0"],
            ["3", "4", "5", "Anna's birthday", "A", "1990"],
            ["", "", "", "", "", ""],
        ])
        for caption in ("Add", "Delete", "Sort", "Return", "Next", "Previous", "Print", "Help"):
            self.assertTrue(probe.focusable(probe.control(editor, "push button", caption)), caption)
        # The day number's box is never on screen, and no hidden button is
        # there at all.
        hidden = [c.get_name() for c in probe.controls(editor) if not probe.showing(c)]
        self.assertNotIn("Show", hidden)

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
        texts = [probe.text_of(c) for c in probe.controls(about) if c.get_role_name() == "text"]
        self.assertEqual(len(texts), 1)
        self.assertIn("This program was written to provide a small reminder program", texts[0])
        since = len(EVENTS.activated)
        probe.press(ok)
        main = self.assert_opened_as(MAIN, "frame", since)
        probe.wait_for("the editor to close", lambda: probe.shown_windows() == [MAIN] or None, timeout=5)
        board = probe.control(main, "table", "Important Dates")
        self.assertEqual(probe.cells(board, 2)[1][1:5], [" Today", "Mar. ", "01", "Dentist"])

    def assert_marked(self, editor, rows):
        """The grid marks these rows, and a marked row reads as the boxes do."""
        grid = probe.control(editor, "table", "Reminders")
        probe.wait_for("rows %r marked" % (rows,),
                       lambda: True if probe.selected_rows(grid) == rows else None, timeout=5)
        for r in rows:
            self.assertEqual(probe.cells(grid, r + 1)[r], boxes(editor))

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
        # heading row the first time, then at the marked row. What is typed and
        # not stored is dropped, as by a click.
        for keys, shown, marked in [
            (["Down", "Return"], DENTIST, [1]),
            (["Down", "space"], ANNA, [2]),          # the last record
            (["Down", "KP_Enter"], EMPTY, []),       # the row below it: a new entry
            (["Up", "Up", "Up", "Return"], DENTIST, [1]),  # the heading row loads record 1
        ]:
            with self.subTest(keys=keys):
                month = probe.control(editor, "text", "Month")
                probe.wait_for("focus in Month", lambda: probe.focused(month) or None, timeout=5)
                press_key("9")  # replaces the Month box's selected text
                probe.wait_for("typing", lambda: probe.text_of(month) == "9" or None, timeout=5)
                grid = focus_after_key(editor, "shift+Tab", month)
                self.assertEqual(grid.get_name(), "Reminders")
                for key in keys:
                    press_key(key)
                wait_boxes(editor, shown)
                self.assert_marked(editor, marked)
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
        for what, act, shown, marked, file in [
            ("add", lambda: (type_plumber(), press("Add")), EMPTY, [], [DENTIST, plumber, ANNA]),
            ("previous", lambda: press("Previous"), ANNA, [3], None),
            ("previous", lambda: press("Previous"), plumber, [2], None),
            ("next", lambda: press("Next"), ANNA, [3], None),
            ("delete", lambda: press("Delete"), EMPTY, [], [DENTIST, plumber]),
            ("previous", lambda: press("Previous"), plumber, [2], None),
            ("sort", lambda: (retype_month("2"), press("Sort")), EMPTY, [], [moved, DENTIST]),
            ("previous", lambda: press("Previous"), DENTIST, [2], None),
        ]:
            with self.subTest(what=what):
                act()
                wait_boxes(editor, shown)
                self.assert_marked(editor, marked)
                if file is not None:
                    self.assertEqual(stored(), file)


if __name__ == "__main__":
    unittest.main(verbosity=2, failfast=True)
