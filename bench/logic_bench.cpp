// The main window's start-up logic without any window: opening the data
// file, the roll-forward, collecting the due reminders and ordering them
// into board rows, on generated files of 300, 3 000 and 30 000 records.
// BM_ReadAndDecode is the floor it is compared with in the same run: reading
// the file's bytes once and decoding every record once.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_data.h"
#include "board/due_board.h"
#include "board/roll_forward.h"
#include "store/date_rules.h"
#include "store/file_table.h"

using namespace tolvek;

namespace {

constexpr DateTime kToday{2026, 3, 10, 9, 5, 0};

// A data file of n generated records in a folder of its own, and the shared
// module as the month view's redraw leaves it for today.
class LogicWorld {
 public:
  explicit LogicWorld(int n)
      : folder_(bench::MakeTempFolder("tolvek-bench")),
        bytes_(bench::EncodeAll(bench::MakeRecords(n, kToday.year))),
        clock_(kToday),
        files_(Env::Default()),
        rules_(clock_, files_) {
    rules_.FillDaysInMonth(kToday.year);
    rules_.UpdateLeapFlag();
    rules_.ComputeTodayNo();
    std::filesystem::current_path(folder_);
    rules_.DataPath = "Tolvek.Dat";
    rules_.TempPath = "Tmp.Tmp";
    Restore();
  }
  ~LogicWorld() {
    files_.CloseAll();
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  // The generated file as it was before any load; no file open.
  void Restore() {
    files_.CloseAll();
    bench::WriteFile(folder_ + "/Tolvek.Dat", bytes_);
  }
  std::int32_t Open() {
    rules_.FileNo = files_.OpenRecordFile(rules_.DataPath);
    return files_.RecordCount(rules_.FileNo);
  }

  DateRules& rules() { return rules_; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string bytes_;
  FixedClock clock_;
  FileTable files_;
  DateRules rules_;
};

void BM_StartupLogic(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LogicWorld w(n);
  DateRules& rules = w.rules();
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore();
    state.ResumeTiming();
    const std::int32_t count = w.Open();
    RollForward(rules, count);
    CollectDue(rules, count);
    BoardRows board = EmptyBoardRows();
    rows = OrderDue(rules, kToday.year, board).rows;
    benchmark::DoNotOptimize(board);
  }
  state.counters["records"] = n;
  state.counters["board_rows"] = rows;
}

// One step of the logic at a time, the steps before it run untimed.
enum Step { kOpen, kRoll, kCollect, kOrder };

void BM_StartupStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Step step = static_cast<Step>(state.range(1));
  LogicWorld w(n);
  DateRules& rules = w.rules();
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore();
    // Runs one step, timed only when it is the step measured.
    auto run = [&](Step s, auto&& fn) {
      if (s == step) state.ResumeTiming();
      fn();
      if (s == step) state.PauseTiming();
    };
    std::int32_t count = 0;
    BoardRows board;
    run(kOpen, [&] { count = w.Open(); });
    run(kRoll, [&] { RollForward(rules, count); });
    run(kCollect, [&] { CollectDue(rules, count); });
    run(kOrder, [&] {
      board = EmptyBoardRows();
      OrderDue(rules, kToday.year, board);
    });
    benchmark::DoNotOptimize(board);
    state.ResumeTiming();
  }
  static const char* const kNames[] = {"open+count", "RollForward", "CollectDue", "OrderDue"};
  state.SetLabel(kNames[step]);
  state.counters["records"] = n;
}

void BM_ReadAndDecode(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LogicWorld w(n);
  const std::string path = w.folder() + "/Tolvek.Dat";
  for (auto _ : state) {
    const std::string bytes = bench::ReadFile(path);
    std::int32_t sum = 0;
    for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
      sum += DecodeRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)).DayNo;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = n;
}

}  // namespace

BENCHMARK(BM_StartupLogic)->Arg(300)->Arg(3000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupStep)
    ->ArgsProduct({{10000}, {kOpen, kRoll, kCollect, kOrder}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndDecode)->Arg(300)->Arg(3000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
