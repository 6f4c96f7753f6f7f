// The clock seam: today's date and the time of day.
#pragma once

#include <string>

namespace tolvek {

struct DateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;  // 0..999
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

// The computer's local time.
class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

// A clock that stands still at the time it is given, for tests.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now) : now_(now) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }

 private:
  DateTime now_;
};

// Weekday of a date in the Gregorian calendar, Sunday = 0 .. Saturday = 6.
int WeekdayOf(int year, int month, int day);

// How long from now until the minute changes, when the clock's text next
// changes: 1 to 60 000 ms.
int MillisecondsToNextMinute(const DateTime& now);

// The time as "h:nn AM/PM": the hour on the 12-hour clock without a
// leading zero, two-digit minutes ("9:05 AM", "12:00 PM", "12:05 AM").
std::string ClockText(const DateTime& t);

}  // namespace tolvek
