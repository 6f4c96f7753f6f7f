// The export module, tolvek-ical.so: loaded by the program only when an
// export runs, so that the iCalendar library is no part of a start.
#include "export/ical_calendar.h"

extern "C" __attribute__((visibility("default"))) void TolvekCalendarText(
    const std::vector<tolvek::CalendarEvent>* events, const std::string* stamp_utc, std::string* out) {
  *out = tolvek::CalendarText(*events, *stamp_utc);
}
