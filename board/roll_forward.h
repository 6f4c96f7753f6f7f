// Moves daily, weekly and monthly reminders on towards their next
// occurrence, every time the main window loads.
#pragma once

#include <cstdint>

#include "store/date_rules.h"

namespace tolvek {

// Visits slots 1 to count of the data file open on FileNo, in order: reads
// each into RecordBuffer, moves it by its repeat code ("M " a month, "W " a
// week, "D " to today; any other code stays), recomputes DayNo and writes it
// back to its slot, changed or not. DaysInMonth, LeapFlag and the clock must
// be the current year's (the month view's redraw sets them just before).
//
// One load moves a monthly or weekly reminder by one step at most; a
// reminder several steps behind catches up over several loads.
void RollForward(DateRules& rules, std::int32_t count);

}  // namespace tolvek
