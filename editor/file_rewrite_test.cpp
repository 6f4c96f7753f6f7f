// The editor's file algorithm without a window: the order the sort writes,
// Delete's left-out slot, the records typed into the boxes, the slot-order
// rewrite of a stored change, and a failure at every file operation.
#include "editor/file_rewrite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "store/env_wrapper.h"
#include "store/fault_env.h"
#include "tests/support/data_file_world.h"
#include "tests/support/records.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

// A plan with nothing to check against the file.
Rewrite Plan(RewriteOrder order, std::int32_t count, std::int32_t skip_slot,
             std::map<std::int32_t, ReminderRecord> instead) {
  Rewrite plan;
  plan.order = order;
  plan.count = count;
  plan.skip_slot = skip_slot;
  plan.instead = std::move(instead);
  return plan;
}

class FileRewriteTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return world_.PathOf(name); }
  void Prepare(const std::vector<ReminderRecord>& records) {
    files_.CloseAll();
    fs::remove(Path("Tmp.Tmp"));
    WriteFileBytes(Path("Tolvek.Dat"), EncodeRecords(records));
    data_.Open(Path("Tolvek.Dat"));
  }

  DataFileWorld world_;
  FaultEnv& env_ = world_.env;
  FileTable& files_ = world_.files;
  DataFile& data_ = world_.data;
};

// Day numbers are computed afresh by the sort: the stored ones are wrong on
// purpose (0), except where a month outside 1..12 keeps them.
const std::vector<ReminderRecord> kStored = {
    MakeRecord(5, 1, 0, "May"),         MakeRecord(1, 20, 0, "Jan"),
    MakeRecord(14, 1, 0, "odd 1000", "  ", 0, 1000), MakeRecord(3, 3, 0, "Mar A"),
    MakeRecord(0, 1, 0, "zero A"),      MakeRecord(3, 3, 0, "Mar B"),
    MakeRecord(0, 1, 0, "zero B"),      MakeRecord(14, 1, 0, "odd 999", "  ", 0, 999),
};

TEST_F(FileRewriteTest, WritesTheNewFileInItsOrderAndReplacesTheDataFile) {
  const struct {
    const char* what;
    Rewrite plan;
    std::vector<std::string> events;
  } cases[] = {
      // Day number 0 is the smallest: a pass that meets it stops there, so
      // zero records keep their order; equal day numbers, the later slot
      // first; above 998 after all, in slot order.
      {"sort", Plan(RewriteOrder::DayNumbers, 8, 0, {}),
       {"zero A", "zero B", "Jan", "Mar B", "Mar A", "May", "odd 1000", "odd 999"}},
      {"delete slot 4", Plan(RewriteOrder::DayNumbers, 8, 4, {}),
       {"zero A", "zero B", "Jan", "Mar B", "May", "odd 1000", "odd 999"}},
      {"add, with a change to slot 2",
       Plan(RewriteOrder::DayNumbers, 9, 0, {{2, MakeRecord(12, 1, 0, "Jan moved")}, {9, MakeRecord(2, 2, 0, "Added")}}),
       {"zero A", "zero B", "Added", "Mar B", "Mar A", "May", "Jan moved", "odd 1000", "odd 999"}},
      {"store a change", Plan(RewriteOrder::Slots, 8, 0, {{3, MakeRecord(6, 6, 0, "Changed", "  ", 0, 157)}}),
       {"May", "Jan", "Changed", "Mar A", "zero A", "Mar B", "zero B", "odd 999"}},
      {"store a new entry", Plan(RewriteOrder::Slots, 9, 0, {{9, MakeRecord(6, 6, 0, "New")}}),
       {"May", "Jan", "odd 1000", "Mar A", "zero A", "Mar B", "zero B", "odd 999", "New"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(kStored);
    RewriteResult result;
    RewriteDataFile(data_, c.plan, 0, world_.temp.path(), result);
    const auto stored = ReadRecords(Path("Tolvek.Dat"));
    EXPECT_EQ(Events(stored), c.events);
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(result.count, static_cast<std::int32_t>(c.events.size()));
    EXPECT_EQ(result.last, stored.back());
    // The data file is open again, on the new file.
    EXPECT_EQ(data_.Count(), result.count);
    EXPECT_FALSE(fs::exists(Path(kSortWorkName)));
    // Only the sort leaves its copy.
    if (c.plan.order == RewriteOrder::DayNumbers) EXPECT_EQ(ReadRecords(Path("Tmp.Tmp")), stored);
    else EXPECT_FALSE(fs::exists(Path("Tmp.Tmp")));
  }
  // Slot order copies the other records byte for byte, day numbers as stored.
  EXPECT_EQ(ReadRecords(Path("Tolvek.Dat"))[0], kStored[0]);
}

TEST_F(FileRewriteTest, AFailureBeforeTheReplacementLeavesTheDataFileAndNoWorkFile) {
  const Rewrite plan = Plan(RewriteOrder::DayNumbers, 9, 2, {{9, MakeRecord(2, 2, 0, "Added")}});
  const std::string old_bytes = EncodeRecords(kStored);
  int failures = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    ASSERT_LT(nth, 100);
    Prepare(kStored);
    env_.FailAt(kEveryWritingOp, nth, EIO);
    RewriteResult result;
    try {
      RewriteDataFile(data_, plan, 0, world_.temp.path(), result);
    } catch (const FileError& e) {
      EXPECT_EQ(e.reason(), "Input/output error");
    }
    env_.Disarm();
    if (!env_.fired()) break;
    ++failures;
    EXPECT_FALSE(fs::exists(Path(kSortWorkName)));
    const std::string now = ReadFileBytes(Path("Tolvek.Dat"));
    if (!result.replaced) EXPECT_EQ(now, old_bytes);
    else EXPECT_EQ(ReadRecords(Path("Tolvek.Dat")).size(), 8u);
  }
  EXPECT_GT(failures, 5);
}

// Another program replaces the data file when the rewrite starts its work
// file, after the rewrite read the data file.
class ReplacingEnv : public EnvWrapper {
 public:
  ReplacingEnv(Env& base, std::function<void()> replace) : EnvWrapper(base), replace_(std::move(replace)) {}
  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override {
    if (replace_) std::exchange(replace_, nullptr)();
    return EnvWrapper::CreateFile(path);
  }
  std::unique_ptr<RandomFile> OpenFile(const std::string& path) override {
    // The sort's copy is opened before the work file is made.
    if (replace_ && path.find("Tmp.Tmp") != std::string::npos) std::exchange(replace_, nullptr)();
    return EnvWrapper::OpenFile(path);
  }

 private:
  std::function<void()> replace_;
};

TEST_F(FileRewriteTest, AFileChangedAfterItWasReadIsNotWrittenOver) {
  const std::vector<ReminderRecord> theirs = {MakeRecord(7, 7, 0, "Theirs")};
  for (const RewriteOrder order : {RewriteOrder::DayNumbers, RewriteOrder::Slots}) {
    Prepare(kStored);
    files_.CloseAll();
    ReplacingEnv env(env_, [&] {
      WriteFileBytes(Path("other.dat"), EncodeRecords(theirs));
      fs::rename(Path("other.dat"), Path("Tolvek.Dat"));
    });
    FileTable files(env);
    DataFile data(files);
    data.Open(Path("Tolvek.Dat"));
    RewriteResult result;
    EXPECT_THROW(RewriteDataFile(data, Plan(order, 9, 0, {{9, MakeRecord(2, 2, 0, "Added")}}), 0,
                                 world_.temp.path(), result),
                 RecordsChanged);
    files.CloseAll();
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(ReadRecords(Path("Tolvek.Dat")), theirs);
    EXPECT_FALSE(fs::exists(Path(kSortWorkName)));
  }
}

// Another program appended a record after the editor counted the file: a
// plan made for the shorter file would drop that record, or append over it.
TEST_F(FileRewriteTest, APlanForAShorterFileWritesNothing) {
  std::vector<ReminderRecord> grown = kStored;
  grown.push_back(MakeRecord(7, 7, 0, "Theirs"));
  const std::int32_t counted = static_cast<std::int32_t>(kStored.size());
  const struct {
    const char* what;
    Rewrite plan;
  } cases[] = {
      {"add", Plan(RewriteOrder::DayNumbers, counted + 1, 0, {{counted + 1, MakeRecord(2, 2, 0, "Added")}})},
      {"store a new entry", Plan(RewriteOrder::Slots, counted + 1, 0, {{counted + 1, MakeRecord(2, 2, 0, "New")}})},
      {"delete", Plan(RewriteOrder::DayNumbers, counted, 4, {})},
      {"sort", Plan(RewriteOrder::DayNumbers, counted, 0, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(grown);
    RewriteResult result;
    EXPECT_THROW(RewriteDataFile(data_, c.plan, 0, world_.temp.path(), result), RecordsChanged);
    files_.CloseAll();
    EXPECT_EQ(ReadRecords(Path("Tolvek.Dat")), grown);
    EXPECT_FALSE(fs::exists(Path("Tmp.Tmp")));
  }
}

}  // namespace
}  // namespace tolvek
