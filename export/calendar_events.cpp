#include "export/calendar_events.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "board/board_snapshot.h"
#include "board/due_board.h"
#include "store/date_context.h"
#include "store/text.h"

namespace tolvek {
namespace {

// Days since 1 January 1970 of a date of the Gregorian calendar, and back.
std::int64_t DaysOfDate(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void DateOfDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

Recurrence RecurrenceOf(const std::array<char, 2>& code) {
  if (code[1] == ' ') {
    if (code[0] == 'D') return Recurrence::Daily;
    if (code[0] == 'W') return Recurrence::Weekly;
    if (code[0] == 'M') return Recurrence::Monthly;
  }
  return Recurrence::Yearly;
}

// The first day the board lists an occurrence, in days before it.
int AlarmDays(int warn, Recurrence recurrence) {
  const int listed_from = std::max(1, warn - 1);
  switch (recurrence) {
    case Recurrence::Daily: return 0;
    case Recurrence::Weekly: return std::min(listed_from, 6);
    case Recurrence::Monthly: return std::min(listed_from, 27);
    case Recurrence::Yearly: return listed_from;
  }
  return listed_from;
}

// FNV-1a, 64 bits: the same text gives the same number on every machine
// and in every build.
std::uint64_t StableHash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(std::uint64_t value) {
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = digits[value & 15];
  return out;
}

}  // namespace

CalendarPlan PlanCalendar(std::vector<ReminderRecord> records, const DateTime& today) {
  const DateContext dates = DatesOf(today);
  MoveOnInMemory(records, today);
  const int next_leap = LeapYear(today.year + 1);
  const std::int64_t first_of_year = DaysOfDate(today.year, 1, 1);

  CalendarPlan plan;
  std::map<std::string, int> keys_seen;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ReminderRecord& r = records[i];
    const int slot = static_cast<int>(i) + 1;
    const std::string text = Trim(FieldText(r.event));
    // The occurrence the board counts with: this year's day number, or
    // next year's once this year's has gone.
    std::int32_t v = r.day_no;
    if (v < dates.today_no) v = NextYearDayNo(r, dates.leap_flag, next_leap);
    if (v < dates.today_no) {
      plan.left_out.push_back("reminder " + std::to_string(slot) + " (\"" + Cp1252ToUtf8(text) +
                              "\") has no date (day number " + std::to_string(r.day_no) +
                              ", month " + std::to_string(r.month) + "): left out");
      continue;
    }

    CalendarEvent e;
    e.slot = slot;
    DateOfDays(first_of_year + v - 1, e.year, e.month, e.day);
    e.recurrence = RecurrenceOf(r.repeat);
    // A day past the end of February counted from January: the board lists
    // it on the same day number every year.
    if (e.recurrence == Recurrence::Yearly && (r.month == 1 || r.month == 2) && r.day_no > 59)
      e.year_day = r.day_no;
    e.alarm_days = AlarmDays(r.warn, e.recurrence);
    e.summary = Cp1252ToUtf8(text);
    if (r.ann != 0) e.description = "since " + std::to_string(r.ann);

    // What stays when the reminder moves on.
    std::string key = std::string(r.repeat.data(), 2) + '\x1f' + text + '\x1f' + std::to_string(r.ann) + '\x1f';
    switch (e.recurrence) {
      case Recurrence::Daily: break;
      case Recurrence::Weekly: key += "weekday " + std::to_string(WeekdayOf(e.year, e.month, e.day)); break;
      case Recurrence::Monthly: key += "day " + std::to_string(r.day); break;
      case Recurrence::Yearly:
        key += e.year_day ? "year day " + std::to_string(e.year_day)
                          : "date " + std::to_string(e.month) + "-" + std::to_string(e.day);
        break;
    }
    const int nth = ++keys_seen[key];
    e.uid = Hex(StableHash(key)) + (nth > 1 ? "-" + std::to_string(nth) : "") + "@tolvek";
    plan.events.push_back(std::move(e));
  }
  return plan;
}

}  // namespace tolvek
