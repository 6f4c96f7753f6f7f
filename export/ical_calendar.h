// The iCalendar text (RFC 5545) of the events, built with libical, which
// folds and escapes the lines as the format asks. Linked only into the
// export module (tolvek-ical.so), never into the program itself.
#pragma once

#include <string>
#include <vector>

#include "export/calendar_events.h"

namespace tolvek {

// One VCALENDAR with a VEVENT per event: all-day (DTSTART and DTEND as
// dates), the recurrence as an RRULE, the alarm as a VALARM with a DISPLAY
// action, transparent (a reminder does not block the day). stamp_utc is the
// moment of the export (DTSTAMP), as "YYYYMMDDTHHMMSSZ".
std::string CalendarText(const std::vector<CalendarEvent>& events, const std::string& stamp_utc);

}  // namespace tolvek
