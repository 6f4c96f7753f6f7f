// The shared module: the variables that several windows use and keep for the
// whole run, and the date rules that compute day numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/file_table.h"
#include "store/record.h"

namespace tolvek {

// Days before month m (1..12) in a common year.
inline constexpr std::array<std::int16_t, 13> kCumulativeDays = {0,   0,   31,  59,  90,
                                                                 120, 151, 181, 212, 243,
                                                                 273, 304, 334};

// The record's DayNo from its Month and Day (Month 13 becomes 1), with the
// leap day of the current year (leap_flag 0 or 1) from March on. A month
// outside 1..13, or a result outside the 16-bit range, leaves DayNo as it was.
void ComputeDayNo(ReminderRecord& record, std::int16_t leap_flag);

// Columns 0..10 of one row of the due table; see board/due_board.h.
using DueRow = std::array<std::string, 11>;

class DateRules {
 public:
  DateRules(const Clock& clock, FileTable& files) : clock_(&clock), files_(&files) {}

  const Clock& clock() const { return *clock_; }
  FileTable& files() { return *files_; }

  // --- the store's shared variables ---
  ReminderRecord RecordBuffer;  // every read and write of the data file passes here
  ReminderRecord LoadedRecord;  // the editor's copy of the loaded record
  ReminderRecord ShiftRecord;   // Delete's second record variable
  std::int16_t FileNo = 0;      // the number the data file is open on
  std::string DataPath;         // "Tolvek.Dat"
  std::string TempPath;         // "Tmp.Tmp"
  std::int16_t LeapFlag = 0;    // 1 when the current year is a leap year
  std::int16_t TodayNo = 0;     // today's day number
  std::array<std::int16_t, 13> DaysInMonth{};  // month lengths of the year on display

  // --- the month view's highlight state ---
  std::uint32_t NormalBack = 0;
  std::uint32_t NormalFore = 0;
  std::int16_t HighlightIndex = 0;
  std::int16_t TodayDay = 0;
  std::int16_t SelectedDay = 0;
  std::int16_t AutoToday = 0;

  // --- the due table of the board ---
  std::vector<DueRow> DueList;
  std::int32_t NextDue = 1;

  // ComputeDayNo of RecordBuffer with LeapFlag.
  void ComputeDayNo() { tolvek::ComputeDayNo(RecordBuffer, LeapFlag); }
  // LeapFlag from the clock's current year.
  void UpdateLeapFlag();
  // TodayNo from the clock's month and day and LeapFlag.
  void ComputeTodayNo();
  // DaysInMonth for the given (displayed) year.
  void FillDaysInMonth(int year);

 private:
  const Clock* clock_;
  FileTable* files_;
};

// 1 for a leap year of the Gregorian calendar, else 0.
int LeapYear(int year);

}  // namespace tolvek
