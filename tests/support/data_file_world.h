// A data file in a temporary folder with today's date context and no window:
// for the tests of the file table, the data file, the roll-forward, the
// board's logic, the load and the editor's file rewrite. Files go through a
// fault-injecting env, which passes every call on until a test arms it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/date_context.h"
#include "store/fault_env.h"
#include "store/file_table.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_time.h"

namespace tolvek {

class DataFileWorld {
 public:
  explicit DataFileWorld(DateTime today = kTestNow)
      : temp("tolvek-files"), env(Env::Default()), clock(today), files(env), data(files) {
    SetToday(today);
  }
  ~DataFileWorld() { files.CloseAll(); }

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
      if (compute_day_no) ComputeDayNo(r, dates.leap_flag);
      data.Write(slot++, r);
    }
  }

  ReminderRecord Slot(std::int32_t slot) {
    ReminderRecord r;
    files.ReadSlot(data.FileNo(), slot, r);
    return r;
  }
  std::int32_t Count() { return data.Count(); }
  std::string path() const { return temp.PathOf(kDataFile); }
  // Path of a file in the folder.
  std::string PathOf(const std::string& name) const { return temp.PathOf(name); }

  TempFolder temp;
  FaultEnv env;
  FixedClock clock;
  FileTable files;
  DataFile data;
  DateContext dates;
};

}  // namespace tolvek
