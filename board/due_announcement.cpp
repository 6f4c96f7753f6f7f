/*
 * Turns the board's leading rows for today into notification lines, then lets through only the
 * copies beyond the number already announced that day, so loading the board again repeats nothing.
 */
#include "board/due_announcement.h"

namespace tolvek {

std::vector<std::string> DueTodayLines(const BoardRows& rows) {
  std::vector<std::string> lines;
  // The board is nearest first: the rows for today are its first ones.
  for (std::size_t r = 1; r < rows.size() && rows[r][1] == " Today"; ++r) {
    const BoardRow& row = rows[r];
    if (row[4] == kNoEvents) break;
    lines.push_back(row[5].empty() ? row[4] : row[4] + ", " + row[5]);
  }
  return lines;
}

std::vector<std::string> DueAnnouncements::Take(const DateTime& today,
                                                const std::vector<std::string>& lines) {
  if (today.year != year_ || today.month != month_ || today.day != day_) {
    year_ = today.year;
    month_ = today.month;
    day_ = today.day;
    announced_.clear();
  }
  std::map<std::string, int> seen;
  std::vector<std::string> fresh;
  for (const std::string& line : lines) {
    // A line not met before counts as 0 announced. With "Dentist" announced once and now listed
    // twice, the first copy (1 <= 1) is skipped and the second (2 > 1) is announced.
    if (++seen[line] <= announced_[line]) continue;
    ++announced_[line];
    fresh.push_back(line);
  }
  return fresh;
}

}  // namespace tolvek
