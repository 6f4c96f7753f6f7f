// The board's logic without a window: which occurrences are collected, the
// order and texts of the rows, the sound decision, and that the sorted
// ordering agrees with picking turn by turn.
#include "board/due_board.h"
#include "board/due_board_reference.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/data_file_world.h"

namespace tolvek {
namespace {

using Cells = std::array<std::string, 5>;  // board cells 1..5

constexpr DateTime Day(int year, int month, int day) { return DateTime{year, month, day, 9, 0, 0}; }

struct Board {
  std::vector<Cells> rows;  // board rows 1.. as written
  BoardRows table;
  DueTable due;
  int turns = 0;
};

Board BuildBoard(DataFileWorld& world) {
  Board b;
  b.table = EmptyBoardRows();
  b.due = CollectDue(world.data.ReadAll(), world.dates, world.clock.Now().year);
  const OrderResult result = OrderDue(b.due, world.dates.today_no, world.clock.Now().year, b.table);
  b.turns = result.turns;
  for (int r = 1; r <= result.rows; ++r) {
    const BoardRow& row = b.table[static_cast<std::size_t>(r)];
    b.rows.push_back({row[1], row[2], row[3], row[4], row[5]});
  }
  return b;
}

const Cells kNoEventsRow = {"  ", "", "", "No Events Scheduled.", ""};

TEST(DueBoardTest, NothingDueGivesTheNoEventsRowAndNoSound) {
  struct Case {
    const char* what;
    std::vector<ReminderRecord> records;
  } cases[] = {
      {"empty file", {}},
      {"all further away than their warnings",
       {MakeRecord(3, 20, 7, "Car service"), MakeRecord(1, 5, 10, "Old event"), MakeRecord(3, 13, 3, "x")}},
      {"never-written slots", {ReminderRecord{}, ReminderRecord{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFileWorld world(Day(2026, 3, 10));
    world.Store(c.records);
    const Board first = BuildBoard(world);
    EXPECT_EQ(first.rows, std::vector<Cells>{kNoEventsRow});
    EXPECT_EQ(first.turns, 1);
    EXPECT_FALSE(FirstRowIsToday(first.table));
    // Whatever was collected before, the same file and date give the same board.
    EXPECT_EQ(BuildBoard(world).rows, first.rows);
  }
}

TEST(DueBoardTest, WarningDaysDecideHowFarAheadAnEventShows) {
  // Today 10 March 2026 (day 69); the event is d days ahead.
  struct Case {
    int warn, days_ahead;
    bool shown;
  } cases[] = {
      {0, 0, true},  {0, 1, true},  {0, 2, false}, {1, 2, false}, {2, 2, false}, {3, 2, true},
      {3, 3, false}, {7, 6, true},  {7, 7, false}, {-5, 0, true}, {-5, 1, true}, {-5, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("warn " + std::to_string(c.warn) + ", " + std::to_string(c.days_ahead) + " days");
    DataFileWorld world(Day(2026, 3, 10));
    world.Store({MakeRecord(3, 10 + c.days_ahead, c.warn, "Event")});
    const Board b = BuildBoard(world);
    ASSERT_EQ(b.rows.size(), 1u);
    EXPECT_EQ(b.rows[0][3] == "Event", c.shown);
  }
}

TEST(DueBoardTest, RowTexts) {
  // Today 10 March 2026: cell texts for the kinds of rows, in board order.
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({
      MakeRecord(3, 10, 0, "  Dentist  ", "  ", 2026 - 75),  // today, anniversary
      MakeRecord(3, 11, 0, "Call plumber", "  ", 2028),      // tomorrow, base year ahead
      MakeRecord(14, 5, 10, "Month fourteen", "  ", 0, 76),  // no abbreviation
      MakeRecord(0, 5, 10, "Month zero", "  ", 0, 75),       // keeps the previous one
      MakeRecord(4, -3, 20, "Weekly", "W "),                 // day 87, 28 March
  });
  const Board b = BuildBoard(world);
  const std::vector<Cells> expected_rows = {
      {" Today", "Mar. ", "10", "Dentist", "75 Years"},
      {" Tomorrow", "Mar. ", "11", "Call plumber", "-2 Years"},
      {" In 6 Days   ", "Mar. ", "05", "Month zero", ""},
      {" In 7 Days   ", ". ", "05", "Month fourteen", ""},
      {" In 18 Days   ", "Apr. ", "-03", "Weekly", ""},
  };
  EXPECT_EQ(b.rows, expected_rows);
  EXPECT_EQ(b.turns, 6);  // one more turn finds nothing left and stops
  EXPECT_TRUE(FirstRowIsToday(b.table));
  // Every entry was taken.
  ASSERT_EQ(b.due.size(), 5u);
  for (const DueEntry& e : b.due) EXPECT_TRUE(e.taken);
}

TEST(DueBoardTest, MonthZeroOnTheFirstRowHasNoAbbreviation) {
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({MakeRecord(0, 5, 0, "Month zero", "  ", 0, 69)});
  EXPECT_EQ(BuildBoard(world).rows, (std::vector<Cells>{{" Today", ". ", "05", "Month zero", ""}}));
}

TEST(DueBoardTest, EqualDayNumbersListTheLaterEntryFirst) {
  // Today 30 December 2026 (day 364). Slot 2 (1 January, next year's day
  // 366) and slot 1 (stored day 366, this year's) have the same number:
  // next year's occurrence stands later in DueList and comes first.
  DataFileWorld world(Day(2026, 12, 30));
  world.Store({MakeRecord(12, 30, 3, "This year", "  ", 0, 366), MakeRecord(1, 1, 3, "New Year", "  ", 0, 1),
               MakeRecord(12, 31, 0, "Same day A", "  ", 0, 365),
               MakeRecord(12, 31, 0, "Same day B", "  ", 0, 365)},
              false);
  const Board b = BuildBoard(world);
  ASSERT_EQ(b.rows.size(), 4u);
  EXPECT_EQ(b.rows[0][3], "Same day B");
  EXPECT_EQ(b.rows[1][3], "Same day A");
  EXPECT_EQ(b.rows[2][3], "New Year");
  EXPECT_EQ(b.rows[3][3], "This year");
  EXPECT_EQ(b.rows[3][0], " In 2 Days   ");
}

TEST(DueBoardTest, TurnOfTheYear) {
  struct Case {
    const char* what;
    DateTime today;
    ReminderRecord record;
    std::vector<Cells> rows;
  } cases[] = {
      {"31 Dec, common year: 1 January is tomorrow", Day(2026, 12, 31), MakeRecord(1, 1, 0, "New Year"),
       {{" Tomorrow", "Jan. ", "01", "New Year", ""}}},
      {"31 Dec, leap year: 1 January is tomorrow", Day(2024, 12, 31), MakeRecord(1, 1, 0, "New Year"),
       {{" Tomorrow", "Jan. ", "01", "New Year", ""}}},
      {"31 Dec, leap year: 2 January in 2 days", Day(2024, 12, 31), MakeRecord(1, 2, 3, "Second"),
       {{" In 2 Days   ", "Jan. ", "02", "Second", ""}}},
      {"30 Dec, leap year: 1 January is not tomorrow", Day(2024, 12, 30), MakeRecord(1, 1, 0, "New Year"),
       {kNoEventsRow}},
      {"a warning above 365 lists both years", Day(2026, 3, 10), MakeRecord(3, 12, 400, "Twice"),
       {{" In 2 Days   ", "Mar. ", "12", "Twice", ""}, {" In 367 Days   ", "Mar. ", "12", "Twice", ""}}},
      // 12 March 2025 is 367 days after 10 March 2024: the leap day is behind.
      {"both years from a leap year's March", Day(2024, 3, 10), MakeRecord(3, 12, 400, "Twice"),
       {{" In 2 Days   ", "Mar. ", "12", "Twice", ""}, {" In 367 Days   ", "Mar. ", "12", "Twice", ""}}},
      // 1 March 2028 comes after 29 February.
      {"31 Dec before a leap year: 1 March", Day(2027, 12, 31), MakeRecord(3, 1, 70, "Spring"),
       {{" In 61 Days   ", "Mar. ", "01", "Spring", ""}}},
      {"31 Dec before a leap year: 28 February", Day(2027, 12, 31), MakeRecord(2, 28, 70, "Late"),
       {{" In 59 Days   ", "Feb. ", "28", "Late", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFileWorld world(c.today);
    world.Store({c.record});
    EXPECT_EQ(BuildBoard(world).rows, c.rows);
  }
}

TEST(DueBoardTest, NextYearsOccurrencesCountNextYearsAge) {
  // Married on 2 January 1990; 31 December 2026, then 31 December 2028.
  struct Case {
    const char* what;
    DateTime today;
    ReminderRecord record;
    std::vector<Cells> rows;
  } cases[] = {
      {"next year's occurrence", Day(2026, 12, 31), MakeRecord(1, 2, 5, "Wedding day", "A ", 1990),
       {{" In 2 Days   ", "Jan. ", "02", "Wedding day", "37 Years"}}},
      {"next year's in a leap year", Day(2028, 12, 31), MakeRecord(1, 2, 5, "Wedding day", "A ", 1990),
       {{" In 2 Days   ", "Jan. ", "02", "Wedding day", "39 Years"}}},
      {"this year's occurrence", Day(2026, 12, 31), MakeRecord(12, 31, 0, "Wedding day", "A ", 1990),
       {{" Today", "Dec. ", "31", "Wedding day", "36 Years"}}},
      {"both years", Day(2026, 3, 10), MakeRecord(3, 12, 400, "Born", "A ", 2000),
       {{" In 2 Days   ", "Mar. ", "12", "Born", "26 Years"}, {" In 367 Days   ", "Mar. ", "12", "Born", "27 Years"}}},
      {"a year after the current one", Day(2026, 12, 31), MakeRecord(1, 1, 0, "Planned", "A ", 2027),
       {{" Tomorrow", "Jan. ", "01", "Planned", "0 Years"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFileWorld world(c.today);
    world.Store({c.record});
    EXPECT_EQ(BuildBoard(world).rows, c.rows);
  }
}

TEST(DueBoardTest, SoundOnlyForARealEventToday) {
  struct Case {
    const char* what;
    std::vector<ReminderRecord> records;
    bool sound;
  } cases[] = {
      {"today then tomorrow", {MakeRecord(3, 11, 0, "B"), MakeRecord(3, 10, 0, "A")}, true},
      {"first row tomorrow", {MakeRecord(3, 11, 0, "B")}, false},
      {"an event called No Events Scheduled. today", {MakeRecord(3, 10, 0, "No Events Scheduled.")}, false},
      {"nothing due", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFileWorld world(Day(2026, 3, 10));
    world.Store(c.records);
    EXPECT_EQ(FirstRowIsToday(BuildBoard(world).table), c.sound);
  }
}

TEST(DueBoardTest, MoreThan498DueOccurrencesAreAllListed) {
  DataFileWorld world(Day(2026, 3, 10));
  std::vector<ReminderRecord> records;
  for (int i = 0; i < 700; ++i)
    records.push_back(MakeRecord(3, 10 + i % 5, 7, "Event " + std::to_string(i)));
  world.Store(records);
  const Board b = BuildBoard(world);
  ASSERT_EQ(b.rows.size(), 700u);
  EXPECT_EQ(b.due.size(), 700u);
  EXPECT_GE(b.table.size(), 701u);
  EXPECT_EQ(b.rows.front(), (Cells{" Today", "Mar. ", "10", "Event 695", ""}));
  EXPECT_EQ(b.rows.back(), (Cells{" In 4 Days   ", "Mar. ", "14", "Event 4", ""}));
}

TEST(DueBoardTest, DayNumbersNearThe16BitLimitsNeitherWrapNorCrash) {
  // 30000 - (-30000) does not fit 16 bits: wrapped, it would look due.
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({MakeRecord(1, 30000, -30000, "Far"), MakeRecord(1, -32768, 32767, "Past")});
  EXPECT_EQ(BuildBoard(world).rows, std::vector<Cells>{kNoEventsRow});

  // 31 December of a leap year: next year's occurrence of day 32500 is 32866,
  // beyond 16 bits. It is collected, never picked; with nothing else due the
  // first turn falls back on DueList row 1.
  DataFileWorld late(Day(2024, 12, 31));
  late.Store({MakeRecord(1, 32500, 32600, "Huge")});
  const DueTable due = CollectDue(late.data.ReadAll(), late.dates, 2024);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].day_no, 32500);
  EXPECT_EQ(due[1].day_no, 32866);
}

// A random due table with entries that CollectDue never makes: day numbers
// 0, negative, above 998 and exactly 999, and entries taken already.
DueTable RandomDueTable(std::mt19937& rng) {
  DueTable due(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 40)(rng)));
  const int odd_values[] = {0, -1, -400, 999, 1000, 32865, 998, 1};
  for (std::size_t j = 0; j < due.size(); ++j) {
    DueEntry& e = due[j];
    const int roll = static_cast<int>(rng() % 10);
    if (roll == 0) e.day_no = odd_values[rng() % std::size(odd_values)];
    else if (roll == 1) e.taken = true;
    else e.day_no = std::uniform_int_distribution<int>(60, 75)(rng);  // many ties
    e.record = MakeRecord(std::uniform_int_distribution<int>(-2, 14)(rng),
                          std::uniform_int_distribution<int>(-9, 31)(rng), 0,
                          "Event " + std::to_string(j + 1), "  ", rng() % 3 ? 0 : 1950);
  }
  return due;
}

TEST(DueBoardTest, SortedOrderingAgreesWithPickingTurnByTurn) {
  std::mt19937 rng(20260310);
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const DueTable start = RandomDueTable(rng);

    DueTable by_turns_due = start;
    BoardRows by_turns = EmptyBoardRows();
    const OrderResult a = reference::OrderDueByTurns(by_turns_due, 69, 2026, by_turns);

    DueTable sorted_due = start;
    BoardRows sorted = EmptyBoardRows();
    const OrderResult b = OrderDue(sorted_due, 69, 2026, sorted);

    ASSERT_EQ(a.rows, b.rows);
    ASSERT_EQ(a.turns, b.turns);
    ASSERT_EQ(by_turns, sorted);
    for (std::size_t j = 0; j < start.size(); ++j) ASSERT_EQ(by_turns_due[j].taken, sorted_due[j].taken);
    ASSERT_GE(b.turns, 1);
  }
}

TEST(DueBoardTest, OddFirstRowsWhenNothingCanBePicked) {
  // Nothing between 1 and 998: the single turn shows the first entry as it
  // is. Day number 999 is a day number like any other, not a mark.
  struct Case {
    int day_no;
    bool taken;
    std::vector<Cells> rows;
  } cases[] = {
      {70, true, {}},                                                   // taken already: stop
      {999, false, {{" In 930 Days   ", "Mar. ", "05", "Odd", ""}}},    // shown, never picked
      {1000, false, {{" In 931 Days   ", "Mar. ", "05", "Odd", ""}}},
      {-4, false, {kNoEventsRow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day_no);
    DueTable due = {{c.day_no, MakeRecord(3, 5, 0, "Odd"), c.taken}};
    BoardRows table = EmptyBoardRows();
    const OrderResult r = OrderDue(due, 69, 2026, table);
    std::vector<Cells> rows;
    for (int i = 1; i <= r.rows; ++i) rows.push_back({table[i][1], table[i][2], table[i][3], table[i][4], table[i][5]});
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace
}  // namespace tolvek
