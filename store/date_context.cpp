/*
 * Computes day-of-year numbers for reminders and for today from one table of cumulative days plus
 * a leap flag, which DateContext keeps between calls.
 */
#include "store/date_context.h"

namespace tolvek {

int LeapYear(int year) {
  if (year % 400 == 0) return 1;
  if (year % 100 == 0) return 0;
  return year % 4 == 0 ? 1 : 0;
}

void ComputeDayNo(ReminderRecord& r, std::int16_t leap_flag) {
  if (r.month == 13) r.month = 1;
  // Returning here also keeps the table index below within bounds.
  if (r.month < 1 || r.month > 12) return;
  int day_no = r.day + kCumulativeDays[r.month];
  if (r.month >= 3) day_no += leap_flag;
  // A day near the ends of its range would overflow 16 bits: keep day_no.
  if (day_no < INT16_MIN || day_no > INT16_MAX) return;
  r.day_no = static_cast<std::int16_t>(day_no);
}

void DateContext::UpdateLeapFlag(const Clock& clock) {
  leap_flag = static_cast<std::int16_t>(LeapYear(clock.Now().year));
}

void DateContext::ComputeTodayNo(const Clock& clock) {
  const DateTime now = clock.Now();
  int today = now.day + kCumulativeDays[now.month];
  if (now.month >= 3) today += leap_flag;
  today_no = static_cast<std::int16_t>(today);
}

void DateContext::FillDaysInMonth(int year) {
  days_in_month = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  days_in_month[2] = static_cast<std::int16_t>(28 + LeapYear(year));
}

void DateContext::SetToday(const Clock& clock) {
  FillDaysInMonth(clock.Now().year);
  // ComputeTodayNo adds the stored flag, so the flag comes first: with a stale 0, 1 March 2024
  // would give 60 instead of 61.
  UpdateLeapFlag(clock);
  ComputeTodayNo(clock);
}

}  // namespace tolvek
