// The reminders as calendar events: the date of each next occurrence, the
// recurrence by repeat code, the alarm by warning, the texts and the UIDs.
#include <gtest/gtest.h>

#include <set>

#include "export/calendar_events.h"
#include "tests/support/records.h"
#include "tests/support/test_time.h"

using namespace tolvek;

namespace {

constexpr DateTime Day(int year, int month, int day) { return DateTime{year, month, day, 9, 0, 0}; }

// The table below fills this by position, so the order of the fields counts. A year_day of 0 means
// the event repeats on its month and day.
struct Expected {
  int year, month, day;
  Recurrence recurrence;
  int year_day;
  int alarm_days;
};

// ASSERT cannot be used in a function that returns a value, so when the plan does not hold exactly
// one event this returns a default one. Its year 0 then fails the date comparison, and nothing is
// read past the end of the vector.
CalendarEvent Only(const ReminderRecord& r, const DateTime& today) {
  const CalendarPlan plan = PlanCalendar({r}, today);
  EXPECT_TRUE(plan.left_out.empty());
  return plan.events.size() == 1 ? plan.events[0] : CalendarEvent{};
}

}  // namespace

TEST(CalendarEventsTest, NextOccurrenceRecurrenceAndAlarm) {
  // Today 10 March 2026 (a Tuesday) unless a case says otherwise; records as
  // stored, before any move.
  struct Case {
    const char* what;
    DateTime today;
    ReminderRecord record;
    Expected expected;
  };
  // Alarms, traced: warning 7 gives 6, -4 gives 1, 400 gives 399 as yearly has no cap, weekly 10
  // gives 9 cut to 6, monthly 40 gives 39 cut to 27. 29 February is day 31 + 29 = 60, past 59, so
  // year_day is 60. 31 April is day 90 + 31 = 121 of 2026, which is 1 May; its month is neither
  // January nor February, so year_day stays 0.
  const Case cases[] = {
      {"one-time, later this year, warning 7: listed from 6 days ahead",
       kTestNow, DatedRecord(3, 20, 7, "Car service"), {2026, 3, 20, Recurrence::Yearly, 0, 6}},
      {"annual, gone this year: next year's", kTestNow, DatedRecord(1, 5, 10, "Old event", "A "),
       {2027, 1, 5, Recurrence::Yearly, 0, 9}},
      {"today, warning 0: the board lists it the day before too", kTestNow, DatedRecord(3, 10, 0, "Dentist"),
       {2026, 3, 10, Recurrence::Yearly, 0, 1}},
      {"warning 2 as warning 0", kTestNow, DatedRecord(3, 12, 2, "x"), {2026, 3, 12, Recurrence::Yearly, 0, 1}},
      {"warning 3: two days ahead", kTestNow, DatedRecord(3, 12, 3, "x"), {2026, 3, 12, Recurrence::Yearly, 0, 2}},
      {"negative warning", kTestNow, DatedRecord(3, 12, -4, "x"), {2026, 3, 12, Recurrence::Yearly, 0, 1}},
      {"warning above a year: listed that far ahead", kTestNow, DatedRecord(3, 12, 400, "x"),
       {2026, 3, 12, Recurrence::Yearly, 0, 399}},
      {"weekly 3 March moves on to today", kTestNow, DatedRecord(3, 3, 5, "Gym", "W "),
       {2026, 3, 10, Recurrence::Weekly, 0, 4}},
      {"weekly, warning 10: at most six days ahead", kTestNow, DatedRecord(3, 12, 10, "Gym", "W "),
       {2026, 3, 12, Recurrence::Weekly, 0, 6}},
      {"monthly 5 March: 5 April", kTestNow, DatedRecord(3, 5, 3, "Rent", "M "),
       {2026, 4, 5, Recurrence::Monthly, 0, 2}},
      {"monthly, warning 40: at most 27 days ahead", kTestNow, DatedRecord(3, 25, 40, "Rent", "M "),
       {2026, 3, 25, Recurrence::Monthly, 0, 27}},
      {"daily, long behind: today, alarm on the day", kTestNow, DatedRecord(1, 2, 7, "Pills", "D "),
       {2026, 3, 10, Recurrence::Daily, 0, 0}},
      {"lower-case code is no code: yearly", kTestNow, DatedRecord(3, 5, 0, "x", "m "),
       {2027, 3, 5, Recurrence::Yearly, 0, 1}},
      {"29 February from a common year: 1 March, day 60 of every year", kTestNow,
       DatedRecord(2, 29, 0, "Leap birthday", "A "), {2027, 3, 1, Recurrence::Yearly, 60, 1}},
      {"29 February in a leap year", Day(2028, 2, 1), DatedRecord(2, 29, 0, "Leap birthday", "A "),
       {2028, 2, 29, Recurrence::Yearly, 60, 1}},
      {"31 April stands for 1 May", kTestNow, DatedRecord(4, 31, 0, "x"), {2026, 5, 1, Recurrence::Yearly, 0, 1}},
      {"30 December: next year's 2 January", Day(2026, 12, 30), DatedRecord(1, 2, 5, "Wedding day", "A ", 1990),
       {2027, 1, 2, Recurrence::Yearly, 0, 4}},
      {"31 December of a common year, 1 March next leap year", Day(2027, 12, 31), DatedRecord(3, 1, 0, "x"),
       {2028, 3, 1, Recurrence::Yearly, 0, 1}},
      {"weekly December reminder met in January", Day(2027, 1, 5), DatedRecord(12, 1, 0, "Choir", "W "),
       {2027, 1, 5, Recurrence::Weekly, 0, 1}},
  };
  for (const Case& c : cases) {
    // The expectations do not stop the loop, so this trace is what tells which row failed.
    SCOPED_TRACE(c.what);
    const CalendarEvent e = Only(c.record, c.today);
    EXPECT_EQ((std::array{e.year, e.month, e.day}), (std::array{c.expected.year, c.expected.month, c.expected.day}));
    EXPECT_EQ(e.recurrence, c.expected.recurrence);
    EXPECT_EQ(e.year_day, c.expected.year_day);
    EXPECT_EQ(e.alarm_days, c.expected.alarm_days);
  }
}

// The input bytes are Windows-1252. 80 is the euro sign there but a control character in Latin-1,
// so the test tells the two apart. Without an anniversary year the description must be empty, not
// "since 0".
TEST(CalendarEventsTest, TextsInUtf8AndTheAnniversaryYear) {
  const CalendarEvent e = Only(DatedRecord(3, 15, 7, "M\xE9lanie's birthday \x80", "A ", 1951), kTestNow);
  EXPECT_EQ(e.summary, "M\xC3\xA9lanie's birthday \xE2\x82\xAC");
  EXPECT_EQ(e.description, "since 1951");
  EXPECT_EQ(Only(DatedRecord(3, 15, 7, "Dentist"), kTestNow).description, "");
}

// The records separate the parts of the key: the two Gym rows differ only in weekday (Tuesday and
// Thursday), the equal Birthday rows only by the "-2" the second one gets, and the last row by its
// day.
TEST(CalendarEventsTest, UidsStayWhenRemindersMoveOnAndDifferBetweenRecords) {
  const std::vector<ReminderRecord> records = {
      DatedRecord(3, 3, 0, "Gym", "W "),   DatedRecord(3, 5, 0, "Gym", "W "),
      DatedRecord(3, 5, 0, "Rent", "M "),  DatedRecord(1, 1, 0, "Pills", "D "),
      DatedRecord(3, 15, 7, "Birthday", "A ", 1951), DatedRecord(3, 15, 7, "Birthday", "A ", 1951),
      DatedRecord(3, 16, 7, "Birthday", "A ", 1951)};
  const CalendarPlan week1 = PlanCalendar(records, kTestNow);
  ASSERT_EQ(week1.events.size(), records.size());
  std::set<std::string> uids;
  for (const CalendarEvent& e : week1.events) uids.insert(e.uid);
  EXPECT_EQ(uids.size(), records.size()) << "every record its own UID, duplicates included";

  // A week and a month later the repeating ones have moved on, and a warning
  // was changed: the same events.
  std::vector<ReminderRecord> later = records;
  // The warning is not part of the key, so changing it must keep the UID.
  later[6].warn = 3;
  // By 17 March both birthdays have gone and their events lie in 2027, but the key holds only
  // month and day. By 14 April Rent falls on 5 May, with day 5 still in its key.
  for (const DateTime& day : {Day(2026, 3, 17), Day(2026, 4, 14)}) {
    const CalendarPlan plan = PlanCalendar(later, day);
    ASSERT_EQ(plan.events.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(plan.events[i].uid, week1.events[i].uid) << i;
  }
}

TEST(CalendarEventsTest, ARecordWithNoDateIsLeftOutAndNamed) {
  // A month the editor stores as typed keeps whatever day number it had; one
  // below any year's is on no board.
  ReminderRecord odd = MakeRecord(14, 3, 0, "Odd", "  ", 0, -400);
  // Day number -400 stays below today's even after the step to next year, so no event is made. The
  // slot named is 2 because slots count the input records, not the events.
  const CalendarPlan plan = PlanCalendar({DatedRecord(3, 20, 0, "Fine"), odd}, kTestNow);
  ASSERT_EQ(plan.events.size(), 1u);
  EXPECT_EQ(plan.events[0].slot, 1);
  ASSERT_EQ(plan.left_out.size(), 1u);
  EXPECT_NE(plan.left_out[0].find("reminder 2 (\"Odd\")"), std::string::npos) << plan.left_out[0];
}
