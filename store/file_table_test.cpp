#include "store/file_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>

#include "store/fault_env.h"
#include "store/text.h"

namespace tolvek {
namespace {

namespace fs = std::filesystem;

class FileTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tolvek-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    files_.CloseAll();
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  static ReminderRecord Make(int month, int day, const char* event) {
    ReminderRecord r;
    r.Month = static_cast<std::int16_t>(month);
    r.Day = static_cast<std::int16_t>(day);
    r.Event = FixedWidth<30>(event);
    r.Repeat = FixedWidth<2>("");
    return r;
  }

  fs::path dir_;
  FileTable files_{Env::Default()};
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
  std::ofstream(Path("Tolvek.Dat"), std::ios::binary).write(bytes.data(), 100);
  const auto f = files_.OpenRecordFile(Path("Tolvek.Dat"));
  EXPECT_EQ(files_.RecordCount(f), 2);
  ReminderRecord r = Make(1, 1, "x");
  files_.ReadSlot(f, 3, r);  // exists only in part: reads empty
  EXPECT_EQ(r, ReminderRecord{});
  files_.WriteSlot(f, 1, Make(4, 5, "kept"));
  EXPECT_EQ(fs::file_size(Path("Tolvek.Dat")), 100u);
  std::ifstream in(Path("Tolvek.Dat"), std::ios::binary);
  std::string after((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(after.substr(84), bytes.substr(84));
  // Writing slot 3 overwrites the partial record and grows the file.
  files_.WriteSlot(f, 3, Make(6, 7, "third"));
  EXPECT_EQ(files_.RecordCount(f), 3);
  files_.ReadSlot(f, 3, r);
  EXPECT_EQ(r, Make(6, 7, "third"));
}

TEST_F(FileTableTest, WritingPastTheEndGrowsTheFileAndSkippedSlotsReadEmpty) {
  const auto f = files_.OpenRecordFile(Path("Tolvek.Dat"));
  files_.WriteSlot(f, 1, Make(1, 2, "one"));
  ReminderRecord r = Make(9, 9, "junk");
  files_.ReadSlot(f, 2, r);  // count + 1: empty, no error
  EXPECT_EQ(r, ReminderRecord{});
  files_.WriteSlot(f, 4, Make(3, 4, "four"));  // count + 3
  EXPECT_EQ(files_.RecordCount(f), 4);
  for (int slot : {2, 3}) {
    files_.ReadSlot(f, slot, r);
    EXPECT_EQ(r, ReminderRecord{}) << slot;
  }
  // A second number on the same file sees every write at once.
  const auto g = files_.OpenRecordFile(Path("Tolvek.Dat"));
  files_.ReadSlot(g, 4, r);
  EXPECT_EQ(r, Make(3, 4, "four"));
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
  files.WriteSlot(f, 1, Make(1, 2, "kept"));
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
      ReminderRecord r = Make(3, 4, "lost");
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
      EXPECT_EQ(r, Make(1, 2, "kept"));
    }
  }
}

}  // namespace
}  // namespace tolvek
