#include "board/roll_forward.h"

namespace tolvek {
namespace {

bool IsCode(const std::array<char, 2>& repeat, char letter) {
  return repeat[0] == letter && repeat[1] == ' ';
}

// A new day that does not fit 16 bits (only a stored day near the ends of
// the range can give one) leaves the record where it is.
bool Fits16(int value) { return value >= INT16_MIN && value <= INT16_MAX; }

// The monthly rule: day stays, month moves on by one when the day has gone.
void MoveMonthly(ReminderRecord& r, int tm, int td) {
  const int m = r.month, d = r.day;
  if (m == tm && d >= td) return;                     // due later this month, or today
  if (tm == 12 && m == 12 && d < td) { r.month = 1; return; }
  if (tm == 12 && m == 1) return;                     // next year's January
  if (tm == 1 && m == 12) { r.month = 1; return; }
  if (m == tm && d < td) { r.month = static_cast<std::int16_t>(m + 1); return; }
  if (m < tm) { r.month = static_cast<std::int16_t>(m + 1); return; }
  // m > tm: later this year.
}

void SetMonthDay(ReminderRecord& r, int month, int day) {
  if (!Fits16(day)) return;
  r.month = static_cast<std::int16_t>(month);
  r.day = static_cast<std::int16_t>(day);
}

// In January, a weekly reminder still on a December day is last December's:
// it goes on by whole weeks from that day to the first one on or after today
// (6 days ahead at most), stored as the real date, in January or in the first
// days of February. A day of 0 or below stands for a day of November and is
// counted the same way.
void MoveLastDecember(ReminderRecord& r, int td, const std::array<std::int16_t, 13>& dim) {
  const int d = r.day;
  const int behind = dim[12] - d + td;  // days from that day to today, at least 1
  const int weeks = (behind + 6) / 7;
  const int january_day = d + 7 * weeks - dim[12];
  if (january_day <= dim[1]) SetMonthDay(r, 1, january_day);
  else SetMonthDay(r, 2, january_day - dim[1]);
}

// The weekly rule: one week on. The month and day are not kept normalised: a day
// of 0 or below stands for a day of the month before.
void MoveWeekly(ReminderRecord& r, int tm, int td, const std::array<std::int16_t, 13>& dim) {
  const int m = r.month, d = r.day;
  const int dim_today = dim[tm];
  if (m == tm && d >= td) return;                     // due later this month, or today
  if (tm == 12 && m == 1) return;                     // next year's January
  if (tm == 1 && m == 12 && d <= dim[12]) { MoveLastDecember(r, td, dim); return; }
  if (m == 12 && d < td && dim_today < d + 7) { SetMonthDay(r, 13, d - dim_today + 7); return; }
  if (tm == 1 && m == 12 && dim_today < d + 7) { SetMonthDay(r, 13, d - dim_today + 7); return; }
  if (m > tm) return;
  if (m == tm && d < td && dim_today < d + 7) { SetMonthDay(r, m + 1, d - dim_today + 7); return; }
  if (m == tm && d < td) { SetMonthDay(r, m, d + 7); return; }
  // m < tm: the length of the reminder's own month. A month below 0 has no
  // length in the table; such a record only has its day_no recomputed.
  if (m < 0 || m >= static_cast<int>(dim.size())) return;
  SetMonthDay(r, m + 1, d - dim[m] + 7);
}

}  // namespace

void RollRecord(ReminderRecord& r, const DateContext& dates, const DateTime& today) {
  const int tm = today.month, td = today.day;
  if (IsCode(r.repeat, 'M')) {
    MoveMonthly(r, tm, td);
  } else if (IsCode(r.repeat, 'W')) {
    MoveWeekly(r, tm, td, dates.days_in_month);
  } else if (IsCode(r.repeat, 'D')) {
    r.month = static_cast<std::int16_t>(tm);
    r.day = static_cast<std::int16_t>(td);
  }
  ComputeDayNo(r, dates.leap_flag);
}

bool RollToNextOccurrence(ReminderRecord& r, const DateContext& dates, const DateTime& today) {
  for (int step = 0; step < kMaxRollSteps; ++step) {
    const ReminderRecord before = r;
    RollRecord(r, dates, today);
    if (r == before) return true;
  }
  return false;
}

std::int32_t RollForward(RecordSet& records, const DateContext& dates, const DateTime& today,
                         const std::function<void(const ReminderRecord&)>& each) {
  std::int32_t moved = 0;
  const std::int32_t count = records.Count();
  for (std::int32_t slot = 1; slot <= count; ++slot) {
    const ReminderRecord old = records.At(slot);
    ReminderRecord r = old;
    RollToNextOccurrence(r, dates, today);
    // Most records come back as they were (a one-time or annual reminder
    // whose day number is already right). Records compare equal exactly when
    // their 42 bytes do, so a file whose records all come back equal needs
    // no writing at all.
    if (r == old) {
      if (each) each(old);
      continue;
    }
    records.Put(slot, r);
    ++moved;
    if (each) each(r);
  }
  return moved;
}

}  // namespace tolvek
