// Moves daily, weekly and monthly reminders on towards their next
// occurrence, every time the main window loads.
#pragma once

#include <cstdint>

#include "store/clock.h"
#include "store/data_file.h"
#include "store/date_context.h"

namespace tolvek {

// One record's move by its repeat code ("M " a month, "W " a week, "D " to
// today; any other code stays), then its DayNo recomputed. dates must be
// today's: DaysInMonth of the current year, its LeapFlag.
void RollRecord(ReminderRecord& record, const DateContext& dates, const DateTime& today);

// Visits slots 1 to count of the data file, in order: reads each, rolls it
// (RollRecord) and writes it back to its slot when that changed any of its
// bytes. The record buffer ends as the last record. Returns the number of
// records written back.
//
// One load moves a monthly or weekly reminder by one step at most; a
// reminder several steps behind catches up over several loads.
std::int32_t RollForward(DataFile& data, const DateContext& dates, const DateTime& today,
                         std::int32_t count);

}  // namespace tolvek
