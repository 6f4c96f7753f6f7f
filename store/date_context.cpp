#include "store/date_context.h"

namespace tolvek {

int LeapYear(int year) {
  if (year % 400 == 0) return 1;
  if (year % 100 == 0) return 0;
  return year % 4 == 0 ? 1 : 0;
}

void ComputeDayNo(ReminderRecord& r, std::int16_t leap_flag) {
  if (r.Month == 13) r.Month = 1;
  if (r.Month < 1 || r.Month > 12) return;
  int day_no = r.Day + kCumulativeDays[r.Month];
  if (r.Month >= 3) day_no += leap_flag;
  // A Day near the ends of its range would overflow 16 bits: keep DayNo.
  if (day_no < INT16_MIN || day_no > INT16_MAX) return;
  r.DayNo = static_cast<std::int16_t>(day_no);
}

void DateContext::UpdateLeapFlag(const Clock& clock) {
  LeapFlag = static_cast<std::int16_t>(LeapYear(clock.Now().year));
}

void DateContext::ComputeTodayNo(const Clock& clock) {
  const DateTime now = clock.Now();
  int today = now.day + kCumulativeDays[now.month];
  if (now.month >= 3) today += LeapFlag;
  TodayNo = static_cast<std::int16_t>(today);
}

void DateContext::FillDaysInMonth(int year) {
  DaysInMonth = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  DaysInMonth[2] = static_cast<std::int16_t>(28 + LeapYear(year));
}

void DateContext::SetToday(const Clock& clock) {
  FillDaysInMonth(clock.Now().year);
  UpdateLeapFlag(clock);
  ComputeTodayNo(clock);
}

}  // namespace tolvek
