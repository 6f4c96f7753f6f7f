// The reminders as events of another calendar: what the iCalendar export
// writes, worked out from the records without any calendar library.
//
// Each record becomes one all-day event on the date of its next occurrence,
// on or after the day of the export, as a start that day would list it:
//
// | repeat code          | event repeats                                    |
// |----------------------|--------------------------------------------------|
// | "D "                 | daily, from that day                             |
// | "W "                 | weekly, on that weekday                          |
// | "M "                 | monthly, on that day of the month                |
// | anything else ("A ", | yearly, on that day of the year: the board lists |
// | two blanks, ...)     | every record every year                          |
//
// A record in January or February whose day lies past the end of February
// (29 February, or a day 60 and later counted from 1 January) falls on the
// same day number every year, as the board counts it: 29 February in a leap
// year, 1 March in the others. Its rule says so (the day of the year) rather
// than a month and day that some years lack.
//
// The warning becomes one alarm, at the start of the first day the board
// lists the occurrence. The board lists an occurrence d days ahead when
// d <= 1 or d < warn: so from warn - 1 days ahead, and always the day
// before. Hence the alarm is max(1, warn - 1) days before the event
// (warn 0, 1 and 2: 1 day; 3: 2 days; 7: 6 days), but never further ahead
// than the record's own next occurrence reaches: a daily reminder is listed
// only on its day (alarm 0 days before), a weekly one at most 6 days ahead,
// a monthly one at most 27 days ahead (the shortest month less a day).
//
// The summary is the event text, trimmed, in UTF-8; an anniversary's year
// goes into the description ("since 1990"). The UID is stable for a record
// across exports, so that a calendar importing a second export updates its
// events rather than adding them again: it is made from what does not
// change when the reminder moves on (its event text, repeat code and
// anniversary year; the month and day of a yearly one, the weekday of a
// weekly one, the day of a monthly one). Changing any of those makes a new
// event. Records equal in all of it are told apart by their order.
#pragma once

#include <string>
#include <vector>

#include "store/clock.h"
#include "store/record.h"

namespace tolvek {

enum class Recurrence { Daily, Weekly, Monthly, Yearly };

struct CalendarEvent {
  int slot = 0;                  // the record's slot in the data file, from 1
  int year = 0, month = 0, day = 0;  // the next occurrence
  Recurrence recurrence = Recurrence::Yearly;
  int year_day = 0;              // yearly on this day of the year (1..366); 0: on the month and day
  int alarm_days = 0;            // the alarm, this many days before the event's day
  std::string summary;           // UTF-8
  std::string description;       // UTF-8; empty for none
  std::string uid;
};

struct CalendarPlan {
  std::vector<CalendarEvent> events;  // in slot order
  // Records that stand for no date at all (a day number that no year
  // reaches), each as one line naming it; they are left out.
  std::vector<std::string> left_out;
};

// The events of the records as stored, exported on `day`. The records are
// moved on to their next occurrence here, in memory, as the board does.
CalendarPlan PlanCalendar(std::vector<ReminderRecord> records, const DateTime& day);

}  // namespace tolvek
