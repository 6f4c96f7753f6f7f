// An Env that passes every call on to another one. Environments that change
// a few calls (the fault environment, a test's logging environment) derive
// from it and override only those; every call they leave alone, including
// any added to Env later, still reaches the wrapped one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "store/env.h"

namespace tolvek {

class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env& target) : target_(&target) {}

  // The Env every call is passed on to.
  Env& target() const { return *target_; }

  std::unique_ptr<RandomFile> OpenFile(const std::string& path) override {
    return target_->OpenFile(path);
  }
  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override {
    return target_->CreateFile(path);
  }
  void DeleteFile(const std::string& path) override { target_->DeleteFile(path); }
  void RenameFile(const std::string& from, const std::string& to) override {
    target_->RenameFile(from, to);
  }
  void SyncFolder(const std::string& folder) override { target_->SyncFolder(folder); }
  bool FileExists(const std::string& path) override { return target_->FileExists(path); }
  void CheckWritable(const std::string& path) override { target_->CheckWritable(path); }
  std::optional<FileIdentity> IdentityAt(const std::string& path) override {
    return target_->IdentityAt(path);
  }
  void ChangeFolder(const std::string& folder) override { target_->ChangeFolder(folder); }
  std::unique_ptr<FileLock> TryLock(const std::string& path) override {
    return target_->TryLock(path);
  }

 private:
  Env* target_;
};

// The same for an open file: every call passed on to the wrapped file.
class RandomFileWrapper : public RandomFile {
 public:
  explicit RandomFileWrapper(std::unique_ptr<RandomFile> target) : target_(std::move(target)) {}

  RandomFile& target() const { return *target_; }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    return target_->ReadAt(offset, buffer, n);
  }
  void WriteAt(std::uint64_t offset, const void* data, std::size_t n) override {
    target_->WriteAt(offset, data, n);
  }
  std::uint64_t Size() override { return target_->Size(); }
  FileIdentity Identity() override { return target_->Identity(); }
  void Sync() override { target_->Sync(); }
  bool IsAtPath() override { return target_->IsAtPath(); }
  const std::string& path() const override { return target_->path(); }

 private:
  std::unique_ptr<RandomFile> target_;
};

}  // namespace tolvek
