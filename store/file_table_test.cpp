#include "store/file_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <random>
#include <string>

#include "store/fault_env.h"
#include "store/text.h"
#include "tests/support/data_file_world.h"
#include "tests/support/records.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

class FileTableTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return world_.PathOf(name); }

  DataFileWorld world_;
  FileTable& files_ = world_.files;
};

TEST_F(FileTableTest, OpeningCreatesAMissingFileEmptyOnTheLowestFreeNumber) {
  EXPECT_EQ(files_.FreeFile(), 1);
  const auto a = files_.OpenRecordFile(Path("Tolvek.Dat"));
  EXPECT_EQ(a, 1);
  EXPECT_TRUE(fs::exists(Path("Tolvek.Dat")));
  EXPECT_EQ(files_.RecordCount(a), 0);
  const auto b = files_.OpenRecordFile(Path("Tmp.Tmp"));
  EXPECT_EQ(b, 2);
  files_.Close(a);
  EXPECT_EQ(files_.FreeFile(), 1);  // the freed number is the lowest again
  files_.CloseAll();
  EXPECT_EQ(files_.FreeFile(), 1);
}

TEST_F(FileTableTest, HundredByteFileCountsTwoAndKeepsItsTrailingBytes) {
  std::string bytes(100, '\0');
  for (int i = 0; i < 100; ++i) bytes[i] = static_cast<char>(i + 1);
  WriteFileBytes(Path("Tolvek.Dat"), bytes);
  const auto f = files_.OpenRecordFile(Path("Tolvek.Dat"));
  EXPECT_EQ(files_.RecordCount(f), 2);
  ReminderRecord r = MakeRecord(1, 1, 0, "x");
  files_.ReadSlot(f, 3, r);  // exists only in part: reads empty
  EXPECT_EQ(r, ReminderRecord{});
  files_.WriteSlot(f, 1, MakeRecord(4, 5, 0, "kept"));
  EXPECT_EQ(fs::file_size(Path("Tolvek.Dat")), 100u);
  const std::string after = ReadFileBytes(Path("Tolvek.Dat"));
  EXPECT_EQ(after.substr(84), bytes.substr(84));
  // Writing slot 3 overwrites the partial record and grows the file.
  files_.WriteSlot(f, 3, MakeRecord(6, 7, 0, "third"));
  EXPECT_EQ(files_.RecordCount(f), 3);
  files_.ReadSlot(f, 3, r);
  EXPECT_EQ(r, MakeRecord(6, 7, 0, "third"));
}

TEST_F(FileTableTest, WritingPastTheEndGrowsTheFileAndSkippedSlotsReadEmpty) {
  const auto f = files_.OpenRecordFile(Path("Tolvek.Dat"));
  files_.WriteSlot(f, 1, MakeRecord(1, 2, 0, "one"));
  ReminderRecord r = MakeRecord(9, 9, 0, "junk");
  files_.ReadSlot(f, 2, r);  // count + 1: empty, no error
  EXPECT_EQ(r, ReminderRecord{});
  files_.WriteSlot(f, 4, MakeRecord(3, 4, 0, "four"));  // count + 3
  EXPECT_EQ(files_.RecordCount(f), 4);
  for (int slot : {2, 3}) {
    files_.ReadSlot(f, slot, r);
    EXPECT_EQ(r, ReminderRecord{}) << slot;
  }
  // A second number on the same file sees every write at once.
  const auto g = files_.OpenRecordFile(Path("Tolvek.Dat"));
  files_.ReadSlot(g, 4, r);
  EXPECT_EQ(r, MakeRecord(3, 4, 0, "four"));
}

TEST_F(FileTableTest, AnUnopenableFileNamesTheFileAndTheReason) {
  // A read-only folder, as the system reports it (root may write anywhere, so
  // the refusal is injected).
  FaultEnv faulty(Env::Default());
  FileTable files(faulty);
  faulty.FailAt(unsigned(FileOp::Open), 1, EACCES);
  try {
    files.OpenRecordFile(Path("Tolvek.Dat"));
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), Path("Tolvek.Dat"));
    EXPECT_EQ(e.reason(), "Permission denied");
  }
  EXPECT_EQ(files.FreeFile(), 1);  // the number was not taken
  EXPECT_FALSE(fs::exists(Path("Tolvek.Dat")));
}

TEST_F(FileTableTest, InjectedFaultsSurfaceAsFileErrorsAndLeaveTheFileAsItWas) {
  FaultEnv faulty(Env::Default());
  FileTable files(faulty);
  const auto f = files.OpenRecordFile(Path("Tolvek.Dat"));
  files.WriteSlot(f, 1, MakeRecord(1, 2, 0, "kept"));
  const struct {
    FileOp op;
    int error;
    const char* reason;
  } cases[] = {{FileOp::Write, ENOSPC, "No space left on device"},
               {FileOp::Read, EIO, "Input/output error"},
               {FileOp::Sync, EIO, "Input/output error"}};
  for (const auto& c : cases) {
    faulty.FailAt(unsigned(c.op), 1, c.error);
    try {
      ReminderRecord r = MakeRecord(3, 4, 0, "lost");
      files.WriteSlot(f, 1, r);
      files.ReadSlot(f, 1, r);
      files.Sync(f);
      FAIL() << c.reason;
    } catch (const FileError& e) {
      EXPECT_EQ(e.path(), Path("Tolvek.Dat"));
      EXPECT_EQ(e.reason(), c.reason);
    }
    faulty.Disarm();
    if (c.op == FileOp::Write) {
      ReminderRecord r;
      files.ReadSlot(f, 1, r);
      EXPECT_EQ(r, MakeRecord(1, 2, 0, "kept"));
    }
  }
}


// Two handles on one file, random files and random writes (most of them
// rewriting what is there, as the start-up does): the file on disk is byte
// for byte what writing every record gives, whichever handle writes or reads.
TEST_F(FileTableTest, RewritingUnchangedSlotsLeavesTheSameFileAsWritingEverySlot) {
  std::mt19937 rng(8);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 40; ++round) {
    const std::string path = Path(("r" + std::to_string(round) + ".dat").c_str());
    // Whole records and, now and then, a few trailing bytes of a part record.
    std::string expected(static_cast<std::size_t>(pick(8) * kRecordLength + (round % 3 ? 0 : pick(41) + 1)), '\0');
    for (char& c : expected) c = static_cast<char>(pick(4) == 0 ? 0 : 'a' + pick(3));
    WriteFileBytes(path, expected);

    FileTable other(Env::Default());
    const auto a = files_.OpenRecordFile(path);
    const auto b = other.OpenRecordFile(path);
    for (int step = 0; step < 60; ++step) {
      FileTable& writer = pick(2) ? files_ : other;
      const auto no = &writer == &files_ ? a : b;
      const int slot = 1 + pick(static_cast<int>(expected.size() / kRecordLength) + 2);
      ReminderRecord r;
      writer.ReadSlot(no, slot, r);
      if (pick(3) == 0) r.day = static_cast<std::int16_t>(pick(3));  // often the same again
      writer.WriteSlot(no, slot, r);

      // What writing the slot always does: its 42 bytes, the file grown to it.
      const RecordBytes bytes = EncodeRecord(r);
      const std::size_t at = static_cast<std::size_t>(slot - 1) * kRecordLength;
      if (expected.size() < at + kRecordLength) expected.resize(at + kRecordLength, '\0');
      expected.replace(at, kRecordLength, reinterpret_cast<const char*>(bytes.data()), kRecordLength);

      const std::string on_disk = ReadFileBytes(path);
      ASSERT_EQ(on_disk, expected) << "round " << round << ", step " << step;
      ReminderRecord seen;
      (&writer == &files_ ? other : files_).ReadSlot(&writer == &files_ ? b : a, slot, seen);
      ASSERT_EQ(seen, r);
    }
    files_.CloseAll();
  }
}

}  // namespace
}  // namespace tolvek
