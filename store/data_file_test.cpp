// The data file against other programs: a file rewritten in place, renamed
// over or deleted while it is open; and the power-cut mode of the fault
// environment that the durability tests stand on.
#include "store/data_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "store/fault_env.h"
#include "tests/support/data_file_world.h"
#include "tests/support/records.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

class DataFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return world_.PathOf(name); }

  const std::vector<ReminderRecord> old_ = {MakeRecord(1, 1, 0, "old one"), MakeRecord(2, 2, 0, "old two")};
  const std::vector<ReminderRecord> new_ = {MakeRecord(3, 3, 0, "new one"), MakeRecord(4, 4, 0, "new two"),
                                            MakeRecord(5, 5, 0, "new three")};
  DataFileWorld world_;
  FaultEnv& env_ = world_.env;
  FileTable& files_ = world_.files;
};

TEST_F(DataFileTest, AFileRewrittenInPlaceIsReadAsItNowIs) {
  WriteFileBytes(Path("Tolvek.Dat"), EncodeRecords(old_));
  DataFile data(files_);
  data.Open(Path("Tolvek.Dat"));
  EXPECT_EQ(data.Read(1), old_[0]);
  WriteFileBytes(Path("Tolvek.Dat"), EncodeRecords(new_));  // as `cat other > Tolvek.Dat`
  data.FollowPath();  // the same file: nothing to follow
  EXPECT_EQ(data.Count(), 3);
  EXPECT_EQ(data.Read(1), new_[0]);
  EXPECT_EQ(data.Read(3), new_[2]);
}

TEST_F(DataFileTest, AFileReplacedWhileOpenIsFollowedAndTheOldOneNeverWritten) {
  const struct {
    const char* what;
    std::function<void(const std::string& path, const std::string& other)> replace;
  } cases[] = {
      {"renamed over", [](const std::string& path, const std::string& other) { fs::rename(other, path); }},
      {"deleted and created anew",
       [](const std::string& path, const std::string& other) {
         fs::remove(path);
         fs::copy_file(other, path);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("Tolvek.Dat");
    WriteFileBytes(path, EncodeRecords(old_));
    // A second name keeps the old file to look at after it left the name.
    fs::remove(Path("old.link"));
    fs::create_hard_link(path, Path("old.link"));
    DataFile data(files_);
    data.Open(path);
    const std::int16_t no = data.FileNo();
    EXPECT_EQ(data.Count(), 2);

    WriteFileBytes(Path("other.dat"), EncodeRecords(new_));
    c.replace(path, Path("other.dat"));
    data.FollowPath();
    EXPECT_EQ(data.FileNo(), no);
    EXPECT_EQ(data.Count(), 3);
    EXPECT_EQ(data.Read(2), new_[1]);
    data.Write(4, MakeRecord(6, 6, 0, "added"));
    EXPECT_EQ(ReadRecords(path).size(), 4u);
    EXPECT_EQ(ReadRecords(Path("old.link")), old_);  // never written after it left
    data.Close();
  }
}

TEST_F(DataFileTest, AFileDeletedWhileOpenIsReportedAndNotCreatedAgain) {
  const std::string path = Path("Tolvek.Dat");
  WriteFileBytes(path, EncodeRecords(old_));
  DataFile data(files_);
  data.Open(path);
  fs::remove(path);
  try {
    data.FollowPath();
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::Missing);
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.reason(), "No such file or directory");
  }
  EXPECT_FALSE(fs::exists(path));
}

// What a restart finds after the power went right after the steps.
TEST_F(DataFileTest, APowerCutKeepsWhatWasSyncedOnly) {
  const std::string path = Path("Tolvek.Dat");
  const std::string work = Path("work.new");
  const std::string old_bytes = EncodeRecords(old_), new_bytes = EncodeRecords(new_);
  struct Case {
    const char* what;
    std::function<void(Env&)> steps;
    bool torn;
    std::string data;  // what "Tolvek.Dat" holds after the restart
    bool work_left;
  };
  const ReminderRecord changed = MakeRecord(9, 9, 9, "changed");
  std::string changed_bytes = old_bytes;
  changed_bytes.replace(0, kRecordLength, EncodeRecords({changed}));
  std::string torn_bytes = old_bytes;
  torn_bytes.replace(0, kRecordLength / 2, EncodeRecords({changed}).substr(0, kRecordLength / 2));
  auto write_slot1 = [&](Env& env) {
    const RecordBytes b = EncodeRecord(changed);
    env.OpenFile(path)->WriteAt(0, b.data(), b.size());
  };
  auto write_work = [&](Env& env) {
    auto f = env.CreateFile(work);
    f->WriteAt(0, new_bytes.data(), new_bytes.size());
    f->Sync();
  };
  const Case cases[] = {
      {"write, no sync", write_slot1, false, old_bytes, false},
      {"write, no sync, torn", write_slot1, true, torn_bytes, false},
      {"write, sync",
       [&](Env& env) {
         auto f = env.OpenFile(path);
         const RecordBytes b = EncodeRecord(changed);
         f->WriteAt(0, b.data(), b.size());
         f->Sync();
       },
       true, changed_bytes, false},
      {"synced new file renamed over, folder not synced",
       [&](Env& env) {
         write_work(env);
         env.RenameFile(work, path);
       },
       false, old_bytes, false},
      {"synced new file renamed over, folder synced",
       [&](Env& env) {
         write_work(env);
         env.RenameFile(work, path);
         env.SyncFolder(world_.temp.path());
       },
       false, new_bytes, false},
      {"new file not synced, renamed over, folder synced",
       [&](Env& env) {
         env.CreateFile(work)->WriteAt(0, new_bytes.data(), new_bytes.size());
         env.RenameFile(work, path);
         env.SyncFolder(world_.temp.path());
       },
       false, "", false},
      {"new file synced, folder not synced: gone", write_work, false, old_bytes, false},
      {"new file synced, folder synced: stays",
       [&](Env& env) {
         write_work(env);
         env.SyncFolder(world_.temp.path());
       },
       false, old_bytes, true},
      {"deleted, folder not synced",
       [&](Env& env) { env.DeleteFile(path); }, false, old_bytes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(work);
    WriteFileBytes(path, old_bytes);
    env_.StartPowerLog();
    c.steps(env_);
    const int ops = env_.power_ops();
    EXPECT_GT(ops, 0);
    env_.ApplyPowerCut(c.torn);
    EXPECT_EQ(ReadFileBytes(path), c.data);
    EXPECT_EQ(fs::exists(work), c.work_left);
  }
  // Once the power is out, every call fails, as on a dead machine.
  WriteFileBytes(path, old_bytes);
  env_.StartPowerLog();
  env_.CutPowerAfter(1);
  auto f = env_.OpenFile(path);
  EXPECT_TRUE(env_.power_out());
  EXPECT_THROW(f->Size(), FileError);
  EXPECT_THROW(env_.SyncFolder(world_.temp.path()), FileError);
  f.reset();
  env_.ApplyPowerCut(false);
  EXPECT_FALSE(env_.power_out());
}

}  // namespace
}  // namespace tolvek
