#include "store/file_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

TEST_F(FileTableTest, FailuresNameTheFileAndTheReason) {
  fs::create_directory(dir_ / "locked");
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  try {
    files_.OpenRecordFile(Path("locked/Tolvek.Dat"));
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), Path("locked/Tolvek.Dat"));
    EXPECT_EQ(e.reason(), "Permission denied");
  }
}

}  // namespace
}  // namespace tolvek
