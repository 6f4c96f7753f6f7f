// The date rules: a reminder's day of the year, today's, the leap flag and
// the month lengths. The three values that depend on today and on the year on
// display form a DateContext: the load and the editor set it from the clock
// (SetToday) before the roll-forward and the board count from it.
#pragma once

#include <array>
#include <cstdint>

#include "store/clock.h"
#include "store/record.h"

namespace tolvek {

// Days before month m (1..12) in a common year.
inline constexpr std::array<std::int16_t, 13> kCumulativeDays = {0,   0,   31,  59,  90,
                                                                 120, 151, 181, 212, 243,
                                                                 273, 304, 334};

// 1 for a leap year of the Gregorian calendar, else 0.
int LeapYear(int year);

// The record's day_no from its month and day (month 13 becomes 1), with the
// leap day of the current year (leap_flag 0 or 1) from March on. A month
// outside 1..13, or a result outside the 16-bit range, leaves day_no as it was.
void ComputeDayNo(ReminderRecord& record, std::int16_t leap_flag);

struct DateContext {
  std::int16_t leap_flag = 0;  // 1 when the clock's year is a leap year
  std::int16_t today_no = 0;   // today's day number
  std::array<std::int16_t, 13> days_in_month{};  // month lengths of the year on display

  // leap_flag from the clock's current year.
  void UpdateLeapFlag(const Clock& clock);
  // today_no from the clock's month and day and leap_flag.
  void ComputeTodayNo(const Clock& clock);
  // days_in_month for the given (displayed) year.
  void FillDaysInMonth(int year);
  // All three for today, as a redraw of today's month leaves them.
  void SetToday(const Clock& clock);
};

}  // namespace tolvek
