// A data file in a temporary folder with today's date context, for
// the tests of the roll-forward and the board's logic.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/roll_forward.h"
#include "store/data_file.h"
#include "store/date_context.h"
#include "store/file_table.h"
#include "store/test_records.h"
#include "store/text.h"

namespace tolvek {

class DataFileWorld {
 public:
  explicit DataFileWorld(DateTime today) : clock(today), files(Env::Default()), data(files) {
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
    dates.SetToday(clock);
  }

  // Writes the records as the data file and opens it; with
  // day numbers computed, as the roll-forward leaves them.
  void Store(std::vector<ReminderRecord> records, bool compute_day_no = true) {
    files.CloseAll();
    std::filesystem::remove(path());
    data.Open(path());
    std::int32_t slot = 1;
    for (ReminderRecord& r : records) {
      if (compute_day_no) ComputeDayNo(r, dates.LeapFlag);
      data.Write(slot++, r);
    }
  }

  ReminderRecord Slot(std::int32_t slot) {
    ReminderRecord r;
    files.ReadSlot(data.FileNo(), slot, r);
    return r;
  }
  std::int32_t Count() { return data.Count(); }
  // The roll-forward as the load runs it, for today.
  std::int32_t Roll() { return RollForward(data, dates, clock.Now(), Count()); }
  std::string path() const { return folder + "/Tolvek.Dat"; }

  std::string folder;
  FixedClock clock;
  FileTable files;
  DataFile data;
  DateContext dates;
};

}  // namespace tolvek
