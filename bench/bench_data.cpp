/*
 * Builds a repeatable list of reminders from a seed, then writes such a list as REM lines. Both
 * directions share one day-number rule: days before the month, plus the day, plus one from March
 * on in a leap year. MakeRecords applies it and RemindText inverts it, so both need the same year.
 */
#include "bench/bench_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "store/date_context.h"
#include "store/text.h"

namespace tolvek::bench {
namespace {

// A small, fixed generator: the same records on every machine.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low eight bits, which repeat with short periods in a generator modulo a power of
    // two. The result is 0 to bound - 1, so bound must not be zero.
    return (state_ >> 8) % bound;
  }

 private:
  std::uint32_t state_;
};

const char* const kWords[] = {"Dentist",  "Birthday", "Call",    "Pay rent", "Meeting",
                              "Service",  "Renew",    "Visit",   "Insurance", "Tax",
                              "Wedding",  "Check",    "Library", "Plumber",  "Review"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::vector<ReminderRecord> MakeRecords(int n, int year, std::uint32_t seed) {
  Lcg rng(seed);
  const int leap = LeapYear(year);
  std::vector<ReminderRecord> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    ReminderRecord r;
    // The order of the draws fixes the data: adding or moving one changes the records that follow
    // for the same seed.
    r.month = static_cast<std::int16_t>(1 + rng.Next(12));
    // Stopping at 28 keeps the day valid in every month.
    r.day = static_cast<std::int16_t>(1 + rng.Next(28));
    r.warn = static_cast<std::int16_t>(rng.Next(15));
    const std::uint32_t kind = rng.Next(100);
    const char* repeat = kind < 70 ? "A " : kind < 85 ? "  " : kind < 93 ? "M " : kind < 99 ? "W " : "D ";
    r.repeat = FixedWidth<2>(repeat);
    const std::string event =
        std::string(kWords[rng.Next(std::size(kWords))]) + " " + std::to_string(i + 1);
    r.event = FixedWidth<30>(event);
    // The year is drawn only for an anniversary; 0 marks a record without one.
    r.ann = rng.Next(10) == 0 ? static_cast<std::int16_t>(1940 + rng.Next(80)) : 0;
    r.day_no = static_cast<std::int16_t>(r.day + kCumulativeDays[r.month] + (r.month >= 3 ? leap : 0));
    out.push_back(r);
  }
  return out;
}

std::string RemindText(const std::vector<ReminderRecord>& records, int year) {
  std::string out;
  for (const ReminderRecord& r : records) {
    const std::string repeat(r.repeat.data(), 2);
    const int ahead = std::max(1, r.warn - 1);
    // The date a monthly or weekly reminder stands for is its next
    // occurrence; it repeats from there on (not before: the roll-forward
    // leaves one of a later month where it is until that month comes).
    const int leap = LeapYear(year);
    int month = 12;
    while (month > 1 && r.day_no <= kCumulativeDays[month] + (month >= 3 ? leap : 0)) --month;
    const int day = r.day_no - kCumulativeDays[month] - (month >= 3 ? leap : 0);
    char from[40];
    std::snprintf(from, sizeof from, "%04d-%02d-%02d", year, month, day);
    const std::string warn = "+" + std::to_string(ahead) + " ";
    std::string when;
    if (repeat == "D ") {
      when = "";
    } else if (repeat == "M ") {
      when = std::to_string(day) + " FROM " + from + " " + warn;
    } else if (repeat == "W ") {
      when = std::string(from) + " *7 " + warn;
    } else {
      when = std::string(kMonths[r.month - 1]) + " " + std::to_string(r.day) + " " + warn;
    }
    // Trimmed first, so the field's padding doesn't separate the event from the age.
    std::string text = Trim(FieldText(r.event));
    if (r.ann != 0) text += " [year(today())-" + std::to_string(r.ann) + "] Years";
    out += "REM " + when + "MSG " + text + "\n";
  }
  return out;
}

}  // namespace tolvek::bench
