// When the clock's text next changes.
#include <gtest/gtest.h>

#include "store/clock.h"

namespace tolvek {
namespace {

TEST(Clock, MillisecondsToNextMinute) {
  const struct {
    DateTime now;
    int ms;
  } cases[] = {
      {{2026, 3, 10, 9, 5, 0, 0}, 60000},      // right at the change
      {{2026, 3, 10, 9, 5, 0, 1}, 59999},
      {{2026, 3, 10, 11, 59, 59, 999}, 1},     // the last millisecond before noon
      {{2026, 12, 31, 23, 59, 30, 500}, 29500},
      {{2026, 6, 30, 23, 59, 60, 400}, 1},     // inside a leap second
  };
  for (const auto& c : cases)
    EXPECT_EQ(MillisecondsToNextMinute(c.now), c.ms) << c.now.hour << ":" << c.now.minute << ":"
                                                     << c.now.second << "." << c.now.millisecond;
}

// The system clock's reading is a real time of day.
TEST(Clock, SystemClockReadsLocalTime) {
  const DateTime now = SystemClock().Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.second >= 0 && now.second <= 60);
  EXPECT_TRUE(now.millisecond >= 0 && now.millisecond <= 999);
}

}  // namespace
}  // namespace tolvek
