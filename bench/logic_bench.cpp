// The main window's start-up logic without any window: opening the data
// file, the roll-forward, collecting the due reminders and ordering them
// into board rows, on generated files of 300, 3 000 and 30 000 records.
// BM_ReadAndDecode is the floor it is compared with in the same run: reading
// the file's bytes once and decoding every record once. BM_RollForwardWays
// sets the roll-forward beside the ways it could go about its writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/bench_data.h"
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

// A data file of n generated records in a folder of its own, and the date
// context as the month view's redraw leaves it for today.
class LogicWorld {
 public:
  explicit LogicWorld(int n, Env& env = Env::Default())
      : folder_("tolvek-bench"),
        bytes_(EncodeRecords(bench::MakeRecords(n, kTestNow.year))),
        clock_(kTestNow),
        files_(env),
        data_(files_) {
    dates_.SetToday(clock_);
    std::filesystem::current_path(folder_.path());
    Restore();
  }
  ~LogicWorld() { files_.CloseAll(); }

  // The generated file as it was before any load; no file open.
  void Restore() {
    files_.CloseAll();
    WriteFileBytes(folder_.PathOf(kDataFile), bytes_);
  }
  std::int32_t Open() {
    OpenProgramDataFile(data_);
    return data_.Count();
  }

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

// The file layer as it was before the roll-forward decided its writes: an
// image of the whole file in memory, read once; reads served from it, a
// write of the bytes it already holds left out. Only for comparison.
class ImageFile : public RandomFile {
 public:
  explicit ImageFile(std::unique_ptr<RandomFile> base) : base_(std::move(base)) {
    bytes_.resize(static_cast<std::size_t>(base_->Size()));
    bytes_.resize(base_->ReadAt(0, bytes_.data(), bytes_.size()));
  }
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t got = std::min<std::uint64_t>(n, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, got);
    return got;
  }
  void WriteAt(std::uint64_t offset, const void* data, std::size_t n) override {
    if (offset + n <= bytes_.size() && std::memcmp(bytes_.data() + offset, data, n) == 0) return;
    base_->WriteAt(offset, data, n);
    if (bytes_.size() < offset + n) bytes_.resize(offset + n);
    std::memcpy(bytes_.data() + offset, data, n);
  }
  std::uint64_t Size() override { return bytes_.size(); }
  void Sync() override { base_->Sync(); }
  bool IsAtPath() override { return base_->IsAtPath(); }
  const std::string& path() const override { return base_->path(); }

 private:
  std::unique_ptr<RandomFile> base_;
  std::vector<char> bytes_;
};

class ImageEnv : public Env {
 public:
  std::unique_ptr<RandomFile> OpenFile(const std::string& path) override {
    return std::make_unique<ImageFile>(base_.OpenFile(path));
  }
  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override {
    return std::make_unique<ImageFile>(base_.CreateFile(path));
  }
  void DeleteFile(const std::string& path) override { base_.DeleteFile(path); }
  void RenameFile(const std::string& from, const std::string& to) override { base_.RenameFile(from, to); }
  void SyncFolder(const std::string& folder) override { base_.SyncFolder(folder); }
  bool FileExists(const std::string& path) override { return base_.FileExists(path); }
  void CheckWritable(const std::string& path) override { base_.CheckWritable(path); }
  void ChangeFolder(const std::string& folder) override { base_.ChangeFolder(folder); }
  std::unique_ptr<FileLock> TryLock(const std::string& path) override { return base_.TryLock(path); }

 private:
  Env& base_ = Env::Default();
};

// The roll-forward of a file, three ways: as it is (every read from the
// file, a record written back only when it changed); writing every record
// back; and, as before, every record handed to a file layer that keeps an
// image of the file and leaves out writes of unchanged bytes.
enum RollWay { kSkipUnchanged, kWriteEvery, kCachedImage };

std::int32_t RollWritingEvery(DataFile& data, const DateContext& dates, std::int32_t count) {
  for (std::int32_t slot = 1; slot <= count; ++slot) {
    ReminderRecord r = data.Read(slot);
    RollToNextOccurrence(r, dates, kTestNow);
    data.Write(slot, r);
  }
  return count;
}

void BM_RollForwardWays(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const RollWay way = static_cast<RollWay>(state.range(1));
  ImageEnv image_env;
  LogicWorld w(n, way == kCachedImage ? static_cast<Env&>(image_env) : Env::Default());
  std::int32_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore();
    state.ResumeTiming();
    const std::int32_t count = w.Open();
    written = way == kSkipUnchanged ? RollForward(w.data(), w.dates(), kTestNow, count)
                                    : RollWritingEvery(w.data(), w.dates(), count);
  }
  static const char* const kNames[] = {"skip unchanged (now)", "write every record",
                                       "cached image (before)"};
  state.SetLabel(kNames[way]);
  state.counters["records"] = n;
  state.counters["written"] = written;
}

void BM_StartupLogic(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LogicWorld w(n);
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore();
    state.ResumeTiming();
    const std::int32_t count = w.Open();
    DueCollector collect(w.dates(), kTestNow.year);
    RollForward(w.data(), w.dates(), kTestNow, count, [&collect](const ReminderRecord& r) { collect.Add(r); });
    DueTable due = collect.Take();
    BoardRows board = EmptyBoardRows();
    rows = OrderDue(due, w.dates().TodayNo, kTestNow.year, board).rows;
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
    DueTable due;
    run(kOpen, [&] { count = w.Open(); });
    run(kRoll, [&] { RollForward(w.data(), w.dates(), kTestNow, count); });
    run(kCollect, [&] { due = CollectDue(w.data(), w.dates(), kTestNow.year, count); });
    run(kOrder, [&] {
      board = EmptyBoardRows();
      OrderDue(due, w.dates().TodayNo, kTestNow.year, board);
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
  const std::string path = w.folder() + "/" + kDataFile;
  for (auto _ : state) {
    const std::string bytes = ReadFileBytes(path);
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
// A fixed count of iterations: each one restores the file and runs the other
// steps untimed, which with the file read a record at a time costs far more
// than the short steps timed, so timing to a minimum duration ran for minutes.
BENCHMARK(BM_StartupStep)
    ->ArgsProduct({{10000}, {kOpen, kRoll, kCollect, kOrder}})
    ->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RollForwardWays)
    ->ArgsProduct({{10000}, {kCachedImage, kWriteEvery, kSkipUnchanged}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndDecode)->Arg(300)->Arg(3000)->Arg(10000)->Arg(30000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
