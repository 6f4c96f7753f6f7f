"""What a screen reader user meets in the running Tolvek, over the AT-SPI bus.

Started by accessibility_test.sh with the real program running under a
virtual X screen on two reminders, on 1 March 2028:
  slot 1: 3/1, warn 0, "Dentist"
  slot 2: 3/4, warn 5, "Anna's birthday", annual, born 1990
Keys are typed through the X server (xdotool), as a keyboard would.
"""
import re
import shutil
import subprocess
import sys
import time
import unittest

import atspi_probe as probe

MAIN = " Tolvek V3.6"
EDITOR = "Tolvek Change Form"
HELP = "About Tolvek"


def press_key(key):
    subprocess.run(["xdotool", "key", key], check=True)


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

    def test_1_main_window_board_buttons_and_labels(self):
        main = probe.window(MAIN)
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

    def test_3_editor_boxes_and_grid_by_name(self):
        main = probe.window(MAIN)
        probe.press(probe.control(main, "push button", "Edit"))
        editor = probe.window(EDITOR)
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
        # The day number's box and the "Show" button are never on screen.
        hidden = [c.get_name() for c in probe.controls(editor) if not probe.showing(c)]
        self.assertIn("Show", hidden)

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
        probe.press(probe.control(editor, "push button", "Help"))
        about = probe.window(HELP)
        ok = probe.control(about, "push button", "OK")
        texts = [probe.text_of(c) for c in probe.controls(about) if c.get_role_name() == "text"]
        self.assertEqual(len(texts), 1)
        self.assertIn("This program was written to provide a small reminder program", texts[0])
        probe.press(ok)
        main = probe.window(MAIN)
        probe.wait_for("the editor to close", lambda: probe.shown_windows() == [MAIN] or None, timeout=5)
        board = probe.control(main, "table", "Important Dates")
        self.assertEqual(probe.cells(board, 2)[1][1:5], [" Today", "Mar. ", "01", "Dentist"])


if __name__ == "__main__":
    unittest.main(verbosity=2, failfast=True)
