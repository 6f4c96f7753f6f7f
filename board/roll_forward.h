// Moves daily, weekly and monthly reminders on to their next occurrence,
// every time the main window loads.
#pragma once

#include <cstdint>
#include <functional>

#include "store/clock.h"
#include "store/data_file.h"
#include "store/date_context.h"

namespace tolvek {

// One move of the record by its repeat code: "M " a month, "W " a week, "D "
// to today; any other code stays. Then its day_no is recomputed, which stores
// a month of 13 as 1. dates must be today's: days_in_month of the current
// year, its leap_flag. A reminder several steps behind needs several moves.
void RollRecord(ReminderRecord& record, const DateContext& dates, const DateTime& today);

// Enough moves for any date of the year to reach today.
inline constexpr int kMaxRollSteps = 60;

// Repeats RollRecord until a move changes nothing, so that the record stands
// at its next occurrence, on or after today; at most kMaxRollSteps moves.
// Returns false when the record was still changing then: it stays where the
// last move put it, and the next load goes on from there. (Only records
// whose day lies far outside any month take that long.)
bool RollToNextOccurrence(ReminderRecord& record, const DateContext& dates, const DateTime& today);

// Visits every whole record of records (the data file as the load read it,
// DataFile::ReadAll), in slot order: rolls each to its next occurrence
// (RollToNextOccurrence) and puts it back into its slot when that changed any
// of its bytes. Returns the number of records put back (moved).
// `each`, when given, sees every record as its slot now holds it (rolled or
// not), so that the board is collected in the same pass.
std::int32_t RollForward(RecordSet& records, const DateContext& dates, const DateTime& today,
                         const std::function<void(const ReminderRecord&)>& each = {});

}  // namespace tolvek
