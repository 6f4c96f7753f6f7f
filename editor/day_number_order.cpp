#include "editor/day_number_order.h"

#include <algorithm>
#include <set>

#include "store/record.h"

namespace tolvek {

std::vector<std::int32_t> DayNumberOrder(const std::vector<SlotDayNo>& entries) {
  std::vector<std::int32_t> zeros;  // day number 0, in slot order
  std::vector<SlotDayNo> negatives, positives, beyond;
  for (const SlotDayNo& e : entries) {
    if (e.day_no > kLargestOrderedDayNo) beyond.push_back(e);
    else if (e.day_no > 0) positives.push_back(e);
    else if (e.day_no == 0) zeros.push_back(e.slot);
    else negatives.push_back(e);
  }
  // Smallest day number first; of equal ones, the later slot.
  const auto before = [](const SlotDayNo& a, const SlotDayNo& b) {
    return a.day_no != b.day_no ? a.day_no < b.day_no : a.slot > b.slot;
  };
  std::sort(negatives.begin(), negatives.end(), before);
  std::sort(positives.begin(), positives.end(), before);

  std::vector<std::int32_t> order;
  order.reserve(entries.size());
  // A pass takes the first record of day number 0 left unless a negative day
  // number is left in a slot before it; then it takes the smallest negative.
  std::set<std::int32_t> negative_slots;
  for (const SlotDayNo& e : negatives) negative_slots.insert(e.slot);
  std::size_t next_zero = 0, next_negative = 0;
  while (next_zero < zeros.size() || next_negative < negatives.size()) {
    const bool zero_first = next_zero < zeros.size() &&
                            (negative_slots.empty() || *negative_slots.begin() > zeros[next_zero]);
    if (zero_first) {
      order.push_back(zeros[next_zero++]);
    } else {
      const std::int32_t slot = negatives[next_negative++].slot;
      negative_slots.erase(slot);
      order.push_back(slot);
    }
  }
  // With neither left, every pass takes the smallest positive day number.
  for (const SlotDayNo& e : positives) order.push_back(e.slot);
  for (const SlotDayNo& e : beyond) order.push_back(e.slot);
  return order;
}

}  // namespace tolvek
