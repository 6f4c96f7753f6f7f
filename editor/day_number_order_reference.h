// For the tests: the sort's order taken pass by pass, as the sort once ran.
// Quadratic; DayNumberOrder must give the same order.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/day_number_order.h"
#include "store/record.h"

namespace tolvek::reference {

inline std::vector<std::int32_t> DayNumberOrderByPasses(const std::vector<SlotDayNo>& entries) {
  std::vector<bool> taken(entries.size(), false);
  std::vector<std::int32_t> order;
  for (;;) {
    std::int16_t min = kLargestOrderedDayNo;
    std::size_t pick = entries.size();
    for (std::size_t i = 0; i < entries.size() && min != 0; ++i) {
      if (taken[i]) continue;
      if (entries[i].day_no <= min) {
        min = entries[i].day_no;
        pick = i;
      }
    }
    if (pick == entries.size()) break;
    order.push_back(entries[pick].slot);
    taken[pick] = true;
  }
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!taken[i]) order.push_back(entries[i].slot);
  return order;
}

}  // namespace tolvek::reference
