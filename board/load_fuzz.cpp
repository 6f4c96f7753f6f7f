// Fuzz target: the main window's load without the window, on any data file
// and any date. The first four bytes pick today's date; the rest is written
// as the data file, which is then opened, rolled forward, and collected and
// ordered into the board.
//
// Checked: the load changes no byte that its rules leave alone (warnings,
// texts, anniversary years, the bytes after the last whole record, and the
// month and day of reminders that do not repeat); every record ends where
// loads moving it a step at a time, repeated on the same day, leave it; the
// board's rows run nearest first and are the occurrences due this year and
// next year, with next year's ages; and OrderDue gives exactly the board
// that the turn-by-turn reference gives.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "board/board_load.h"
#include "board/due_board.h"
#include "board/roll_forward.h"
#include "board/due_board_reference.h"
#include "board/roll_forward_reference.h"
#include "store/clock.h"
#include "store/data_file.h"
#include "store/date_context.h"
#include "store/file_table.h"
#include "store/text.h"
#include "tests/support/records.h"
#include "tests/support/test_time.h"

using namespace tolvek;

namespace {

#define CHECK(cond)                                                        \
  do {                                                                     \
    if (!(cond)) {                                                         \
      std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__); \
      std::abort();                                                        \
    }                                                                      \
  } while (0)

const std::string& DataPath() {
  static const std::string path = [] {
    // In memory where the machine offers it: the file is written every run.
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/tolvek-load-fuzz-XXXXXX"
                                                       : "/tmp/tolvek-load-fuzz-XXXXXX";
    const char* folder = mkdtemp(pattern.data());
    if (!folder) std::abort();
    return std::string(folder) + "/Tolvek.Dat";
  }();
  static const bool cleanup = [] {
    // The folder goes when the fuzzer ends normally.
    return std::atexit([] {
      unlink(DataPath().c_str());
      rmdir(DataPath().substr(0, DataPath().rfind('/')).c_str());
    }) == 0;
  }();
  (void)cleanup;
  return path;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool Moves(const ReminderRecord& r) {
  return r.repeat[1] == ' ' && (r.repeat[0] == 'M' || r.repeat[0] == 'W' || r.repeat[0] == 'D');
}

// How far ahead a board row lies: " Today" 0, " Tomorrow" 1, " In n Days   " n.
long DaysAhead(const BoardRow& row) {
  if (row[1] == " Today") return 0;
  if (row[1] == " Tomorrow") return 1;
  CHECK(row[1].rfind(" In ", 0) == 0);
  return std::strtol(row[1].c_str() + 4, nullptr, 10);
}

// The board rows that the due occurrences of the records give: cells 1, 4
// and 5 of each, nearest first (the later one first on equal day numbers).
std::vector<std::array<std::string, 3>> ExpectedRows(const std::vector<ReminderRecord>& records,
                                                     int year, int today) {
  struct Entry {
    long v;
    const ReminderRecord* r;
    int years;
  };
  std::vector<Entry> entries;
  const auto take = [&](long v, const ReminderRecord& r, int years) {
    const long d = v - today;
    if (d >= 0 && (d <= 1 || d < r.warn)) entries.push_back({v, &r, years});
  };
  for (const ReminderRecord& r : records) take(r.day_no, r, year);
  for (const ReminderRecord& r : records) {
    // Next year: after this year's 365 or 366 days, and next year's leap day
    // for dates from March on.
    const bool after_february = r.month >= 3 && r.month <= 12;
    take(r.day_no + 365L + (after_february ? IsLeapYear(year + 1) : IsLeapYear(year)), r, year + 1);
  }
  const auto row = [&](const Entry& e) {
    std::array<std::string, 3> cells;
    const long d = e.v - today;
    cells[0] = d == 0 ? " Today" : d == 1 ? " Tomorrow" : " In " + std::to_string(d) + " Days   ";
    cells[1] = Trim(FieldText(e.r->event));
    if (e.r->ann != 0) cells[2] = std::to_string(e.years - e.r->ann) + " Years";
    return cells;
  };
  if (entries.empty()) return {{"  ", kNoEvents, ""}};
  std::vector<std::array<std::string, 3>> rows;
  // Day numbers above 998 are never picked.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].v <= 998) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return entries[a].v != entries[b].v ? entries[a].v < entries[b].v : a > b;
  });
  for (std::size_t i : order) rows.push_back(row(entries[i]));
  // Nothing to pick: the first entry is shown as it is.
  if (rows.empty()) rows.push_back(row(entries[0]));
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int year = 1900 + (data[0] | data[1] << 8) % 400;
  const int month = 1 + data[2] % 12;
  static constexpr int kLengths[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int length = kLengths[month] + (month == 2 && IsLeapYear(year));
  const int day = 1 + data[3] % length;
  const std::string before(reinterpret_cast<const char*>(data + 4), size - 4);
  {
    std::ofstream out(DataPath(), std::ios::binary | std::ios::trunc);
    out.write(before.data(), static_cast<std::streamsize>(before.size()));
  }

  // Kept from run to run, so that the tables' memory is reused: the load
  // itself starts every table afresh.
  static FixedClock clock(kTestNow);
  static FileTable files(Env::Default());
  static DataFile data_file(files);
  static BoardRows rows, reference;
  clock.Set(DateTime{year, month, day, 9, 5, 0});
  // What the month view's redraw for today leaves behind.
  DateContext dates;
  dates.SetToday(clock);

  // The load's own path: one read of the file, the roll-forward and the due
  // table from the same records, the moved ones written as a new file.
  data_file.Open(DataPath());
  const std::string folder = DataPath().substr(0, DataPath().rfind('/'));
  LoadedFile loaded = LoadDataFile(data_file, dates, clock.Now(), folder);
  CHECK(!loaded.store_error);
  const std::int32_t count = loaded.records;
  CHECK(count == static_cast<std::int32_t>(before.size() / kRecordLength));
  DueTable& due = loaded.due;
  CHECK(due.size() <= 2 * static_cast<std::size_t>(count));
  const std::int32_t next_due = static_cast<std::int32_t>(due.size()) + 1;

  DueTable reference_due = due;
  rows.assign(kDueTableRows, BoardRow{});  // as EmptyBoardRows()
  const OrderResult result = OrderDue(due, dates.today_no, year, rows);

  reference.assign(kDueTableRows, BoardRow{});
  const OrderResult expected = reference::OrderDueByTurns(reference_due, dates.today_no, year, reference);
  CHECK(result.rows == expected.rows);
  CHECK(result.turns == expected.turns && result.turns >= 1);
  CHECK(rows == reference);
  for (std::size_t j = 0; j < due.size(); ++j) CHECK(due[j].taken == reference_due[j].taken);

  // Nearest first; with nothing due, the single "No Events Scheduled." row.
  CHECK(result.rows >= 1 && result.rows <= std::max<std::int32_t>(next_due - 1, 1));
  if (result.rows >= 1 && rows[1][4] != kNoEvents) {
    for (int r = 2; r <= result.rows; ++r) CHECK(DaysAhead(rows[r - 1]) <= DaysAhead(rows[r]));
  }
  files.CloseAll();

  // Only what the rules change has changed, and each record is whole.
  const std::string after = ReadFileBytes(DataPath());
  CHECK(after.size() == before.size());
  const std::size_t whole = static_cast<std::size_t>(count) * kRecordLength;
  CHECK(std::memcmp(after.data() + whole, before.data() + whole, before.size() - whole) == 0);
  for (std::size_t at = 0; at < whole; at += kRecordLength) {
    CHECK(std::memcmp(after.data() + at + 6, before.data() + at + 6, kRecordLength - 6) == 0);
    const ReminderRecord b = DecodeRecord(reinterpret_cast<const std::uint8_t*>(before.data() + at));
    const ReminderRecord a = DecodeRecord(reinterpret_cast<const std::uint8_t*>(after.data() + at));
    if (!Moves(b)) {
      CHECK(a.month == (b.month == 13 ? 1 : b.month));
      CHECK(a.day == b.day);
    }
    if (a.month < 1 || a.month > 12) CHECK(a.day_no == b.day_no);
    CHECK(a == reference::RollByLoads(b, dates, clock.Now()));
  }

  // The board holds the due occurrences of the records as the load left them.
  const std::vector<ReminderRecord> records = DecodeRecords(after);
  const auto expected_rows = ExpectedRows(records, year, dates.today_no);
  CHECK(static_cast<int>(expected_rows.size()) == result.rows);
  for (int r = 1; r <= result.rows; ++r) {
    const auto& e = expected_rows[static_cast<std::size_t>(r - 1)];
    CHECK(rows[r][1] == e[0] && rows[r][4] == e[1] && rows[r][5] == e[2]);
  }
  return 0;
}
