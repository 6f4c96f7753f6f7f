// What a desktop notification says of the reminders due today, and which of
// them this run has announced already: each reminder once a day.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "board/due_board.h"
#include "store/clock.h"

namespace tolvek {

// The notification's summary.
inline constexpr const char* kDueTodaySummary = "Due today";

// One line for each board row due today, in the board's order: the
// reminder's text and, for an anniversary, its age ("Mother's birthday,
// 75 Years"). Texts are single-byte Windows-1252, as on the board.
std::vector<std::string> DueTodayLines(const BoardRows& rows);

// The reminders announced during one day of a run. Lives as long as the
// run, across every load of the main window.
class DueAnnouncements {
 public:
  // The lines of today not announced yet today, in their order; they count
  // as announced from now on. A line due twice today is announced twice.
  // A new date forgets what was announced before.
  std::vector<std::string> Take(const DateTime& today, const std::vector<std::string>& lines);

 private:
  int year_ = 0, month_ = 0, day_ = 0;
  std::map<std::string, int> announced_;  // line -> how many of it announced today
};

}  // namespace tolvek
