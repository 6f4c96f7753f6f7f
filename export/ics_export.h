// The iCalendar text of the reminders, built by the export module
// (tolvek-ical.so), which is loaded from the program's folder only when an
// export runs: a start of the program never loads the calendar library.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "export/calendar_events.h"

namespace tolvek {

inline constexpr const char* kIcalModule = "tolvek-ical.so";

// The text of the events. Throws std::runtime_error, with the reason in
// words, when the module in module_folder cannot be loaded.
std::string BuildCalendarText(const std::string& module_folder, const std::vector<CalendarEvent>& events,
                              const std::string& stamp_utc);

// The moment now, in UTC, as iCalendar writes it: "YYYYMMDDTHHMMSSZ".
std::string StampNowUtc();

}  // namespace tolvek
