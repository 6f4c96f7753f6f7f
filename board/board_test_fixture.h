// A data file in a temporary folder with the shared module around it, for
// the tests of the roll-forward and the board's logic.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/date_rules.h"
#include "store/file_table.h"
#include "store/test_records.h"
#include "store/text.h"

namespace tolvek {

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
