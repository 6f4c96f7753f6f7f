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

// Runs DataFile on real files in a temporary folder while the tests change those files behind its
// back with plain file calls. DataFile works through files_ on the fault environment env_, which
// can count operations, make one fail or come back short, or log writes so that a power cut can be
// played out. A test usually writes a file, opens or reads it, disturbs it or arms a fault, then
// compares the bytes left on disk with the old or the new records. Faults are switched off again
// before the next case, since the environment is shared within a test.
class DataFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return world_.PathOf(name); }

  // Two old records against three new ones, 84 bytes against 126, so that a record count is enough
  // to tell which of the two files was read.
  const std::vector<ReminderRecord> old_ = {MakeRecord(1, 1, 0, "old one"), MakeRecord(2, 2, 0, "old two")};
  const std::vector<ReminderRecord> new_ = {MakeRecord(3, 3, 0, "new one"), MakeRecord(4, 4, 0, "new two"),
                                            MakeRecord(5, 5, 0, "new three")};
  // Stays declared before env_ and files_: members are initialised in this order, and both
  // references bind to parts of it.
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
  // The rewrite kept the inode, so the open number already sees the new contents. DataFile keeps
  // no records of its own, so the reads below go to the file again.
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
         // copy_file refuses an existing target, so the old name goes first. The old inode stays
         // in use through old.link and the open number, so the copy cannot be given the same one.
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
    // Creating a link fails when its name is taken, and the second case finds the link of the
    // first. In the first case the remove above has nothing to do and reports no error.
    fs::create_hard_link(path, Path("old.link"));
    DataFile data(files_);
    data.Open(path);
    const std::int16_t no = data.FileNo();
    EXPECT_EQ(data.Count(), 2);

    WriteFileBytes(Path("other.dat"), EncodeRecords(new_));
    c.replace(path, Path("other.dat"));
    data.FollowPath();
    // FollowPath frees the number and opens the new file on that same number, so code that
    // remembered the number still reaches the right file.
    EXPECT_EQ(data.FileNo(), no);
    EXPECT_EQ(data.Count(), 3);
    EXPECT_EQ(data.Read(2), new_[1]);
    // Slot 4 is one past the three new records, so the file at path grows to four. Had the number
    // still been on the old file, the write would show up in old.link instead.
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
  // Opening a path creates the file when there is none. FollowPath therefore looks for the name
  // before it closes and reopens; otherwise the deleted file would come back empty and pass for a
  // file without reminders.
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
  // A torn write gets half way: the first 21 of the record's 42 bytes are the new ones, while the
  // rest of slot 1 and the whole of slot 2 stay old.
  std::string torn_bytes = old_bytes;
  torn_bytes.replace(0, kRecordLength / 2, EncodeRecords({changed}).substr(0, kRecordLength / 2));
  auto write_slot1 = [&](Env& env) {
    const RecordBytes b = EncodeRecord(changed);
    // The file object is a temporary, closed at the end of this statement. Closing does not sync,
    // so the write may still be lost.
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
         // The contents are synced but neither the new name nor the rename is, so the restart
         // finds the old file under its name and no work file.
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
         // The reverse order of care: the folder sync makes the rename durable while the contents
         // never were, which leaves an empty data file. This is why Replace syncs the work file
         // before renaming it.
         env.CreateFile(work)->WriteAt(0, new_bytes.data(), new_bytes.size());
         env.RenameFile(work, path);
         env.SyncFolder(world_.temp.path());
       },
       false, "", false},
      {"new file synced, folder not synced: gone", write_work, false, old_bytes, false},
      {"new file synced, folder synced: stays",
       [&](Env& env) {
         // Syncing the folder makes the work file's name durable too, so an interrupted
         // replacement can leave it behind. Replace copes by opening that name empty.
         write_work(env);
         env.SyncFolder(world_.temp.path());
       },
       false, old_bytes, true},
      {"deleted, folder not synced",
       [&](Env& env) { env.DeleteFile(path); }, false, old_bytes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One case leaves the work file behind. It is removed, and the data file reset, before the log
    // starts, so that both belong to the state the cut falls back to.
    fs::remove(work);
    WriteFileBytes(path, old_bytes);
    env_.StartPowerLog();
    c.steps(env_);
    const int ops = env_.power_ops();
    // Guards the cases that expect the old bytes: they would also pass if their steps had never
    // reached the logging environment.
    EXPECT_GT(ops, 0);
    env_.ApplyPowerCut(c.torn);
    EXPECT_EQ(ReadFileBytes(path), c.data);
    EXPECT_EQ(fs::exists(work), c.work_left);
  }
  // Once the power is out, every call fails, as on a dead machine.
  WriteFileBytes(path, old_bytes);
  env_.StartPowerLog();
  env_.CutPowerAfter(1);
  // This open is the one operation let through. The power is out as soon as it is done, so the
  // file object exists but its next call fails.
  auto f = env_.OpenFile(path);
  EXPECT_TRUE(env_.power_out());
  EXPECT_THROW(f->Size(), FileError);
  EXPECT_THROW(env_.SyncFolder(world_.temp.path()), FileError);
  f.reset();
  // Applying the cut is also the restart: the power is back on afterwards and the environment can
  // be used again.
  env_.ApplyPowerCut(false);
  EXPECT_FALSE(env_.power_out());
}

// --- one read per command, and the safe replacement ---

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

TEST_F(DataFileTest, ReadAllReadsTheWholeFileInOneReadAndKeepsItsSlots) {
  const std::string path = Path("Tolvek.Dat");
  // Together with three records this makes 142 bytes: 142 / 42 gives 3 whole records and leaves 16
  // bytes, which are kept in bytes() but belong to no slot.
  const std::string stray = "0123456789ABCDEF";  // 16 bytes that are no record
  WriteFileBytes(path, EncodeRecords(new_) + stray);
  DataFile data(files_);
  data.Open(path);
  env_.CountOnly(unsigned(FileOp::Read));
  RecordSet set = data.ReadAll();
  EXPECT_EQ(env_.count(), 1);
  EXPECT_EQ(set.Count(), 3);
  EXPECT_EQ(set.At(1), new_[0]);
  EXPECT_EQ(set.At(3), new_[2]);
  EXPECT_EQ(set.At(4), ReminderRecord{});  // the stray bytes begin no whole record
  EXPECT_EQ(set.At(0), ReminderRecord{});
  EXPECT_EQ(Text(set.bytes()), ReadFileBytes(path));
  EXPECT_EQ(set.identity(), env_.IdentityAt(path));
  EXPECT_TRUE(data.StillAsRead(set));

  // Put behaves as writing the slot into the file would.
  set.Put(2, old_[0]);
  EXPECT_EQ(set.At(2), old_[0]);
  // Slot 4 begins at byte 126, where the stray bytes begin. Put lengthens the 142 bytes to 168 and
  // writes over all 16 of them.
  set.Put(4, old_[1]);  // over the stray bytes
  EXPECT_EQ(set.Count(), 4);
  EXPECT_EQ(set.At(4), old_[1]);
  // Slot 6 begins at byte 210, so the bytes grow from 168 to 252. The gap that is slot 5 is filled
  // with zeros, which decode as the empty record.
  set.Put(6, old_[1]);  // slot 5 skipped: empty
  EXPECT_EQ(set.Count(), 6);
  EXPECT_EQ(set.At(5), ReminderRecord{});

  // An empty file reads as no records, without a read of its contents.
  WriteFileBytes(path, "");
  env_.CountOnly(unsigned(FileOp::Read));
  EXPECT_EQ(data.ReadAll().Count(), 0);
  EXPECT_EQ(env_.count(), 0);
  data.Close();
}

TEST_F(DataFileTest, AFailedOrShortReadOfTheWholeFileIsReadAgainOrReported) {
  const std::string path = Path("Tolvek.Dat");
  WriteFileBytes(path, EncodeRecords(new_));
  // A failed read leaves ReadAll at once by its exception, so failing once or always gives the
  // same error. A short read is retried, up to three attempts in all. When the second read is the
  // short one, the first attempt has already succeeded and the fault is never met. When all are
  // short the file itself has not changed, hence EIO and not EAGAIN.
  const struct {
    const char* what;
    std::function<void()> arm;
    int error;  // the error reported; none when the records are read all the same
  } cases[] = {
      {"the read fails", [&] { env_.FailAt(unsigned(FileOp::Read), 1, EIO); }, EIO},
      {"every read fails", [&] { env_.FailAt(unsigned(FileOp::Read), 1, EIO, true); }, EIO},
      {"one read comes back short", [&] { env_.ShortReadAt(1); }, 0},
      {"the second comes back short", [&] { env_.ShortReadAt(2); }, 0},
      {"every read comes back short", [&] { env_.ShortReadAt(1, true); }, EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFile data(files_);
    data.Open(path);
    c.arm();
    try {
      const RecordSet set = data.ReadAll();
      // Reached only when ReadAll returned, so a case that expects an error fails here; a case
      // that expects none fails in the handler if something is thrown.
      EXPECT_EQ(c.error, 0);
      EXPECT_EQ(Text(set.bytes()), EncodeRecords(new_));
    } catch (const FileError& e) {
      EXPECT_EQ(e.error_number(), c.error);
      EXPECT_EQ(e.operation(), "read");
      EXPECT_EQ(e.path(), path);
    }
    env_.Disarm();
    env_.ShortReadAt(0);
    data.Close();
    EXPECT_EQ(ReadFileBytes(path), EncodeRecords(new_));
  }

  // A file too large to read in one go is reported, not read.
  fs::resize_file(path, kLargestDataFile + kRecordLength);  // sparse: no disk used
  DataFile data(files_);
  data.Open(path);
  try {
    // The size is compared with the limit before the buffer is allocated, so this costs no memory.
    // A file of exactly kLargestDataFile would still be accepted.
    data.ReadAll();
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.error_number(), EFBIG);
  }
  data.Close();
}

TEST_F(DataFileTest, StillAsReadTellsEveryChangeByAnotherProgram) {
  const std::string path = Path("Tolvek.Dat");
  const auto later = [&] {
    // A change within the same tick of the file system's clock would keep
    // the time: the tests move it on, as a later change would.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
  };
  // Each change shows in a different part of the identity: swapped records keep the length and
  // show in the time, an appended record shows in the length (126 to 168 bytes), and a file
  // renamed over with equal bytes and time shows in the inode. A deleted file has no identity at
  // all, which counts as changed.
  const struct {
    const char* what;
    std::function<void()> change;
    bool still;
  } cases[] = {
      {"untouched", [] {}, true},
      {"opened and read by another program", [&] { (void)ReadFileBytes(path); }, true},
      {"rewritten in place, same length",
       [&] {
         WriteFileBytes(path, EncodeRecords({new_[1], new_[0], new_[2]}));
         later();
       },
       false},
      {"one record appended", [&] { WriteFileBytes(path, EncodeRecords(new_) + EncodeRecords({old_[0]})); }, false},
      {"renamed over with the same bytes",
       [&] {
         WriteFileBytes(Path("other.dat"), EncodeRecords(new_));
         // Copies the time as well, so that nothing but the inode is left to tell the two files
         // apart.
         fs::last_write_time(Path("other.dat"), fs::last_write_time(path));
         fs::rename(Path("other.dat"), path);
       },
       false},
      {"deleted", [&] { fs::remove(path); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    WriteFileBytes(path, EncodeRecords(new_));
    DataFile data(files_);
    data.Open(path);
    const RecordSet set = data.ReadAll();
    c.change();
    EXPECT_EQ(data.StillAsRead(set), c.still);
    data.Close();
  }
}

TEST_F(DataFileTest, ReplaceWritesTheNewFileAndFollowsIt) {
  const std::string path = Path("Tolvek.Dat");
  WriteFileBytes(path, EncodeRecords(old_));
  WriteFileBytes(Path("Tolvek.Dat.new"), "leftover of an earlier run");
  DataFile data(files_);
  data.Open(path);
  const RecordSet read = data.ReadAll();
  ReplaceProgress progress;
  const RecordSet now = data.Replace(read.identity(), Bytes(EncodeRecords(new_)), world_.temp.path(), progress);
  EXPECT_TRUE(progress.replaced);
  EXPECT_EQ(ReadFileBytes(path), EncodeRecords(new_));
  EXPECT_FALSE(fs::exists(Path("Tolvek.Dat.new")));
  EXPECT_EQ(Text(now.bytes()), EncodeRecords(new_));
  EXPECT_TRUE(data.StillAsRead(now));
  // The rename brought in another inode, so the identity from before is spent. A further Replace
  // has to be given the identity of the set this one returned.
  EXPECT_FALSE(data.StillAsRead(read));
  EXPECT_EQ(data.Count(), 3);  // open on the new file
  EXPECT_EQ(data.Read(3), new_[2]);
  data.Close();
}

TEST_F(DataFileTest, ReplaceWritesNothingOverAFileChangedSinceItWasRead) {
  const std::string path = Path("Tolvek.Dat");
  // Two records, as in old_, so the length gives nothing away and the check has to go by inode or
  // time.
  const std::string theirs = EncodeRecords({old_[1], new_[2]});
  for (const bool renamed : {false, true}) {
    SCOPED_TRACE(renamed ? "renamed over" : "rewritten in place");
    WriteFileBytes(path, EncodeRecords(old_));
    DataFile data(files_);
    data.Open(path);
    const RecordSet read = data.ReadAll();
    if (renamed) {
      WriteFileBytes(Path("other.dat"), theirs);
      fs::rename(Path("other.dat"), path);
    } else {
      WriteFileBytes(path, theirs);
      fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
    }
    ReplaceProgress progress;
    // The check runs after the work file is written and synced, just before the rename, so a
    // refusal also has to clear that file away; the line on Tolvek.Dat.new below looks for that.
    EXPECT_THROW(data.Replace(read.identity(), Bytes(EncodeRecords(new_)), world_.temp.path(), progress),
                 DataFileChanged);
    EXPECT_FALSE(progress.replaced);
    EXPECT_EQ(ReadFileBytes(path), theirs);
    EXPECT_FALSE(fs::exists(Path("Tolvek.Dat.new")));
    data.Close();
  }
}

// Every file operation of a replacement failing in turn, and the power going
// after each: the data file holds the old records or the new, whole.
TEST_F(DataFileTest, AFailureOrPowerCutAnywhereInReplaceLeavesTheOldFileOrTheNew) {
  const std::string path = Path("Tolvek.Dat");
  const std::string old_bytes = EncodeRecords(old_), new_bytes = EncodeRecords(new_);
  int failures = 0;
  // Moves the fault one operation further each round and ends with the first round in which it no
  // longer fires, so new steps in Replace are covered without changing a number here.
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    fs::remove(Path("Tolvek.Dat.new"));
    WriteFileBytes(path, old_bytes);
    DataFile data(files_);
    data.Open(path);
    const RecordSet read = data.ReadAll();
    // Armed after the open and the read, so that nth counts operations of Replace alone. The fault
    // fires once, which lets the clean-up delete the work file afterwards.
    env_.FailAt(kEveryWritingOp, nth, EIO);
    ReplaceProgress progress;
    try {
      data.Replace(read.identity(), Bytes(new_bytes), world_.temp.path(), progress);
    } catch (const FileError& e) {
      ++failures;
      EXPECT_EQ(e.error_number(), EIO);
    }
    const bool fired = env_.fired();
    env_.Disarm();
    data.Close();
    // A failure in the reopen or the folder sync comes after the rename: Replace throws, yet the
    // new bytes are in place. progress.replaced tells the two outcomes apart, not the exception.
    EXPECT_EQ(ReadFileBytes(path), progress.replaced ? new_bytes : old_bytes);
    EXPECT_FALSE(fs::exists(Path("Tolvek.Dat.new")));
    if (!fired) break;
  }
  EXPECT_GE(failures, 5);  // create, write, sync, rename, reopen, folder sync

  int cuts = 0;
  for (const bool torn : {false, true}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << "power cut after operation " << nth << (torn ? ", torn" : ""));
      fs::remove(Path("Tolvek.Dat.new"));
      WriteFileBytes(path, old_bytes);
      env_.StartPowerLog();
      bool done = false;
      {
        DataFile data(files_);
        data.Open(path);
        const RecordSet read = data.ReadAll();
        env_.CutPowerAfter(nth);
        ReplaceProgress progress;
        try {
          data.Replace(read.identity(), Bytes(new_bytes), world_.temp.path(), progress);
          // Counts as finished only if Replace returned and the cut never came; a larger nth would
          // then test nothing more.
          done = !env_.power_out();
        } catch (const FileError&) {
        }
        // Does nothing when the power went between the close and the reopen, as the number is no
        // longer open then.
        data.Close();
      }
      env_.ApplyPowerCut(torn);
      const std::string disk = ReadFileBytes(path);
      // progress is no guide here: a cut between the rename and the folder sync may bring the old
      // file back although the rename had been done. Only a Replace that finished promises the new
      // bytes.
      EXPECT_TRUE(disk == old_bytes || disk == new_bytes) << disk.size() << " bytes";
      if (done) {
        EXPECT_EQ(disk, new_bytes);
        break;
      }
      ++cuts;
    }
  }
  // At least five cuts for each of the two modes, so that a loop ending too early does not pass.
  EXPECT_GE(cuts, 2 * 5);
}

}  // namespace
}  // namespace tolvek
