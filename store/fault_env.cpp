#include "store/fault_env.h"

namespace tolvek {
namespace {

class FaultFile : public RandomFile {
 public:
  FaultFile(FaultEnv& env, std::unique_ptr<RandomFile> base) : env_(env), base_(std::move(base)) {}

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    env_.Check(FileOp::Read, "read", path());
    return base_->ReadAt(offset, buffer, n);
  }
  void WriteAt(std::uint64_t offset, const void* data, std::size_t n) override {
    env_.Check(FileOp::Write, "write", path());
    base_->WriteAt(offset, data, n);
  }
  std::uint64_t Size() override { return base_->Size(); }
  void Sync() override {
    env_.Check(FileOp::Sync, "flush", path());
    base_->Sync();
  }
  const std::string& path() const override { return base_->path(); }

 private:
  FaultEnv& env_;
  std::unique_ptr<RandomFile> base_;
};

}  // namespace

void FaultEnv::FailAt(unsigned mask, int nth, int error_number, bool sticky) {
  mask_ = mask;
  nth_ = nth;
  error_ = error_number;
  sticky_ = sticky;
  count_ = 0;
  fired_ = false;
}

void FaultEnv::Check(FileOp op, const std::string& operation, const std::string& path) {
  if (!(mask_ & unsigned(op))) return;
  ++count_;
  if (nth_ > 0 && (count_ == nth_ || (sticky_ && count_ > nth_))) {
    fired_ = true;
    throw FileError(operation, path, error_);
  }
}

std::unique_ptr<RandomFile> FaultEnv::OpenFile(const std::string& path) {
  Check(FileOp::Open, "open", path);
  return std::make_unique<FaultFile>(*this, base_->OpenFile(path));
}

std::unique_ptr<RandomFile> FaultEnv::CreateFile(const std::string& path) {
  Check(FileOp::Create, "create", path);
  return std::make_unique<FaultFile>(*this, base_->CreateFile(path));
}

void FaultEnv::DeleteFile(const std::string& path) {
  Check(FileOp::Delete, "delete", path);
  base_->DeleteFile(path);
}

void FaultEnv::RenameFile(const std::string& from, const std::string& to) {
  Check(FileOp::Rename, "replace", to);
  base_->RenameFile(from, to);
}

void FaultEnv::SyncFolder(const std::string& folder) {
  Check(FileOp::SyncFolder, "flush the folder", folder);
  base_->SyncFolder(folder);
}

std::unique_ptr<FileLock> FaultEnv::TryLock(const std::string& path) {
  Check(FileOp::Lock, "lock", path);
  return base_->TryLock(path);
}

}  // namespace tolvek
