// The sort's order: named cases of its rules, and random tables against the
// order taken pass by pass.
#include "editor/day_number_order.h"

#include <gtest/gtest.h>

#include <random>

#include "editor/day_number_order_reference.h"

namespace tolvek {
namespace {

// Day numbers of slots 1, 2, 3, ... (a slot is left out where skip names it).
std::vector<SlotDayNo> Slots(const std::vector<int>& day_nos, std::int32_t skip = 0) {
  std::vector<SlotDayNo> out;
  for (std::size_t i = 0; i < day_nos.size(); ++i) {
    const auto slot = static_cast<std::int32_t>(i + 1);
    // Slots count from 1, so the default skip of 0 leaves nothing out. Slots after a skipped one
    // keep their numbers: Slots({4, 3, 2, 1}, 3) gives slots 1, 2 and 4 with day numbers 4, 3 and
    // 1.
    if (slot != skip) out.push_back({slot, static_cast<std::int16_t>(day_nos[i])});
  }
  return out;
}

TEST(DayNumberOrderTest, FollowsTheSortsRules) {
  const struct {
    const char* what;
    std::vector<SlotDayNo> entries;
    // Slot numbers, not positions in entries. For day numbers 0, -1, 0, -5, 0, 10, slot 1 goes
    // first as no negative precedes it; slot 3 then waits for -5 (slot 4) and -1 (slot 2).
    std::vector<std::int32_t> order;
  } cases[] = {
      {"empty", {}, {}},
      {"ascending, equal ones the later slot first", Slots({60, 5, 60, 5, 998}), {4, 2, 3, 1, 5}},
      {"day number 0 keeps slot order", Slots({0, 7, 0, 0}), {1, 3, 4, 2}},
      {"above 998 last, in slot order", Slots({32767, 3, 999, 1000, 998}), {2, 5, 1, 3, 4}},
      {"a negative before the zeros goes first", Slots({-3, 0, 0}), {1, 2, 3}},
      {"zeros before a later negative", Slots({0, 0, -3, 0}), {1, 2, 3, 4}},
      {"negatives smallest first, later slot of equal ones", Slots({-2, -9, -2, 0}), {2, 3, 1, 4}},
      {"a negative between zeros waits for the first zero",
       Slots({0, -1, 0, -5, 0, 10}), {1, 4, 2, 3, 5, 6}},
      {"the left-out slot", Slots({4, 3, 2, 1}, 3), {4, 2, 1}},
      {"the 16-bit ends", Slots({32767, -32768, 0, 1}), {2, 3, 4, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DayNumberOrder(c.entries), c.order);
    // The reference is held to the same written-out orders, since the random test could not show a
    // mistake that both functions share.
    EXPECT_EQ(reference::DayNumberOrderByPasses(c.entries), c.order);
  }
}

TEST(DayNumberOrderTest, GivesTheOrderOfThePassesOnRandomFiles) {
  std::mt19937 rng(20261218);
  // Zero stands three times to come up more often; 998 and 999 lie on either side of the limit.
  const int odd[] = {0, 0, 0, -1, -7, 998, 999, 1000, 32767, -32768};
  for (int round = 0; round < 3000; ++round) {
    const int n = std::uniform_int_distribution<int>(0, 60)(rng);
    std::vector<int> day_nos;
    for (int i = 0; i < n; ++i) {
      const int roll = static_cast<int>(rng() % 10);
      if (roll < 3) day_nos.push_back(odd[rng() % std::size(odd)]);
      else day_nos.push_back(std::uniform_int_distribution<int>(1, 12)(rng));  // many ties
    }
    // Testing n first keeps an empty table from a modulo by zero; otherwise about half the rounds
    // leave out one slot from 1 to n.
    const std::int32_t skip = n > 0 && rng() % 2 ? static_cast<std::int32_t>(1 + rng() % n) : 0;
    const std::vector<SlotDayNo> entries = Slots(day_nos, skip);
    ASSERT_EQ(DayNumberOrder(entries), reference::DayNumberOrderByPasses(entries)) << "round " << round;
  }
}

}  // namespace
}  // namespace tolvek
