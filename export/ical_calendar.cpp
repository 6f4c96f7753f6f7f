/*
 * Turns planned events into iCalendar text by building a libical component tree and printing it.
 * CalendarText adds one event component per entry, taking its dates, rule and alarm from the
 * helpers above it. Each property or component added belongs to its parent from then on, so
 * freeing the calendar at the root frees the whole tree.
 */
#include "export/ical_calendar.h"

#include <libical/ical.h>

#include <memory>

#include "store/clock.h"

namespace tolvek {
namespace {

// Starting from the null date marks the value as a date without a time, which makes the event
// all-day.
icaltimetype DateOf(int year, int month, int day) {
  icaltimetype t = icaltime_null_date();
  t.year = year;
  t.month = month;
  t.day = day;
  return t;
}

// Clearing marks the BY lists as empty, so one entry in by_year_day is a complete list. Day 60
// gives BYYEARDAY=60; the other rules take their weekday or date from DTSTART.
icalrecurrencetype RuleOf(const CalendarEvent& e) {
  icalrecurrencetype rule;
  icalrecurrencetype_clear(&rule);
  switch (e.recurrence) {
    case Recurrence::Daily: rule.freq = ICAL_DAILY_RECURRENCE; break;
    case Recurrence::Weekly: rule.freq = ICAL_WEEKLY_RECURRENCE; break;
    case Recurrence::Monthly: rule.freq = ICAL_MONTHLY_RECURRENCE; break;
    case Recurrence::Yearly:
      rule.freq = ICAL_YEARLY_RECURRENCE;
      if (e.year_day > 0) rule.by_year_day[0] = static_cast<short>(e.year_day);
      break;
  }
  return rule;
}

icalcomponent* AlarmOf(const CalendarEvent& e) {
  icalcomponent* alarm = icalcomponent_new_valarm();
  icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
  icalcomponent_add_property(alarm, icalproperty_new_description(e.summary.c_str()));
  icaltriggertype trigger;
  // With a null time libical writes the trigger as a duration relative to the event's start. The
  // days are unsigned and the sign is separate: 6 gives -P6D, while 0 stays unsigned and fires as
  // the day begins.
  trigger.time = icaltime_null_time();
  trigger.duration = icaldurationtype_null_duration();
  trigger.duration.days = static_cast<unsigned>(e.alarm_days);
  trigger.duration.is_neg = e.alarm_days > 0;
  icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
  return alarm;
}

}  // namespace

std::string CalendarText(const std::vector<CalendarEvent>& events, const std::string& stamp_utc) {
  using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;
  Component calendar(icalcomponent_new_vcalendar(), &icalcomponent_free);
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tolvek//Tolvek reminders//EN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  const icaltimetype stamp = icaltime_from_string(stamp_utc.c_str());

  for (const CalendarEvent& e : events) {
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(e.uid.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(DateOf(e.year, e.month, e.day)));
    // DTEND is exclusive, so a one-day event ends on the next day. The adjustment carries over
    // months and years: 31 December ends on 1 January.
    icaltimetype end = DateOf(e.year, e.month, e.day);
    icaltime_adjust(&end, 1, 0, 0, 0);
    icalcomponent_add_property(event, icalproperty_new_dtend(end));
    icalcomponent_add_property(event, icalproperty_new_rrule(RuleOf(e)));
    icalcomponent_add_property(event, icalproperty_new_summary(e.summary.c_str()));
    if (!e.description.empty())
      icalcomponent_add_property(event, icalproperty_new_description(e.description.c_str()));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_component(event, AlarmOf(e));
    icalcomponent_add_component(calendar.get(), event);
  }

  // The _r variant returns a buffer the caller owns, hence the free below.
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  std::string out = text ? text : "";
  free(text);
  return out;
}

}  // namespace tolvek
