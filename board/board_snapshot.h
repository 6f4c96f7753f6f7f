// The board as a start would show it, built without a window and without
// changing the data file: for the commands that only look at the reminders
// (the listing in a terminal, the calendar export).
//
// The records are moved on to their next occurrence in memory, by the same
// rules the main window's load applies to the file, and the board is
// collected and ordered by the same code as the window's. So for the same
// records and the same day the two can never disagree.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/due_board.h"
#include "store/clock.h"
#include "store/date_context.h"
#include "store/record.h"

namespace tolvek {

// Every whole record of the data file at path (its length divided by 42,
// the remainder dropped), read with the file opened for reading only: the
// file is neither created, locked nor written. nullopt when no file has the
// name. Throws FileError when the file cannot be opened or read.
std::optional<std::vector<ReminderRecord>> ReadRecordsOnly(const std::string& path);

// The date context a start on `day` works with: today's day number, the
// leap flag and the month lengths of day's year.
DateContext DatesOf(const DateTime& day);

// Moves every record on to its next occurrence on or after `day`, as the
// load does before it builds the board.
void MoveOnInMemory(std::vector<ReminderRecord>& records, const DateTime& day);

struct BoardSnapshot {
  BoardRows rows;  // rows 1..row_count hold the board's cells 1..5
  int row_count = 0;
};

// The board a start on `day` shows for these records, as stored (the move
// on to the next occurrence is applied here, in memory).
BoardSnapshot BoardAsOf(std::vector<ReminderRecord> records, const DateTime& day);

}  // namespace tolvek
