// Moves daily, weekly and monthly reminders on to their next occurrence,
// every time the main window loads.
#pragma once

#include <array>
#include <cstdint>

#include "store/date_rules.h"

namespace tolvek {

// What the repeat rules need of today: the clock's month and day, and the
// current year's month lengths and leap flag.
struct RollDay {
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  std::array<std::int16_t, 13> days_in_month{};
  std::int16_t leap_flag = 0;
};

// One move of the record by its repeat code: "M " a month, "W " a week, "D "
// to today; any other code stays. Then DayNo is recomputed, which stores a
// Month of 13 as 1. A reminder several steps behind needs several moves.
void RollOnce(ReminderRecord& record, const RollDay& today);

// Enough moves for any date of the year to reach today.
inline constexpr int kMaxRollSteps = 60;

// Repeats RollOnce until a move changes nothing, so that the record stands
// at its next occurrence, on or after today; at most kMaxRollSteps moves.
// Returns false when the record was still changing then: it stays where the
// last move put it, and the next load goes on from there. (Only records
// whose Day lies far outside any month take that long.)
bool RollToNextOccurrence(ReminderRecord& record, const RollDay& today);

// Visits slots 1 to count of the data file open on FileNo, in order: reads
// each into RecordBuffer, rolls it to its next occurrence and writes it back
// to its slot, changed or not. DaysInMonth, LeapFlag and the clock must be
// the current year's (the month view's redraw sets them just before).
void RollForward(DateRules& rules, std::int32_t count);

}  // namespace tolvek
