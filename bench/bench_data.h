// Reminders made up for the measurements: the same records, seeded, as a
// data file and as the equivalent text reminders of the peer program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/record.h"

namespace tolvek::bench {

// n records spread over the year, about a tenth of them anniversaries: 70 %
// annual, 15 % one-time, 8 % monthly, 6 % weekly and 1 % daily reminders,
// warnings of 0 to 14 days. Day numbers are those of `year`.
std::vector<ReminderRecord> MakeRecords(int n, int year, std::uint32_t seed = 20260310);

// The same reminders in the peer's text format (for records as the
// roll-forward leaves them: monthly and weekly ones at their next occurrence): "REM Mar 15 +6 MSG text".
// A warning of w days shows an event from max(1, w - 1) days ahead, as the
// board does; monthly, weekly and daily reminders repeat the same way, and an
// anniversary appends its age in years.
std::string RemindText(const std::vector<ReminderRecord>& records, int year);

}  // namespace tolvek::bench
