// Tolvek from a terminal: --help, --version, --list (the board a start
// would show, as text) and --export-ics (every reminder as an iCalendar
// event). These need no display and open no window; they read the data file
// beside the program and write nothing to it.
#pragma once

#include <string>
#include <vector>

#include "board/due_board.h"

namespace tolvek {

// Whether the arguments are for the terminal: any argument that begins with
// "--", or is one letter after a "-" (-h, -v). Without such an argument the
// program opens its main window as always; Qt's own options for a windowed
// program (one dash and a word: -style, -session, -platform) stay the
// window's.
bool WantsTerminal(int argc, char** argv);

// Runs the terminal command the arguments ask for and returns the exit
// status: 0 done, 1 a file could not be read or written, 2 the arguments are
// wrong (unknown option, a date that is not one). Makes its own
// QCoreApplication: call it before any other application object exists.
int RunTerminal(int argc, char** argv);

// The board's rows 1..row_count as lines of UTF-8 text: the cells' own
// texts, each column padded to its widest cell, one blank between columns,
// no blanks at a line's end. A board with nothing due is the one line
// "No Events Scheduled.".
std::vector<std::string> ListingLines(const BoardRows& rows, int row_count);

}  // namespace tolvek
