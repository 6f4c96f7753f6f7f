// The main window's start-up logic without any window: opening the data
// file, reading it in one go, the roll-forward, collecting the due reminders
// and ordering them into board rows, on generated files of 300 to 30 000
// records. BM_ReadAndDecode is the floor it is compared with in the same
// run: reading the file's bytes once and decoding every record once.
//
// BM_StartupLogic runs on files as daily use leaves them (every reminder at
// its next occurrence: a load moves nothing and writes nothing), the start of
// every day but its first; BM_StartupLogicMoving on the generated files as
// they are (about 15 % of the records move), so that the load writes the new
// file and syncs it, as the first start of a day does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/bench_data.h"
#include "board/board_load.h"
#include "board/due_board.h"
#include "board/roll_forward.h"
#include "store/data_file.h"
#include "store/date_context.h"
#include "store/file_table.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_time.h"

using namespace tolvek;

namespace {

// The generated records; settled, each moved on to its next occurrence on
// the test date, as a load leaves them.
std::string Generated(int n, bool settled) {
  std::vector<ReminderRecord> records = bench::MakeRecords(n, kTestNow.year);
  if (settled) {
    FixedClock clock(kTestNow);
    DateContext dates;
    dates.SetToday(clock);
    for (ReminderRecord& r : records) RollToNextOccurrence(r, dates, kTestNow);
  }
  return EncodeRecords(records);
}

// A data file of n generated records in a folder of its own, and the date
// context as the month view's redraw leaves it for today.
class LogicWorld {
 public:
  LogicWorld(int n, bool settled)
      : folder_("tolvek-bench"), bytes_(Generated(n, settled)), clock_(kTestNow), files_(Env::Default()),
        data_(files_) {
    dates_.SetToday(clock_);
    std::filesystem::current_path(folder_.path());
    Restore();
  }
  ~LogicWorld() { files_.CloseAll(); }

  // The file as it was before any load; no file open.
  void Restore() {
    files_.CloseAll();
    WriteFileBytes(folder_.PathOf(kDataFile), bytes_);
  }
  void Open() { OpenProgramDataFile(data_); }

  DataFile& data() { return data_; }
  const DateContext& dates() const { return dates_; }
  const std::string& folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::string bytes_;
  FixedClock clock_;
  FileTable files_;
  DataFile data_;
  DateContext dates_;
};

// The whole logic of a load, as the main window runs it.
void RunStartup(benchmark::State& state, bool settled) {
  const int n = static_cast<int>(state.range(0));
  LogicWorld w(n, settled);
  int rows = 0;
  std::int32_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore();
    state.ResumeTiming();
    w.Open();
    LoadedFile loaded = LoadDataFile(w.data(), w.dates(), kTestNow, w.folder());
    BoardRows board = EmptyBoardRows();
    rows = OrderDue(loaded.due, w.dates().today_no, kTestNow.year, board).rows;
    moved = loaded.moved;
    benchmark::DoNotOptimize(board);
  }
  state.counters["records"] = n;
  state.counters["moved"] = moved;
  state.counters["board_rows"] = rows;
}

void BM_StartupLogic(benchmark::State& state) { RunStartup(state, true); }
void BM_StartupLogicMoving(benchmark::State& state) { RunStartup(state, false); }

// One step of the logic at a time, the steps before it run untimed, on the
// generated file (records move, so the replacement runs).
enum Step { kOpen, kRead, kRoll, kOrder, kReplace };

void BM_StartupStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Step step = static_cast<Step>(state.range(1));
  LogicWorld w(n, false);
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore();
    // Runs one step, timed only when it is the step measured.
    auto run = [&](Step s, auto&& fn) {
      if (s == step) state.ResumeTiming();
      fn();
      if (s == step) state.PauseTiming();
    };
    RecordSet records;
    BoardRows board;
    DueTable due;
    run(kOpen, [&] { w.Open(); });
    run(kRead, [&] { records = w.data().ReadAll(); });
    run(kRoll, [&] {
      DueCollector collect(w.dates(), kTestNow.year);
      RollForward(records, w.dates(), kTestNow, [&collect](const ReminderRecord& r) { collect.Add(r); });
      due = collect.Take();
    });
    run(kOrder, [&] {
      board = EmptyBoardRows();
      OrderDue(due, w.dates().today_no, kTestNow.year, board);
    });
    run(kReplace, [&] {
      ReplaceProgress progress;
      const FileIdentity read_from = records.identity();
      w.data().Replace(read_from, std::move(records).TakeBytes(), w.folder(), progress);
    });
    benchmark::DoNotOptimize(board);
    state.ResumeTiming();
  }
  static const char* const kNames[] = {"open", "ReadAll", "RollForward+collect", "OrderDue",
                                       "Replace (write, sync, rename, sync folder)"};
  state.SetLabel(kNames[step]);
  state.counters["records"] = n;
}

void BM_ReadAndDecode(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LogicWorld w(n, true);
  const std::string path = w.folder() + "/" + kDataFile;
  for (auto _ : state) {
    const std::string bytes = ReadFileBytes(path);
    std::int32_t sum = 0;
    for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
      sum += DecodeRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)).day_no;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = n;
}

}  // namespace

BENCHMARK(BM_StartupLogic)->Arg(300)->Arg(3000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupLogicMoving)->Arg(300)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count of iterations: each one restores the file and runs the other
// steps untimed.
BENCHMARK(BM_StartupStep)
    ->ArgsProduct({{10000}, {kOpen, kRead, kRoll, kOrder, kReplace}})
    ->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndDecode)->Arg(300)->Arg(3000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
