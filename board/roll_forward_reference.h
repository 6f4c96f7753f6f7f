// For the tests: the repeat rules written out row by row, one move at a time
// as a load used to make them, and such loads repeated on the same day until
// they change nothing. In one load, the roll-forward must leave every record
// where these repeated loads leave it.
#pragma once

#include <cstdint>
#include <string>

#include "board/roll_forward.h"

namespace tolvek::reference {

// One load's move of the record, then its day_no.
inline ReminderRecord LoadOnce(ReminderRecord r, const DateContext& dates, const DateTime& today) {
  const int m = r.month, d = r.day, tm = today.month, td = today.day;
  const auto dim = [&](int month) { return static_cast<int>(dates.days_in_month[month]); };
  const auto set = [&](int month, int day) {
    if (day < INT16_MIN || day > INT16_MAX) return;
    r.month = static_cast<std::int16_t>(month);
    r.day = static_cast<std::int16_t>(day);
  };
  const std::string repeat(r.repeat.begin(), r.repeat.end());
  if (repeat == "M ") {
    if (m == tm && d >= td) {
    } else if (tm == 12 && m == 12 && d < td) {
      set(1, d);
    } else if (tm == 12 && m == 1) {
    } else if (tm == 1 && m == 12) {
      set(1, d);
    } else if (m == tm && d < td) {
      set(m + 1, d);
    } else if (m < tm) {
      set(m + 1, d);
    }
  } else if (repeat == "W ") {
    if (m == tm && d >= td) {
    } else if (tm == 12 && m == 1) {
    } else if (tm == 1 && m == 12 && d <= 31) {
      // Last December's day (or November's, for a day of 0 or below), a
      // week at a time until today is reached.
      int january_day = d - 31;
      while (january_day < td) january_day += 7;
      if (january_day <= 31) set(1, january_day);
      else set(2, january_day - 31);
    } else if (m == 12 && d < td && dim(tm) < d + 7) {
      set(13, d - dim(tm) + 7);
    } else if (tm == 1 && m == 12 && dim(tm) < d + 7) {
      set(13, d - dim(tm) + 7);
    } else if (m > tm) {
    } else if (m == tm && d < td && dim(tm) < d + 7) {
      set(m + 1, d - dim(tm) + 7);
    } else if (m == tm && d < td && dim(tm) >= d + 7) {
      set(m, d + 7);
    } else if (m >= 0) {  // m < tm; a month below 0 has no length
      set(m + 1, d - dim(m) + 7);
    }
  } else if (repeat == "D ") {
    set(tm, td);
  }
  ComputeDayNo(r, dates.leap_flag);
  return r;
}

// Loads on the same day until one changes nothing, kMaxRollSteps at most.
inline ReminderRecord RollByLoads(ReminderRecord r, const DateContext& dates, const DateTime& today) {
  for (int load = 0; load < kMaxRollSteps; ++load) {
    const ReminderRecord next = LoadOnce(r, dates, today);
    if (next == r) break;
    r = next;
  }
  return r;
}

// The dates as the month view's redraw leaves them for today.
inline DateContext DatesFor(const DateTime& today) {
  DateContext dates;
  dates.SetToday(FixedClock(today));
  return dates;
}

}  // namespace tolvek::reference
