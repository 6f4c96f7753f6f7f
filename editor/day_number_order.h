// The order in which the sort writes the records: by day number, with the
// rules the data file's sorted order has always followed. The rules come from
// the sort as it once ran, pass after pass, each pass scanning the records
// left in slot order for the smallest day number of 998 or less:
//
// - equal day numbers: the later slot first;
// - a pass stops at the first day number 0 it reaches while nothing smaller
//   has been seen, so records of day number 0 keep their slot order; a
//   negative day number in a slot before them is taken first, the smallest
//   (the later slot of equal ones) first;
// - day numbers above 998 are never picked: they follow, in slot order.
//
// DayNumberOrder gives that order in O(n log n); the passes it replaces took
// about 5 x 10^7 comparisons on 10 000 records.
#pragma once

#include <cstdint>
#include <vector>

namespace tolvek {

struct SlotDayNo {
  std::int32_t slot = 0;
  std::int16_t day_no = 0;
};

// The slots of entries (given in ascending slot order) in the sort's order.
std::vector<std::int32_t> DayNumberOrder(const std::vector<SlotDayNo>& entries);

}  // namespace tolvek
