/*
 * Checks the date rules against tables of dates and expected results, with FixedClock supplying
 * the current date. The cases cluster where the arithmetic changes: the turn from February to
 * March, century years, the last day of the year and months outside the table. The final test
 * covers the clock's twelve-hour text and weekday numbers.
 */
#include "store/date_context.h"

#include <gtest/gtest.h>

namespace tolvek {
namespace {

TEST(DateContext, ComputeDayNo) {
  // A day outside its month is still added up: 2/-21 gives 31 - 21 = 10, while 12/32767 gives
  // 33101, above the 16-bit limit of 32767, so day_no stays 7.
  const struct {
    // before is the day_no the record starts with; getting it back, as with 77 for month 14, shows
    // that nothing was stored.
    int month, day, leap, before;
    int month_after, day_no;
  } cases[] = {
      {13, 5, 0, 77, 1, 5},     {3, 1, 0, 0, 3, 60},      {3, 1, 1, 0, 3, 61},
      {2, 29, 0, 0, 2, 60},     {2, 29, 1, 0, 2, 60},     {12, 31, 0, 0, 12, 365},
      {12, 31, 1, 0, 12, 366},  {0, 5, 1, 77, 0, 77},     {14, 5, 1, 77, 14, 77},
      {-5, 5, 0, 77, -5, 77},   {4, 0, 0, 0, 4, 90},      {4, 0, 1, 0, 4, 91},
      {2, -21, 0, 0, 2, 10},    {12, 32767, 0, 7, 12, 7},  // would overflow: kept
      {1, -32768, 0, 0, 1, -32768},
  };
  for (const auto& c : cases) {
    ReminderRecord r;
    r.month = static_cast<std::int16_t>(c.month);
    r.day = static_cast<std::int16_t>(c.day);
    r.day_no = static_cast<std::int16_t>(c.before);
    ComputeDayNo(r, static_cast<std::int16_t>(c.leap));
    EXPECT_EQ(r.month, c.month_after) << c.month << "/" << c.day;
    EXPECT_EQ(r.day_no, c.day_no) << c.month << "/" << c.day;
  }
}

TEST(DateContext, LeapFlagFollowsTheClockAndMonthLengthsTheDisplayedYear) {
  for (auto [year, leap] : {std::pair{2000, 1}, {2024, 1}, {1900, 0}, {2100, 0}, {2026, 0}}) {
    const FixedClock clock({year, 6, 1});
    DateContext dates;
    dates.UpdateLeapFlag(clock);
    EXPECT_EQ(dates.leap_flag, leap) << year;
    dates.FillDaysInMonth(year);
    EXPECT_EQ(dates.days_in_month[2], 28 + leap) << year;
    EXPECT_EQ(dates.days_in_month[0], 0);
    EXPECT_EQ(dates.days_in_month[12], 31);
  }
  // Two different years: the flag is the clock's, February the display's.
  const FixedClock clock({2026, 6, 1});
  DateContext dates;
  dates.UpdateLeapFlag(clock);
  dates.FillDaysInMonth(2024);
  EXPECT_EQ(dates.leap_flag, 0);
  EXPECT_EQ(dates.days_in_month[2], 29);
}

TEST(DateContext, today_no) {
  const struct {
    DateTime today;
    int today_no;
  } cases[] = {{{2026, 1, 1}, 1},   {{2026, 3, 1}, 60},   {{2024, 3, 1}, 61},
               {{2026, 12, 31}, 365}, {{2024, 12, 31}, 366}, {{2026, 3, 10}, 69}};
  for (const auto& c : cases) {
    const FixedClock clock(c.today);
    DateContext dates;
    // today_no reads the flag, which turns 1 + 59 into 61 for 1 March 2024.
    dates.UpdateLeapFlag(clock);
    dates.ComputeTodayNo(clock);
    EXPECT_EQ(dates.today_no, c.today_no) << c.today.year << "-" << c.today.month;
  }
}

TEST(Clock, TwelveHourTextAndWeekdays) {
  EXPECT_EQ(ClockText({2026, 1, 1, 0, 5}), "12:05 AM");
  EXPECT_EQ(ClockText({2026, 1, 1, 13, 7}), "1:07 PM");
  EXPECT_EQ(ClockText({2026, 1, 1, 12, 0}), "12:00 PM");
  EXPECT_EQ(ClockText({2026, 1, 1, 9, 5}), "9:05 AM");
  EXPECT_EQ(WeekdayOf(2026, 12, 16), 3);  // a Wednesday
  EXPECT_EQ(WeekdayOf(2000, 1, 1), 6);    // a Saturday
  EXPECT_EQ(WeekdayOf(1753, 1, 1), 1);    // a Monday
}

}  // namespace
}  // namespace tolvek
