// The board of due reminders: what falls today, tomorrow or within each
// reminder's days of warning, nearest first.
//
// The board is built in two steps that need no window: CollectDue gathers the
// due occurrences of this year and of next year into a DueTable; OrderDue
// takes them out nearest first and writes the board's texts for each, into
// BoardRows. ShowBoard then writes BoardRows into the grid. The texts are
// single-byte Windows-1252, as in the records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/date_context.h"

namespace tolvek {

class Grid;

// One due occurrence of a record.
struct DueEntry {
  std::int32_t day_no = 0;  // this year's day_no, or next year's (NextYearDayNo)
  ReminderRecord record;
  bool taken = false;       // already on the board
  bool next_year = false;   // next year's occurrence: its anniversary is a year on
};
// The due occurrences in the order collected; entry i is row i + 1 of the
// turns below, and the row after the last entry reads as an empty entry.
using DueTable = std::vector<DueEntry>;

// Columns 0..7 of one board row; cells 1..5 are the grid's columns 1..5.
using BoardRow = std::array<std::string, 8>;
// Rows 0..500 at least; row 0 stays empty. Grows when more rows are due.
using BoardRows = std::vector<BoardRow>;

inline constexpr int kDueTableRows = 501;   // rows 0..500 of a fresh BoardRows
inline constexpr int kBoardGridRows = 499;  // grid rows 0..498
inline constexpr const char* kNoEvents = "No Events Scheduled.";
inline constexpr const char* kSoundFile = "Tolvek.wav";

// A fresh BoardRows: rows 0..500, every cell empty.
BoardRows EmptyBoardRows();

// The day number of the record's occurrence next year, counted on from this
// year's day numbers: this year's length (365, or 366 with leap_flag) and
// the day of next year (whose leap day next_leap_flag counts from March on).
// 1 January is 366 after a common year and 367 after a leap year.
std::int32_t NextYearDayNo(const ReminderRecord& record, int leap_flag, int next_leap_flag);

// Goes through every whole record of records twice: this year's occurrence
// (day_no) of every record that is due, then next year's
// (NextYearDayNo, with the leap flags of current_year and the year after),
// and returns them. An occurrence d days away from dates.today_no (d >= 0) is
// due when d <= 1 or d < warn.
DueTable CollectDue(const RecordSet& records, const DateContext& dates, int current_year);

// What CollectDue does, one record at a time, for a caller that goes through
// every record for its own purpose (the load's roll forward): Add each record
// in slot order, then Take the table.
class DueCollector {
 public:
  DueCollector(const DateContext& dates, int current_year);
  void Add(const ReminderRecord& record);
  // This year's occurrences, then next year's, each in the order added.
  DueTable Take();

 private:
  std::int32_t today_;
  int leap_flag_;
  int next_leap_flag_;
  DueTable this_year_;
  DueTable next_year_;
};

// What OrderDue wrote.
struct OrderResult {
  int rows = 0;   // board rows 1..rows were written
  int turns = 0;  // turns taken: at least one, at most one more than there are entries
};

// Takes the entries out in ascending day number from 1 to 998 (equal day
// numbers: the later entry first), marks each taken and writes a board row
// for it into rows. today_no is today's day number; current_year counts the
// years of anniversaries, and current_year + 1 those of next year's
// occurrences. With nothing due the board gets the single "No Events
// Scheduled." row.
OrderResult OrderDue(DueTable& due, std::int32_t today_no, int current_year, BoardRows& rows);

// The writing half of OrderDue, for a given order: turn k writes the row of
// due row picks[k - 1] (from 1; a row outside the table reads as an empty
// entry) and marks it taken, until a turn picks an entry already on the
// board. Any ordering of the same picks writes the same board.
OrderResult WriteBoard(DueTable& due, const std::vector<std::int64_t>& picks, std::int32_t today_no,
                       int current_year, BoardRows& rows);

// Lays out the board grid: 6 columns, rows 0..498 (more when rows_needed asks
// for it), column widths, current row 0.
void SetupDueGrid(Grid& grid, int rows_needed = kBoardGridRows);

// Writes board rows 1..result.rows into the grid, cells 1 to 5.
void ShowBoard(Grid& grid, const BoardRows& rows, const OrderResult& result);

// True when the board's first row is for today: the wave file is then played.
bool FirstRowIsToday(const BoardRows& rows);

}  // namespace tolvek
