// The main window's start-up logic as a process of its own, without any
// window: opens "Tolvek.Dat" in a folder, rolls the reminders forward,
// collects the due ones and orders them into board rows, which it prints
// one a line. Beside it, the peer program runs on the same reminders.
//
//   board_driver run FOLDER YYYY-MM-DD     the start-up logic, as of that date
//   board_driver make N FOLDER YYYY-MM-DD  writes FOLDER/Tolvek.Dat as daily
//                                          use leaves it by that date (rolled
//                                          forward until nothing moves) and the
//                                          same reminders as FOLDER/reminders.rem
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "board/board_load.h"
#include "board/due_board.h"
#include "board/roll_forward.h"
#include "store/data_file.h"
#include "store/date_context.h"
#include "store/file_table.h"
#include "tests/support/records.h"

using namespace tolvek;

namespace {

bool ParseDate(const std::string& text, DateTime& date) {
  return std::sscanf(text.c_str(), "%d-%d-%d", &date.year, &date.month, &date.day) == 3;
}

// The load's logic: the date context as the month view leaves it, the data
// file opened, rolled forward and collected in one pass, and ordered.
struct Load {
  explicit Load(DateTime today) : clock(today), files(Env::Default()), data(files) {
    dates.SetToday(clock);
  }
  ~Load() { files.CloseAll(); }

  OrderResult Run(BoardRows& rows) {
    OpenProgramDataFile(data);
    LoadedFile loaded = LoadDataFile(data, dates, clock.Now(), ".");
    if (loaded.store_error) throw *loaded.store_error;
    const OrderResult result = OrderDue(loaded.due, dates.today_no, clock.Now().year, rows);
    data.Close();
    return result;
  }

  FixedClock clock;
  FileTable files;
  DataFile data;
  DateContext dates;
};

int Run(const std::string& folder, const std::string& date) {
  DateTime today;
  if (!ParseDate(date, today)) return 2;
  Env::Default().ChangeFolder(folder);
  Load load(today);
  BoardRows rows = EmptyBoardRows();
  const OrderResult result = load.Run(rows);
  std::string out;
  for (int r = 1; r <= result.rows; ++r) {
    for (int c = 1; c <= 5; ++c) {
      out += rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      out += c < 5 ? '\t' : '\n';
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int Make(int n, const std::string& folder, const std::string& date) {
  DateTime today;
  if (!ParseDate(date, today)) return 2;
  WriteFileBytes(folder + "/" + kDataFile, EncodeRecords(bench::MakeRecords(n, today.year)));
  Env::Default().ChangeFolder(folder);
  // One load brings every reminder to its next occurrence.
  Load load(today);
  BoardRows rows = EmptyBoardRows();
  load.Run(rows);
  const std::vector<ReminderRecord> records = ReadRecords(kDataFile);
  WriteFileBytes("reminders.rem", bench::RemindText(records, today.year));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  try {
    if (verb == "run" && argc == 4) return Run(argv[2], argv[3]);
    if (verb == "make" && argc == 5) return Make(std::atoi(argv[2]), argv[3], argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "board_driver: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: board_driver run FOLDER YYYY-MM-DD | board_driver make N FOLDER YYYY-MM-DD\n");
  return 2;
}
