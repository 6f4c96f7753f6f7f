// An Env that passes every call on to another one and can make a chosen call
// fail, for tests of what the program does when the disk is full, a folder is
// read-only or the device reports an error.
#pragma once

#include <cerrno>
#include <string>

#include "store/env.h"

namespace tolvek {

enum class FileOp : unsigned {
  Open = 1u << 0,
  Create = 1u << 1,
  Read = 1u << 2,
  Write = 1u << 3,
  Sync = 1u << 4,
  Delete = 1u << 5,
  Rename = 1u << 6,
  SyncFolder = 1u << 7,
  Lock = 1u << 8,
};
inline constexpr unsigned kEveryWritingOp = unsigned(FileOp::Open) | unsigned(FileOp::Create) |
                                            unsigned(FileOp::Write) | unsigned(FileOp::Sync) |
                                            unsigned(FileOp::Delete) | unsigned(FileOp::Rename) |
                                            unsigned(FileOp::SyncFolder);

class FaultEnv : public Env {
 public:
  explicit FaultEnv(Env& base) : base_(&base) {}

  // Counts the calls of the kinds in mask; call number `nth` (from 1) fails
  // with error_number, and with `sticky` every later one of them too.
  void FailAt(unsigned mask, int nth, int error_number = ENOSPC, bool sticky = false);
  void Disarm() { nth_ = 0; }
  // How many calls of the armed kinds were made since FailAt (or ever).
  int count() const { return count_; }
  bool fired() const { return fired_; }
  // Counts calls of the kinds in mask without failing any.
  void CountOnly(unsigned mask) { FailAt(mask, 0); }

  // Called by files opened through this Env; throws when the call must fail.
  void Check(FileOp op, const std::string& operation, const std::string& path);

  std::unique_ptr<RandomFile> OpenFile(const std::string& path) override;
  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override;
  void DeleteFile(const std::string& path) override;
  void RenameFile(const std::string& from, const std::string& to) override;
  void SyncFolder(const std::string& folder) override;
  bool FileExists(const std::string& path) override { return base_->FileExists(path); }
  void ChangeFolder(const std::string& folder) override { base_->ChangeFolder(folder); }
  std::unique_ptr<FileLock> TryLock(const std::string& path) override;

 private:
  Env* base_;
  unsigned mask_ = 0;
  int nth_ = 0;
  int error_ = ENOSPC;
  bool sticky_ = false;
  int count_ = 0;
  bool fired_ = false;
};

}  // namespace tolvek
