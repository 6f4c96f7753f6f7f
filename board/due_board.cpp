#include "board/due_board.h"

#include <algorithm>

#include "store/text.h"

namespace tolvek {
namespace {

// The board's texts of a DueList row: day number, month, day, warning,
// event, repeat code, anniversary year.
// Column 8 marks next year's occurrences ("1"), whose anniversaries count one
// year more.
enum DueColumn { kDayNoCol = 1, kMonthCol = 2, kDayCol = 3, kWarnCol = 4, kEventCol = 5,
                 kRepeatCol = 6, kAnnCol = 7, kNextYearCol = 8 };

constexpr int kTaken = 999;       // a DueList entry already on the board
constexpr int kLargestDay = 998;  // day numbers above it are never picked
constexpr const char* kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";

const DueRow& EmptyDueRow() {
  static const DueRow empty{};
  return empty;
}

const DueRow& DueAt(const DateRules& rules, std::int64_t row) {
  if (row < 0 || row >= static_cast<std::int64_t>(rules.DueList.size())) return EmptyDueRow();
  return rules.DueList[static_cast<std::size_t>(row)];
}

std::int32_t ValueOf(const DueRow& row, int column) { return LeadingInteger(row[column]); }

void AddEntry(DateRules& rules, std::int32_t day_no, bool next_year) {
  const ReminderRecord& r = rules.RecordBuffer;
  if (rules.NextDue >= static_cast<std::int32_t>(rules.DueList.size()))
    rules.DueList.resize(static_cast<std::size_t>(rules.NextDue) + 1);
  DueRow& row = rules.DueList[static_cast<std::size_t>(rules.NextDue)];
  row[kDayNoCol] = DecimalText(day_no);
  row[kMonthCol] = DecimalText(r.Month);
  row[kDayCol] = DecimalText(r.Day);
  row[kWarnCol] = DecimalText(r.Warn);
  row[kEventCol] = FieldText(r.Event);
  row[kRepeatCol] = FieldText(r.Repeat);
  row[kAnnCol] = DecimalText(r.Ann);
  if (next_year) row[kNextYearCol] = "1";
  ++rules.NextDue;
  // The row after the last entry stays there, empty: the turns read it too.
  if (rules.NextDue >= static_cast<std::int32_t>(rules.DueList.size()))
    rules.DueList.resize(static_cast<std::size_t>(rules.NextDue) + 1);
}

// An occurrence with day number v is due when it is today or later and
// either at most a day away or nearer than the warning asks for.
bool IsDue(std::int32_t v, std::int32_t warn, std::int32_t today) {
  if (today > v) return false;
  return v == today || v == today + 1 || v - warn < today;
}

// "05", "31", "-03": at least two digits.
std::string TwoDigits(std::int32_t n) {
  const std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
  std::string digits = DecimalText(magnitude);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}

// One turn after its pick: the month abbreviation, the end test and the row.
// Returns false when the picked entry is already on the board.
class BoardWriter {
 public:
  BoardWriter(DateRules& rules, int current_year, BoardRows& rows)
      : rules_(rules), year_(current_year), rows_(rows) {}

  bool Write(std::int64_t pick) {
    const DueRow& e = DueAt(rules_, pick);
    const std::int32_t m = ValueOf(e, kMonthCol);
    if (m >= 1) {
      // Months above 12 have no abbreviation.
      const std::size_t at = static_cast<std::size_t>(m - 1) * 3;
      month_abbrev_ = at < 36 ? Trim(std::string(kMonthNames).substr(at, 3)) : std::string();
    }
    const std::int32_t v = ValueOf(e, kDayNoCol);
    if (v == kTaken) return false;

    if (static_cast<std::size_t>(board_row_) >= rows_.size()) rows_.resize(board_row_ + 1);
    BoardRow& cells = rows_[static_cast<std::size_t>(board_row_)];
    const std::int32_t today = rules_.TodayNo;
    bool regular = true;
    if (v == today) {
      cells[1] = " Today";
    } else if (v == today + 1) {
      cells[1] = " Tomorrow";
    } else if (v < today) {
      // Only reached when nothing was collected: row 1 of DueList is empty.
      cells[1] = "  ";
      cells[4] = kNoEvents;
      regular = false;
    } else {
      cells[1] = " In " + DecimalText(static_cast<std::int64_t>(v) - today) + " Days   ";
    }
    if (regular) {
      cells[2] = month_abbrev_ + ". ";
      cells[3] = TwoDigits(ValueOf(e, kDayCol));
      cells[4] = Trim(e[kEventCol]);
      const std::int32_t ann = ValueOf(e, kAnnCol);
      // Next year's occurrence is next year's anniversary.
      const int year = year_ + (e[kNextYearCol] == "1" ? 1 : 0);
      if (ann != 0) cells[5] = DecimalText(static_cast<std::int64_t>(year) - ann) + " Years";
    }

    if (pick >= 0) {
      if (pick >= static_cast<std::int64_t>(rules_.DueList.size()))
        rules_.DueList.resize(static_cast<std::size_t>(pick) + 1);
      rules_.DueList[static_cast<std::size_t>(pick)][kDayNoCol] = DecimalText(kTaken);
    }
    ++board_row_;
    return true;
  }

  int written() const { return board_row_ - 1; }

 private:
  DateRules& rules_;
  int year_;
  BoardRows& rows_;
  std::string month_abbrev_;
  int board_row_ = 1;
};

}  // namespace

std::int32_t NextYearDayNo(const ReminderRecord& r, int leap_flag, int next_leap_flag) {
  // DayNo counts this year's leap day from March on. Next year's January and
  // February follow this year's last day; from March on, next year's own
  // leap day is what counts.
  if (r.Month >= 3 && r.Month <= 12) return r.DayNo + 365 + next_leap_flag;
  return r.DayNo + 365 + leap_flag;
}

BoardRows EmptyBoardRows() { return BoardRows(kDueTableRows); }

void CollectDue(DateRules& rules, std::int32_t count) {
  rules.DueList.assign(kDueTableRows, DueRow{});
  // Room for every record's two occurrences; only rows used cost memory.
  rules.DueList.reserve(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)) * 2 + 2);
  rules.NextDue = 1;
  const std::int32_t today = rules.TodayNo;
  ReminderRecord& r = rules.RecordBuffer;
  // This year's occurrences, then next year's, each in slot order.
  for (std::int32_t slot = 1; slot <= count; ++slot) {
    rules.files().ReadSlot(rules.FileNo, slot, r);
    if (IsDue(r.DayNo, r.Warn, today)) AddEntry(rules, r.DayNo, false);
  }
  const int next_leap_flag = LeapYear(rules.clock().Now().year + 1);
  for (std::int32_t slot = 1; slot <= count; ++slot) {
    rules.files().ReadSlot(rules.FileNo, slot, r);
    const std::int32_t v = NextYearDayNo(r, rules.LeapFlag, next_leap_flag);
    if (IsDue(v, r.Warn, today)) AddEntry(rules, v, true);
  }
}

OrderResult OrderDue(DateRules& rules, int current_year, BoardRows& rows,
                     const std::function<void()>& on_turn) {
  // Every turn picks the smallest day number from 1 to 998 among rows 1 to
  // NextDue that are not on the board yet, the later row on a tie; a turn
  // that finds none keeps the previous pick. Sorting once gives the same
  // sequence of picks as searching the table on every turn.
  const std::int32_t bound = rules.NextDue;
  std::vector<std::pair<std::int32_t, std::int32_t>> order;  // (day number, -row)
  for (std::int32_t j = 1; j <= bound; ++j) {
    const std::int32_t x = ValueOf(DueAt(rules, j), kDayNoCol);
    if (x >= 1 && x <= kLargestDay) order.emplace_back(x, -j);
  }
  std::sort(order.begin(), order.end());
  rows.reserve(order.size() + 2);

  BoardWriter writer(rules, current_year, rows);
  std::int64_t pick = 1;
  std::size_t next = 0;
  for (std::int32_t turn = 1; turn <= bound; ++turn) {
    if (next < order.size()) pick = -order[next++].second;
    if (on_turn) on_turn();
    if (!writer.Write(pick)) break;
  }
  return {writer.written()};
}

OrderResult OrderDueByTurns(DateRules& rules, int current_year, BoardRows& rows,
                            const std::function<void()>& on_turn) {
  const std::int32_t bound = rules.NextDue;
  BoardWriter writer(rules, current_year, rows);
  std::int64_t pick = 1;
  for (std::int32_t turn = 1; turn <= bound; ++turn) {
    std::int32_t smallest = kLargestDay;
    for (std::int32_t j = 1; j <= bound; ++j) {
      const std::int32_t x = ValueOf(DueAt(rules, j), kDayNoCol);
      if (x < 1) continue;
      if (x <= smallest) {
        smallest = x;
        pick = j;
      }
    }
    if (on_turn) on_turn();
    if (!writer.Write(pick)) break;
  }
  return {writer.written()};
}

bool FirstRowIsToday(const BoardRows& rows) {
  return rows.size() > 1 && rows[1][1] == " Today" && rows[1][4] != kNoEvents;
}

}  // namespace tolvek
