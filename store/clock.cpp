#include "store/clock.h"

#include <algorithm>
#include <ctime>

namespace tolvek {

DateTime SystemClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // localtime_r keeps the time zone it read first; tzset looks at the zone
  // again (one stat of its file), so that a change of the time zone shows at
  // the next reading.
  tzset();
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec,
                  static_cast<int>(now.tv_nsec / 1000000)};
}

int MillisecondsToNextMinute(const DateTime& now) {
  // A leap second (second 60) counts as the end of its minute.
  return std::clamp((60 - now.second) * 1000 - now.millisecond, 1, 60000);
}

int WeekdayOf(int year, int month, int day) {
  // Sakamoto's method on the proleptic Gregorian calendar.
  static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  const int w = (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
  return (w + 7) % 7;
}

std::string ClockText(const DateTime& t) {
  int hour12 = t.hour % 12;
  if (hour12 == 0) hour12 = 12;
  std::string text = std::to_string(hour12) + ":";
  if (t.minute < 10) text += "0";
  text += std::to_string(t.minute);
  text += t.hour < 12 ? " AM" : " PM";
  return text;
}

}  // namespace tolvek
