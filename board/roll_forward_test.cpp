// The roll-forward: every reminder reaches its next occurrence in one load,
// as loads repeated on the same day would leave it; the monthly and weekly
// rules, the daily rule, codes that are not moved, and the turn of the year.
#include "board/roll_forward.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "board/board_load.h"
#include "board/roll_forward_reference.h"
#include "tests/support/data_file_world.h"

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
  After after;  // the record after one load
  int stored_day_no = 0;
};

// The roll-forward as the load runs it, for the world's today: the records
// moved.
std::int32_t Roll(DataFileWorld& world) {
  const LoadedFile loaded = LoadDataFile(world.data, world.dates, world.clock.Now(), world.temp.path());
  EXPECT_FALSE(loaded.store_error);
  return loaded.moved;
}

constexpr DateTime Day(int year, int month, int day) { return DateTime{year, month, day, 9, 0, 0}; }

// 10 March 2026 is day 69 of a common year; 2024 and 2028 are leap years.
const std::vector<Case> kCases = {
    // Behind by one step or many: one load reaches the next occurrence.
    {"weekly 3 March, due today", Day(2026, 3, 10), "W ", 3, 3, {3, 10, 69}},
    {"monthly 5 March", Day(2026, 3, 10), "M ", 3, 5, {4, 5, 95}},
    {"weekly 28 February, two weeks", Day(2026, 3, 10), "W ", 2, 28, {3, 14, 73}},
    {"weekly 3 January, ten weeks", Day(2026, 3, 10), "W ", 1, 3, {3, 14, 73}},
    {"monthly 31 January, two months", Day(2026, 3, 10), "M ", 1, 31, {3, 31, 90}},
    {"weekly 28 February in a leap year", Day(2024, 3, 10), "W ", 2, 28, {3, 13, 73}},
    {"weekly team meeting, two weeks behind", Day(2027, 1, 20), "W ", 1, 6, {1, 20, 20}},
    {"monthly bill, three months behind", Day(2026, 6, 15), "M ", 3, 15, {6, 15, 166}},
    {"weekly 1 November in December", Day(2026, 12, 20), "W ", 11, 1, {12, 20, 354}},
    {"weekly 1 December, stays in December", Day(2026, 12, 28), "W ", 12, 1, {12, 29, 363}},
    // Around the turn of the year.
    {"10 Dec, monthly 5 Dec", Day(2026, 12, 10), "M ", 12, 5, {1, 5, 5}},
    {"10 Dec, monthly 20 Jan is next year's", Day(2026, 12, 10), "M ", 1, 20, {1, 20, 20}},
    {"3 Jan, monthly 5 Dec", Day(2026, 1, 3), "M ", 12, 5, {1, 5, 5}},
    {"3 Jan, monthly 2 Dec", Day(2026, 1, 3), "M ", 12, 2, {2, 2, 33}},
    {"28 Dec, weekly 27 Dec", Day(2026, 12, 28), "W ", 12, 27, {1, 3, 3}},
    {"30 Dec, weekly 22 Dec: a week, then into January", Day(2026, 12, 30), "W ", 12, 22, {1, 5, 5}},
    {"10 Dec, weekly 2 Jan is next year's", Day(2026, 12, 10), "W ", 1, 2, {1, 2, 2}},
    {"30 Apr, weekly 25 Dec: 2 January, then week by week", Day(2026, 4, 30), "W ", 12, 25, {5, 1, 121}},
    {"27 Feb, weekly 25 Dec: 4 January, then week by week", Day(2026, 2, 27), "W ", 12, 25, {3, 1, 60}},
    // A weekly December reminder met in January is last December's.
    {"5 Jan, weekly 1 Dec", Day(2027, 1, 5), "W ", 12, 1, {1, 5, 5}},
    {"2 Jan, weekly 27 Dec", Day(2026, 1, 2), "W ", 12, 27, {1, 3, 3}},
    {"10 Jan, weekly 24 Dec", Day(2026, 1, 10), "W ", 12, 24, {1, 14, 14}},
    {"10 Jan, weekly 25 Dec", Day(2026, 1, 10), "W ", 12, 25, {1, 15, 15}},
    {"25 Jan, weekly 20 Dec", Day(2026, 1, 25), "W ", 12, 20, {1, 31, 31}},
    {"1 Jan, weekly 31 Dec", Day(2026, 1, 1), "W ", 12, 31, {1, 7, 7}},
    {"31 Jan, weekly 29 Dec: into February", Day(2026, 1, 31), "W ", 12, 29, {2, 2, 33}},
    {"5 Jan, weekly December day -3 (27 November)", Day(2026, 1, 5), "W ", 12, -3, {1, 8, 8}},
    {"10 Jan, weekly December day 40 follows the weekly rows", Day(2026, 1, 10), "W ", 12, 40, {1, 16, 16}},
    {"10 Jan, monthly 20 Dec", Day(2026, 1, 10), "M ", 12, 20, {1, 20, 20}},
    // The daily rule and the codes that are not moved.
    {"daily goes straight to today", Day(2026, 3, 10), "D ", 1, 1, {3, 10, 69}},
    {"daily from a later month", Day(2026, 3, 10), "D ", 11, 30, {3, 10, 69}},
    {"lower-case m is not monthly", Day(2026, 3, 10), "m ", 1, 5, {1, 5, 5}},
    {"blank then M is not monthly", Day(2026, 3, 10), " M", 1, 5, {1, 5, 5}},
    {"MM is not monthly", Day(2026, 3, 10), "MM", 1, 5, {1, 5, 5}},
    {"annual 1 March in a leap year", Day(2024, 6, 1), "A ", 3, 1, {3, 1, 61}},
    {"annual 1 March in a common year", Day(2026, 6, 1), "A ", 3, 1, {3, 1, 60}},
    {"one-time reminder", Day(2026, 3, 10), "  ", 12, 31, {12, 31, 365}},
    {"monthly 31st into April: the day number of 1 May", Day(2026, 4, 10), "M ", 3, 31, {4, 31, 121}},
    {"weekly in a later month stays", Day(2026, 3, 10), "W ", 6, 1, {6, 1, 152}},
    // Months outside the table.
    {"weekly month 13: month 1, then week by week", Day(2026, 3, 10), "W ", 13, 5, {3, 16, 75}},
    {"weekly month 14 stays, day_no kept", Day(2026, 3, 10), "W ", 14, 5, {14, 5, 77}, 77},
    {"weekly month -1 keeps month and day, day_no kept", Day(2026, 3, 10), "W ", -1, 5, {-1, 5, 123}, 123},
    {"weekly month -32768 keeps month and day", Day(2026, 3, 10), "W ", -32768, -32768,
     {-32768, -32768, 7}, 7},
    {"monthly month -5 climbs to April", Day(2026, 3, 10), "M ", -5, 5, {4, 5, 95}, 9},
    // Days and day numbers that would not fit 16 bits.
    {"weekly day -32768 would fall below the range", Day(2026, 3, 10), "W ", 1, -32768,
     {1, -32768, -32768}},
    {"one-time day 32767 in March: day_no kept", Day(2026, 3, 10), "  ", 3, 32767, {3, 32767, 42}, 42},
    {"monthly day 32500: day_no of the last month that fits", Day(2026, 12, 10), "M ", 1, 32500,
     {1, 32500, 32500}, 0},
    {"monthly day 32500 climbing past the range keeps the last day_no that fit", Day(2026, 11, 10), "M ",
     8, 32500, {11, 32500, 32743}, 0},
    // Still moving after the most steps a load takes: left where the last one put it.
    {"weekly day -30000 in today's month", Day(2026, 3, 10), "W ", 3, -30000, {3, -29580, -29521}},
};

TEST(RollForwardTest, OneLoadBringsEveryReminderToItsNextOccurrence) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    DataFileWorld world(c.today);
    const ReminderRecord stored = MakeRecord(c.month, c.day, 4, "Event", c.repeat, 1990, c.stored_day_no);
    world.Store({stored}, false);
    Roll(world);
    const ReminderRecord r = world.Slot(1);
    EXPECT_EQ(r.month, c.after.month);
    EXPECT_EQ(r.day, c.after.day);
    EXPECT_EQ(r.day_no, c.after.day_no);
    // The rest of the record passes through.
    EXPECT_EQ(r.warn, 4);
    EXPECT_EQ(FieldText(r.event), "Event" + std::string(25, ' '));
    EXPECT_EQ(FieldText(r.repeat), c.repeat);
    EXPECT_EQ(r.ann, 1990);
    // Exactly where loads moving a step at a time would finally leave it.
    EXPECT_EQ(r, reference::RollByLoads(stored, world.dates, c.today));
    EXPECT_EQ(world.Count(), 1);
  }
}

TEST(RollForwardTest, ShowsEachRecordAsItsSlotHoldsItAfterTheRoll) {
  // The load collects its board from what the roll shows it instead of
  // reading the file again: that must be the stored bytes, moved or not.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    DataFileWorld world(c.today);
    world.Store({MakeRecord(3, 20, 0, "one-time"),
                 MakeRecord(c.month, c.day, 4, "Event", c.repeat, 1990, c.stored_day_no)},
                false);
    std::vector<ReminderRecord> seen;
    RecordSet records = world.data.ReadAll();
    RollForward(records, world.dates, world.clock.Now(),
                [&seen](const ReminderRecord& r) { seen.push_back(r); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], records.At(1));
    EXPECT_EQ(seen[1], records.At(2));
    Roll(world);
    EXPECT_EQ(seen[0], world.Slot(1));
    EXPECT_EQ(seen[1], world.Slot(2));
  }
}

TEST(RollForwardTest, AFurtherLoadOnTheSameDayChangesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ReminderRecord r = MakeRecord(c.month, c.day, 4, "Event", c.repeat, 1990, c.stored_day_no);
    const DateContext dates = reference::DatesFor(c.today);
    const bool settled = RollToNextOccurrence(r, dates, c.today);
    const ReminderRecord once = r;
    EXPECT_EQ(RollToNextOccurrence(r, dates, c.today), settled);
    // Only a record still moving after the most steps moves on.
    EXPECT_EQ(r == once, settled);
  }
}

TEST(RollForwardTest, RandomRecordsEndWhereRepeatedLoadsLeaveThem) {
  std::mt19937 rng(20260310);
  const char* codes[] = {"M ", "W ", "D ", "A ", "  ", "m ", "WW"};
  const int odd[] = {-32768, -30000, -400, 400, 32000, 32767};
  for (int round = 0; round < 20000; ++round) {
    const int year = std::uniform_int_distribution<int>(2023, 2029)(rng);
    const int month = std::uniform_int_distribution<int>(1, 12)(rng);
    const DateContext first = reference::DatesFor(Day(year, month, 1));
    const DateTime on = Day(year, month, std::uniform_int_distribution<int>(1, first.days_in_month[month])(rng));
    const DateContext dates = reference::DatesFor(on);
    const int m = rng() % 8 ? std::uniform_int_distribution<int>(-2, 15)(rng) : odd[rng() % 6];
    const int d = rng() % 8 ? std::uniform_int_distribution<int>(-40, 40)(rng) : odd[rng() % 6];
    const ReminderRecord stored =
        MakeRecord(m, d, 0, "x", codes[rng() % std::size(codes)], 0, static_cast<int>(rng() % 400));
    ReminderRecord r = stored;
    RollToNextOccurrence(r, dates, on);
    ASSERT_EQ(r, reference::RollByLoads(stored, dates, on))
        << year << "-" << month << "-" << on.day << " record " << m << "/" << d << " "
        << FieldText(stored.repeat);
  }
}

TEST(RollForwardTest, EveryRealDateSettlesWithinTheStepsOfOneLoad) {
  // Weekly and monthly reminders on every day of the year, met on every day
  // of a leap year and of a common one. Those behind today (earlier this
  // year, or last December met in January; a January one met in December is
  // next year's) land on their first day on or after today: a weekly one
  // within the week, a monthly one on its day of this month or the next.
  for (int year : {2024, 2026}) {
    for (int tm = 1; tm <= 12; ++tm) {
      const DateContext first = reference::DatesFor(Day(year, tm, 1));
      for (int td = 1; td <= first.days_in_month[tm]; ++td) {
        const DateTime today = Day(year, tm, td);
        const DateContext dates = reference::DatesFor(today);
        const int today_no = dates.today_no;
        for (int m = 1; m <= 12; ++m) {
          for (int d = 1; d <= first.days_in_month[m]; ++d) {
            const bool behind =
                ((m < tm || (m == tm && d < td)) && !(tm == 12 && m == 1)) || (tm == 1 && m == 12);
            const std::string where = std::to_string(year) + "-" + std::to_string(tm) + "-" +
                                      std::to_string(td) + ", " + std::to_string(m) + "/" + std::to_string(d);
            ReminderRecord weekly = MakeRecord(m, d, 0, "", "W ");
            ASSERT_TRUE(RollToNextOccurrence(weekly, dates, today)) << where;
            ReminderRecord monthly = MakeRecord(m, d, 0, "", "M ");
            ASSERT_TRUE(RollToNextOccurrence(monthly, dates, today)) << where;
            if (!behind) continue;
            // In December, January is next year's.
            const int day_no = weekly.day_no + (tm == 12 && weekly.month == 1 ? 365 + dates.leap_flag : 0);
            EXPECT_GE(day_no, today_no) << where;
            EXPECT_LT(day_no, today_no + 7) << where;
            EXPECT_EQ(monthly.month, d >= td ? tm : tm % 12 + 1) << where;
            EXPECT_EQ(monthly.day, d) << where;
          }
        }
      }
    }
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
  EXPECT_EQ(Roll(world), 3);
  EXPECT_EQ(FieldText(world.Slot(1).event).substr(0, 5), "first");
  EXPECT_EQ(FieldText(world.Slot(2).event).substr(0, 6), "second");
  EXPECT_EQ(world.Slot(2).day_no, 69);
  EXPECT_EQ(world.Slot(3).day_no, 185);
  EXPECT_EQ(std::filesystem::file_size(world.path()), 3u * 42 + 16);
  std::FILE* f = std::fopen(world.path().c_str(), "rb");
  std::fseek(f, 3 * 42, SEEK_SET);
  char tail[17] = {};
  ASSERT_EQ(std::fread(tail, 1, 16, f), 16u);
  std::fclose(f);
  EXPECT_STREQ(tail, "0123456789abcdef");
}

TEST(RollForwardTest, EmptyFileIsNeitherReadNorWritten) {
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({});
  world.env.CountOnly(unsigned(FileOp::Read) | kEveryWritingOp);
  EXPECT_EQ(Roll(world), 0);
  EXPECT_EQ(world.env.count(), 0);
  EXPECT_EQ(std::filesystem::file_size(world.path()), 0u);
}

TEST(RollForwardTest, NeverEmptiedSlotsAreWrittenBackAsRecords) {
  // A slot that was never written reads as the empty record (month 0, day 0)
  // and is written back: month 0 has no day number, so day_no stays 0.
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({});
  world.data.Write(2, MakeRecord(3, 10, 0, "x", "D "));
  Roll(world);
  EXPECT_EQ(world.Slot(1), ReminderRecord{});
  EXPECT_EQ(world.Slot(2).day_no, 69);
}

TEST(RollForwardTest, WritesBackOnlyTheRecordsItChanged) {
  DataFileWorld world(Day(2026, 3, 10));
  world.Store({MakeRecord(3, 20, 0, "one-time"), MakeRecord(3, 3, 0, "weekly", "W "),
               MakeRecord(7, 4, 0, "annual", "A "), MakeRecord(1, 1, 0, "stale day number", "  ", 0, 3)},
              false);
  // Slots 1 and 3 hold their right day numbers already.
  world.data.Write(1, DatedRecord(3, 20, 0, "one-time"));
  world.data.Write(3, DatedRecord(7, 4, 0, "annual", "A "));
  EXPECT_EQ(Roll(world), 2);  // the weekly one and the stale day number
  EXPECT_EQ(world.Slot(2).day, 10);
  EXPECT_EQ(world.Slot(4).day_no, 1);
  // A second load finds nothing to move.
  EXPECT_EQ(Roll(world), 0);
}

}  // namespace
}  // namespace tolvek
