// Writing the export's file whole or not at all: every failing step leaves
// the old file as it was and no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/write_whole.h"
#include "store/fault_env.h"
#include "tests/support/records.h"
#include "tests/support/temp_folder.h"

using namespace tolvek;

TEST(WriteWholeTest, NewAndReplacedFiles) {
  TempFolder folder;
  const std::string path = folder.PathOf("out.ics");
  WriteWholeFile(Env::Default(), path, "first");
  EXPECT_EQ(ReadFileBytes(path), "first");
  WriteWholeFile(Env::Default(), path, "second, longer");
  EXPECT_EQ(ReadFileBytes(path), "second, longer");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(WriteWholeTest, AFailingStepLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    FileOp op;
    const char* expected;  // the file's contents afterwards
  };
  const Case cases[] = {
      {FileOp::Create, "old"}, {FileOp::Write, "old"}, {FileOp::Sync, "old"}, {FileOp::Rename, "old"},
      // The new file is in place, whole; only its name may not be durable yet.
      {FileOp::SyncFolder, "new"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string path = folder.PathOf("out.ics");
    WriteFileBytes(path, "old");
    FaultEnv env(Env::Default());
    env.FailAt(unsigned(c.op), 1, ENOSPC);
    try {
      WriteWholeFile(env, path, "new");
      ADD_FAILURE() << "no error for op " << unsigned(c.op);
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), path) << "the user's file is named, not the temporary one";
      EXPECT_EQ(error.error_number(), ENOSPC);
    }
    EXPECT_EQ(ReadFileBytes(path), c.expected) << unsigned(c.op);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << unsigned(c.op);
  }
}

TEST(WriteWholeTest, AFolderThatIsNotThereIsNamed) {
  TempFolder folder;
  const std::string path = folder.PathOf("missing/out.ics");
  try {
    WriteWholeFile(Env::Default(), path, "x");
    ADD_FAILURE();
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(error.error_number(), ENOENT);
  }
}
