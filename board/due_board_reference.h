// For the tests: the board's order picked turn by turn, as a load used to
// pick it: every turn searches the whole table for the smallest day number.
// Quadratic; OrderDue, which sorts once, must write the same board.
#pragma once

#include <cstdint>
#include <vector>

#include "board/due_board.h"

namespace tolvek::reference {

inline OrderResult OrderDueByTurns(DueTable& due, std::int32_t today_no, int current_year,
                                   BoardRows& rows) {
  const std::int32_t bound = static_cast<std::int32_t>(due.size()) + 1;
  std::vector<bool> taken;
  for (const DueEntry& e : due) taken.push_back(e.taken);
  const auto taken_at = [&](std::int64_t j) { return j >= 1 && j <= bound - 1 && taken[j - 1]; };
  std::vector<std::int64_t> picks;
  std::int64_t pick = 1;
  for (std::int32_t turn = 1; turn <= bound; ++turn) {
    std::int32_t smallest = kLargestOrderedDayNo;
    for (std::int32_t j = 1; j <= bound; ++j) {
      if (taken_at(j)) continue;
      const std::int32_t x = j <= bound - 1 ? due[j - 1].day_no : 0;  // the row after: empty
      if (x < 1) continue;
      if (x <= smallest) {
        smallest = x;
        pick = j;
      }
    }
    picks.push_back(pick);
    if (taken_at(pick)) break;  // the board ends here
    if (pick >= 1 && pick <= bound - 1) taken[pick - 1] = true;
  }
  return WriteBoard(due, picks, today_no, current_year, rows);
}

}  // namespace tolvek::reference
