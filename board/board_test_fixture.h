// A data file in a temporary folder with the shared module around it, for
// the tests of the roll-forward and the board's logic.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/date_rules.h"
#include "store/file_table.h"
#include "store/text.h"

namespace tolvek {

inline ReminderRecord Reminder(int month, int day, int warn = 0, const std::string& event = "",
                               const std::string& repeat = "  ", int ann = 0, int day_no = 0) {
  ReminderRecord r;
  r.DayNo = static_cast<std::int16_t>(day_no);
  r.Month = static_cast<std::int16_t>(month);
  r.Day = static_cast<std::int16_t>(day);
  r.Warn = static_cast<std::int16_t>(warn);
  r.Event = FixedWidth<30>(event);
  r.Repeat = FixedWidth<2>(repeat);
  r.Ann = static_cast<std::int16_t>(ann);
  return r;
}

class DataFileWorld {
 public:
  explicit DataFileWorld(DateTime today) : clock(today), files(Env::Default()), rules(clock, files) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvek-board-XXXXXX").string();
    folder = mkdtemp(pattern.data()) ? pattern : std::string();
    SetToday(today);
  }
  ~DataFileWorld() {
    files.CloseAll();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // What the month view's redraw leaves behind for today.
  void SetToday(DateTime today) {
    clock.Set(today);
    rules.FillDaysInMonth(today.year);
    rules.UpdateLeapFlag();
    rules.ComputeTodayNo();
  }

  // Writes the records as the data file and opens it on FileNo; with
  // day numbers computed, as the roll-forward leaves them.
  void Store(std::vector<ReminderRecord> records, bool compute_day_no = true) {
    files.CloseAll();
    std::filesystem::remove(path());
    rules.FileNo = files.OpenRecordFile(path());
    std::int32_t slot = 1;
    for (ReminderRecord& r : records) {
      if (compute_day_no) {
        rules.RecordBuffer = r;
        rules.ComputeDayNo();
        r = rules.RecordBuffer;
      }
      files.WriteSlot(rules.FileNo, slot++, r);
    }
  }

  ReminderRecord Slot(std::int32_t slot) {
    ReminderRecord r;
    files.ReadSlot(rules.FileNo, slot, r);
    return r;
  }
  std::int32_t Count() { return files.RecordCount(rules.FileNo); }
  std::string path() const { return folder + "/Tolvek.Dat"; }

  std::string folder;
  FixedClock clock;
  FileTable files;
  DateRules rules;
};

}  // namespace tolvek
