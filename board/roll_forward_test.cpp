// The roll-forward: the monthly and weekly tables, the daily rule, codes that
// are not moved, and reminders that catch up over several loads.
#include "board/roll_forward.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "board/board_test_fixture.h"

namespace tolvek {
namespace {

struct After {
  int month, day, day_no;
};

struct Case {
  const char* what;
  DateTime today;
  const char* repeat;
  int month, day;
  std::vector<After> loads;  // the record after load 1, 2, ...
  int stored_day_no = 0;
};

constexpr DateTime Day(int year, int month, int day) { return DateTime{year, month, day, 9, 0, 0}; }

// 10 March 2026 is day 69 of a common year; 2024 is a leap year.
const std::vector<Case> kCases = {
    // A reminder moved a step at every load, as far as its next occurrence.
    {"weekly 3 March: W7, due today", Day(2026, 3, 10), "W ", 3, 3, {{3, 10, 69}, {3, 10, 69}}},
    {"monthly 5 March: M5", Day(2026, 3, 10), "M ", 3, 5, {{4, 5, 95}, {4, 5, 95}}},
    {"weekly 28 February: W8 then W7", Day(2026, 3, 10), "W ", 2, 28,
     {{3, 7, 66}, {3, 14, 73}, {3, 14, 73}}},
    {"weekly 3 January catches up a week per load", Day(2026, 3, 10), "W ", 1, 3,
     {{2, -21, 10}, {3, -42, 17}, {3, -35, 24}, {3, -28, 31}, {3, -21, 38}, {3, -14, 45},
      {3, -7, 52}, {3, 0, 59}, {3, 7, 66}, {3, 14, 73}, {3, 14, 73}}},
    {"monthly 31 January: M6 twice", Day(2026, 3, 10), "M ", 1, 31,
     {{2, 31, 62}, {3, 31, 90}, {3, 31, 90}}},
    {"weekly 28 February in a leap year", Day(2024, 3, 10), "W ", 2, 28, {{3, 6, 66}}},
    // Around the turn of the year.
    {"10 Dec, monthly 5 Dec: M2", Day(2026, 12, 10), "M ", 12, 5, {{1, 5, 5}}},
    {"10 Dec, monthly 20 Jan: M3", Day(2026, 12, 10), "M ", 1, 20, {{1, 20, 20}}},
    {"3 Jan, monthly 5 Dec: M4", Day(2026, 1, 3), "M ", 12, 5, {{1, 5, 5}}},
    {"3 Jan, monthly 2 Dec: M4 then M5", Day(2026, 1, 3), "M ", 12, 2, {{1, 2, 2}, {2, 2, 33}}},
    {"28 Dec, weekly 27 Dec: W3", Day(2026, 12, 28), "W ", 12, 27, {{1, 3, 3}}},
    {"2 Jan, weekly 27 Dec: W4", Day(2026, 1, 2), "W ", 12, 27, {{1, 3, 3}}},
    {"10 Dec, weekly 2 Jan: W2", Day(2026, 12, 10), "W ", 1, 2, {{1, 2, 2}}},
    {"25 Jan, weekly 20 Dec: W5", Day(2026, 1, 25), "W ", 12, 20, {{12, 20, 354}}},
    {"30 Apr, weekly 25 Dec: W3, then W8", Day(2026, 4, 30), "W ", 12, 25, {{1, 2, 2}, {2, -22, 9}}},
    {"January, weekly 24 Dec stays (W5)", Day(2026, 1, 10), "W ", 12, 24, {{12, 24, 358}}},
    {"January, weekly 25 Dec moves (W4)", Day(2026, 1, 10), "W ", 12, 25, {{1, 1, 1}}},
    // The daily rule and the codes that are not moved.
    {"daily goes straight to today", Day(2026, 3, 10), "D ", 1, 1, {{3, 10, 69}}},
    {"daily from a later month", Day(2026, 3, 10), "D ", 11, 30, {{3, 10, 69}}},
    {"lower-case m is not monthly", Day(2026, 3, 10), "m ", 1, 5, {{1, 5, 5}}},
    {"blank then M is not monthly", Day(2026, 3, 10), " M", 1, 5, {{1, 5, 5}}},
    {"MM is not monthly", Day(2026, 3, 10), "MM", 1, 5, {{1, 5, 5}}},
    {"annual 1 March in a leap year", Day(2024, 6, 1), "A ", 3, 1, {{3, 1, 61}}},
    {"annual 1 March in a common year", Day(2026, 6, 1), "A ", 3, 1, {{3, 1, 60}}},
    {"one-time reminder", Day(2026, 3, 10), "  ", 12, 31, {{12, 31, 365}}},
    {"monthly 31st into April: the day number of 1 May", Day(2026, 4, 10), "M ", 3, 31,
     {{4, 31, 121}}},
    {"weekly in a later month stays (W5)", Day(2026, 3, 10), "W ", 6, 1, {{6, 1, 152}}},
    {"weekly December caught by W3 at a month's end", Day(2026, 2, 27), "W ", 12, 25,
     {{1, 4, 4}}},
    // Months outside the table.
    {"weekly month 13 stays; month becomes 1", Day(2026, 3, 10), "W ", 13, 5, {{1, 5, 5}}},
    {"weekly month 14 stays, DayNo kept", Day(2026, 3, 10), "W ", 14, 5, {{14, 5, 77}}, 77},
    {"weekly month -1 keeps month and day, DayNo kept", Day(2026, 3, 10), "W ", -1, 5,
     {{-1, 5, 123}}, 123},
    {"weekly month -32768 keeps month and day", Day(2026, 3, 10), "W ", -32768, -32768,
     {{-32768, -32768, 7}}, 7},
    {"monthly month -5 is not moved", Day(2026, 3, 10), "M ", -5, 5, {{-4, 5, 9}, {-3, 5, 9}}, 9},
    // Day numbers and days that would not fit 16 bits leave the record as it is.
    {"weekly day -32768 would fall below the range", Day(2026, 3, 10), "W ", 1, -32768,
     {{1, -32768, -32768}}},
    {"one-time day 32767 in March: DayNo kept", Day(2026, 3, 10), "  ", 3, 32767,
     {{3, 32767, 42}}, 42},
};

TEST(RollForwardTest, MovesEveryReminderByItsTableLoadAfterLoad) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    DataFileWorld world(c.today);
    world.Store({MakeRecord(c.month, c.day, 4, "Event", c.repeat, 1990, c.stored_day_no)}, false);
    for (std::size_t load = 0; load < c.loads.size(); ++load) {
      SCOPED_TRACE("load " + std::to_string(load + 1));
      world.Roll();
      const ReminderRecord r = world.Slot(1);
      EXPECT_EQ(r.Month, c.loads[load].month);
      EXPECT_EQ(r.Day, c.loads[load].day);
      EXPECT_EQ(r.DayNo, c.loads[load].day_no);
      // The rest of the record passes through.
      EXPECT_EQ(r.Warn, 4);
      EXPECT_EQ(FieldText(r.Event), "Event" + std::string(25, ' '));
      EXPECT_EQ(FieldText(r.Repeat), c.repeat);
      EXPECT_EQ(r.Ann, 1990);
    }
    EXPECT_EQ(world.Count(), 1);
  }
}

TEST(RollForwardTest, VisitsWholeRecordsOnlyAndKeepsTheirOrder) {
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({MakeRecord(3, 3, 0, "first", "W "), MakeRecord(1, 1, 0, "second", "D "),
               MakeRecord(7, 4, 0, "third", "A ")}, false);
  {
    // 16 stray bytes after the last whole record.
    std::FILE* f = std::fopen(world.path().c_str(), "ab");
    std::fwrite("0123456789abcdef", 1, 16, f);
    std::fclose(f);
  }
  EXPECT_EQ(world.Roll(), 3);
  EXPECT_EQ(FieldText(world.Slot(1).Event).substr(0, 5), "first");
  EXPECT_EQ(FieldText(world.Slot(2).Event).substr(0, 6), "second");
  EXPECT_EQ(world.Slot(2).DayNo, 69);
  EXPECT_EQ(world.Slot(3).DayNo, 185);
  EXPECT_EQ(std::filesystem::file_size(world.path()), 3u * 42 + 16);
  std::FILE* f = std::fopen(world.path().c_str(), "rb");
  std::fseek(f, 3 * 42, SEEK_SET);
  char tail[17] = {};
  ASSERT_EQ(std::fread(tail, 1, 16, f), 16u);
  std::fclose(f);
  EXPECT_STREQ(tail, "0123456789abcdef");
  // The last record stays in the record buffer.
  EXPECT_EQ(world.data.RecordBuffer(), world.Slot(3));
}

TEST(RollForwardTest, EmptyFileIsNeitherReadNorWritten) {
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({});
  EXPECT_EQ(RollForward(world.data, world.dates, world.clock.Now(), 0), 0);
  EXPECT_EQ(std::filesystem::file_size(world.path()), 0u);
}

TEST(RollForwardTest, NeverEmptiedSlotsAreWrittenBackAsRecords) {
  // A slot that was never written reads as the empty record (month 0, day 0)
  // and is written back: month 0 has no day number, so DayNo stays 0.
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({});
  world.data.Write(2, MakeRecord(3, 10, 0, "x", "D "));
  world.Roll();
  EXPECT_EQ(world.Slot(1), ReminderRecord{});
  EXPECT_EQ(world.Slot(2).DayNo, 69);
}

TEST(RollForwardTest, WritesBackOnlyTheRecordsItChanged) {
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({MakeRecord(3, 20, 0, "one-time"), MakeRecord(3, 3, 0, "weekly", "W "),
               MakeRecord(7, 4, 0, "annual", "A "), MakeRecord(1, 1, 0, "stale day number", "  ", 0, 3)},
              false);
  // Slots 1 and 3 hold their right day numbers already.
  world.data.Write(1, DatedRecord(3, 20, 0, "one-time"));
  world.data.Write(3, DatedRecord(7, 4, 0, "annual", "A "));
  EXPECT_EQ(world.Roll(), 2);  // the weekly one and the stale day number
  EXPECT_EQ(world.Slot(2).Day, 10);
  EXPECT_EQ(world.Slot(4).DayNo, 1);
  // A second load finds nothing to move.
  EXPECT_EQ(world.Roll(), 0);
}

}  // namespace
}  // namespace tolvek
