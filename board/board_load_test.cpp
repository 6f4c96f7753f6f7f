// The load's work on the data file: one read, nothing written when nothing
// moves, the moved records stored by replacing the whole file, a file changed
// by another program meanwhile read again, and a power cut after any file
// operation, also one that tears a write at a sector boundary.
#include "board/board_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "store/env_wrapper.h"
#include "tests/support/data_file_world.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

// 140 records that a load on 10 March 2026 leaves as they are, except the
// one in slot 135, a weekly reminder of 27 February that moves to 13 March. It lies at
// bytes 5628 to 5669, across the sector boundary at 5632, between its month
// and its day.
std::vector<ReminderRecord> AcrossASector() {
  std::vector<ReminderRecord> records;
  for (int i = 1; i <= 140; ++i)
    records.push_back(DatedRecord(1 + i % 12, 1 + i % 28, 0, "Annual " + std::to_string(i), "A "));
  records[134] = DatedRecord(2, 27, 5, "Weekly choir", "W ");
  return records;
}

ReminderRecord Moved() { return DatedRecord(3, 13, 5, "Weekly choir", "W "); }

LoadedFile Load(DataFileWorld& w) {
  return LoadDataFile(w.data, w.dates, w.clock.Now(), w.temp.path());
}

TEST(LoadDataFileTest, ReadsOnceAndWritesNothingWhenNothingMoves) {
  DataFileWorld w;
  std::vector<ReminderRecord> settled = AcrossASector();
  settled[134] = Moved();
  WriteFileBytes(w.path(), EncodeRecords(settled));
  w.data.Open(w.path());
  const auto before = w.env.IdentityAt(w.path());
  w.env.CountOnly(unsigned(FileOp::Read) | kEveryWritingOp);
  const LoadedFile loaded = Load(w);
  EXPECT_EQ(w.env.count(), 1);  // the one read
  EXPECT_EQ(loaded.records, 140);
  EXPECT_EQ(loaded.moved, 0);
  EXPECT_FALSE(loaded.replaced);
  EXPECT_EQ(w.env.IdentityAt(w.path()), before);
}

TEST(LoadDataFileTest, MovedRecordsReplaceTheWholeFile) {
  DataFileWorld w;
  const std::vector<ReminderRecord> old_set = AcrossASector();
  WriteFileBytes(w.path(), EncodeRecords(old_set) + "stray");
  w.data.Open(w.path());
  const LoadedFile loaded = Load(w);
  EXPECT_EQ(loaded.moved, 1);
  EXPECT_TRUE(loaded.replaced);
  EXPECT_FALSE(loaded.store_error);
  std::vector<ReminderRecord> expected = old_set;
  expected[134] = Moved();
  EXPECT_EQ(ReadFileBytes(w.path()), EncodeRecords(expected) + "stray");  // the stray bytes kept
  EXPECT_FALSE(fs::exists(w.PathOf(kDataWorkFile)));
  EXPECT_EQ(w.Slot(135), Moved());  // open on the new file
  // The board is collected from the moved record: three days ahead, within
  // its five days of warning.
  bool listed = false;
  for (const DueEntry& e : loaded.due) listed = listed || (e.record == Moved() && e.day_no == 72);
  EXPECT_TRUE(listed);
}

// Another program writes the data file each time the load starts writing its
// new one, `times` times.
class MeddlingEnv : public EnvWrapper {
 public:
  MeddlingEnv(Env& base, std::function<void()> meddle, int times)
      : EnvWrapper(base), meddle_(std::move(meddle)), times_(times) {}
  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override {
    if (times_ > 0) {
      --times_;
      meddle_();
    }
    return EnvWrapper::CreateFile(path);
  }

 private:
  std::function<void()> meddle_;
  int times_;
};

TEST(LoadDataFileTest, AFileChangedBeforeTheReplacementIsReadAgainAndNeverWrittenOver) {
  for (const int times : {1, kLoadAttempts - 1, kLoadAttempts}) {
    SCOPED_TRACE(times);
    DataFileWorld w;
    WriteFileBytes(w.path(), EncodeRecords(AcrossASector()));
    // The other program's records: one more each time, so that every
    // version has a length of its own.
    int version = 0;
    std::vector<ReminderRecord> theirs = {MakeRecord(3, 3, 0, "Theirs, weekly", "W ")};
    MeddlingEnv env(w.env, [&] {
      theirs.push_back(MakeRecord(5, 5, 0, "Theirs " + std::to_string(++version)));
      WriteFileBytes(w.path(), EncodeRecords(theirs));
    }, times);
    FileTable files(env);
    DataFile data(files);
    data.Open(w.path());
    const LoadedFile loaded = LoadDataFile(data, w.dates, w.clock.Now(), w.temp.path());
    files.CloseAll();
    const std::vector<ReminderRecord> disk = ReadRecords(w.path());
    ASSERT_EQ(disk.size(), theirs.size());
    if (times < kLoadAttempts) {
      // Their last version, moved on: their weekly reminder of 3 March is
      // today's; nothing of the first version read is written back.
      EXPECT_TRUE(loaded.replaced);
      EXPECT_FALSE(loaded.store_error);
      EXPECT_EQ(disk[0].day, 10);
      EXPECT_EQ(loaded.records, static_cast<std::int32_t>(theirs.size()));
    } else {
      // Still changing after every read: their file stays as they left it.
      EXPECT_FALSE(loaded.replaced);
      EXPECT_TRUE(loaded.kept_changing);
      EXPECT_EQ(ReadFileBytes(w.path()), EncodeRecords(theirs));
    }
    EXPECT_FALSE(fs::exists(w.PathOf(kDataWorkFile)));
  }
}

TEST(LoadDataFileTest, APowerCutAfterAnyFileOperationLeavesTheOldRecordsOrTheNew) {
  const std::string old_bytes = EncodeRecords(AcrossASector());
  std::vector<ReminderRecord> moved = AcrossASector();
  moved[134] = Moved();
  const std::string new_bytes = EncodeRecords(moved);

  // The hazard of writing the record in place: torn at the sector boundary,
  // the reminder is left on 27 March, its next two dates lost.
  {
    DataFileWorld w;
    WriteFileBytes(w.path(), old_bytes);
    w.env.StartPowerLog();
    const RecordBytes b = EncodeRecord(Moved());
    w.env.OpenFile(w.path())->WriteAt(134 * kRecordLength, b.data(), b.size());
    w.env.ApplyPowerCut(true);
    const ReminderRecord torn = ReadRecords(w.path())[134];
    EXPECT_EQ(torn.month, 3);
    EXPECT_EQ(torn.day, 27);
  }

  int cuts = 0;
  for (const bool torn : {false, true}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << "power cut after operation " << nth << (torn ? ", torn" : ""));
      ASSERT_LT(nth, 20);
      DataFileWorld w;
      WriteFileBytes(w.path(), old_bytes);
      w.env.StartPowerLog();
      w.data.Open(w.path());
      w.env.CutPowerAfter(nth);
      bool done = false;
      try {
        const LoadedFile loaded = Load(w);
        done = !w.env.power_out() && loaded.replaced && !loaded.store_error;
      } catch (const FileError&) {
      }
      w.files.CloseAll();
      w.env.ApplyPowerCut(torn);
      const std::string disk = ReadFileBytes(w.path());
      EXPECT_TRUE(disk == old_bytes || disk == new_bytes) << disk.size() << " bytes";
      EXPECT_FALSE(fs::exists(w.PathOf(kDataWorkFile)) && disk == new_bytes);
      if (done) {
        EXPECT_EQ(disk, new_bytes);
        break;
      }
      ++cuts;
    }
  }
  EXPECT_GE(cuts, 2 * 5);
}

}  // namespace
}  // namespace tolvek
