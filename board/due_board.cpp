#include "board/due_board.h"

#include <algorithm>
#include <iterator>

#include "store/text.h"

namespace tolvek {
namespace {

constexpr const char* kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";

// Row `row` of the turns (from 1); the row after the last entry, and any
// other outside the table, reads as an empty entry.
const DueEntry& EntryAt(const DueTable& due, std::int64_t row) {
  static const DueEntry empty{};
  if (row < 1 || row > static_cast<std::int64_t>(due.size())) return empty;
  return due[static_cast<std::size_t>(row - 1)];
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
  BoardWriter(DueTable& due, std::int32_t today_no, int current_year, BoardRows& rows)
      : due_(due), today_(today_no), year_(current_year), rows_(rows) {}

  bool Write(std::int64_t pick) {
    const DueEntry& e = EntryAt(due_, pick);
    const std::int32_t m = e.record.month;
    if (m >= 1) {
      // Months above 12 have no abbreviation.
      const std::size_t at = static_cast<std::size_t>(m - 1) * 3;
      month_abbrev_ = at < 36 ? Trim(std::string(kMonthNames).substr(at, 3)) : std::string();
    }
    if (e.taken) return false;
    const std::int32_t v = e.day_no;

    if (static_cast<std::size_t>(board_row_) >= rows_.size()) rows_.resize(board_row_ + 1);
    BoardRow& cells = rows_[static_cast<std::size_t>(board_row_)];
    const std::int32_t today = today_;
    bool regular = true;
    if (v == today) {
      cells[1] = " Today";
    } else if (v == today + 1) {
      cells[1] = " Tomorrow";
    } else if (v < today) {
      // Only reached when nothing was collected: row 1 is the empty entry.
      cells[1] = "  ";
      cells[4] = kNoEvents;
      regular = false;
    } else {
      cells[1] = " In " + DecimalText(static_cast<std::int64_t>(v) - today) + " Days   ";
    }
    if (regular) {
      cells[2] = month_abbrev_ + ". ";
      cells[3] = TwoDigits(e.record.day);
      cells[4] = Trim(FieldText(e.record.event));
      const std::int32_t ann = e.record.ann;
      // Next year's occurrence is next year's anniversary.
      const int year = year_ + (e.next_year ? 1 : 0);
      if (ann != 0) cells[5] = DecimalText(static_cast<std::int64_t>(year) - ann) + " Years";
    }

    if (pick >= 1 && pick <= static_cast<std::int64_t>(due_.size()))
      due_[static_cast<std::size_t>(pick - 1)].taken = true;
    ++board_row_;
    return true;
  }

  int written() const { return board_row_ - 1; }

 private:
  DueTable& due_;
  std::int32_t today_;
  int year_;
  BoardRows& rows_;
  std::string month_abbrev_;
  int board_row_ = 1;
};

}  // namespace

std::int32_t NextYearDayNo(const ReminderRecord& r, int leap_flag, int next_leap_flag) {
  // day_no counts this year's leap day from March on. Next year's January and
  // February follow this year's last day; from March on, next year's own
  // leap day is what counts.
  if (r.month >= 3 && r.month <= 12) return r.day_no + 365 + next_leap_flag;
  return r.day_no + 365 + leap_flag;
}

BoardRows EmptyBoardRows() { return BoardRows(kDueTableRows); }

DueCollector::DueCollector(const DateContext& dates, int current_year)
    : today_(dates.today_no), leap_flag_(dates.leap_flag), next_leap_flag_(LeapYear(current_year + 1)) {}

void DueCollector::Add(const ReminderRecord& r) {
  if (IsDue(r.day_no, r.warn, today_)) this_year_.push_back({r.day_no, r, false, false});
  const std::int32_t v = NextYearDayNo(r, leap_flag_, next_leap_flag_);
  if (IsDue(v, r.warn, today_)) next_year_.push_back({v, r, false, true});
}

DueTable DueCollector::Take() {
  DueTable due = std::move(this_year_);
  due.insert(due.end(), std::make_move_iterator(next_year_.begin()),
             std::make_move_iterator(next_year_.end()));
  this_year_.clear();
  next_year_.clear();
  return due;
}

DueTable CollectDue(const RecordSet& records, const DateContext& dates, int current_year) {
  DueCollector collect(dates, current_year);
  const std::int32_t count = records.Count();
  for (std::int32_t slot = 1; slot <= count; ++slot) collect.Add(records.At(slot));
  return collect.Take();
}

OrderResult OrderDue(DueTable& due, std::int32_t today_no, int current_year, BoardRows& rows) {
  // Every turn picks the smallest day number from 1 to 998 among the
  // entries not on the board yet, the later entry on a tie; a turn that finds
  // none keeps the previous pick. Sorting once gives the same sequence of
  // picks as searching the table on every turn.
  const std::int32_t bound = static_cast<std::int32_t>(due.size()) + 1;
  std::vector<std::pair<std::int32_t, std::int32_t>> order;  // (day number, -row)
  for (std::int32_t j = 1; j < bound; ++j) {
    const DueEntry& e = EntryAt(due, j);
    if (!e.taken && e.day_no >= 1 && e.day_no <= kLargestOrderedDayNo) order.emplace_back(e.day_no, -j);
  }
  std::sort(order.begin(), order.end());
  std::vector<std::int64_t> picks;
  picks.reserve(static_cast<std::size_t>(bound));
  std::int64_t pick = 1;
  std::size_t next = 0;
  for (std::int32_t turn = 1; turn <= bound; ++turn) {
    if (next < order.size()) pick = -order[next++].second;
    picks.push_back(pick);
  }
  rows.reserve(order.size() + 2);
  return WriteBoard(due, picks, today_no, current_year, rows);
}

OrderResult WriteBoard(DueTable& due, const std::vector<std::int64_t>& picks, std::int32_t today_no,
                       int current_year, BoardRows& rows) {
  BoardWriter writer(due, today_no, current_year, rows);
  int turns = 0;
  for (const std::int64_t pick : picks) {
    ++turns;
    if (!writer.Write(pick)) break;
  }
  return {writer.written(), turns};
}

bool FirstRowIsToday(const BoardRows& rows) {
  return rows.size() > 1 && rows[1][1] == " Today" && rows[1][4] != kNoEvents;
}

}  // namespace tolvek
