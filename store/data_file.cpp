#include "store/data_file.h"

#include <cerrno>

namespace tolvek {

void RecordsFingerprint::Add(const ReminderRecord& record) {
  for (const std::uint8_t byte : EncodeRecord(record)) {
    hash_ ^= byte;
    hash_ *= 1099511628211ull;
  }
  ++count_;
}

void DataFile::Open(const std::string& path) {
  const std::int16_t no = files_->FreeFile();
  files_->Open(no, path);
  file_no_ = no;
  path_ = path;
}

void DataFile::Close() {
  if (IsOpen()) files_->Close(file_no_);
}

void DataFile::FollowPath() {
  if (!IsOpen()) return;
  if (files_->IsAtPath(file_no_)) return;
  if (!env().FileExists(path_)) throw FileError(FileError::Kind::Missing, path_, ENOENT);
  const std::int16_t no = file_no_;
  files_->Close(no);
  files_->Open(no, path_);
}

std::int32_t DataFile::Count() { return files_->RecordCount(file_no_); }

ReminderRecord DataFile::Read(std::int32_t slot) {
  ReminderRecord record;
  files_->ReadSlot(file_no_, slot, record);
  return record;
}

void DataFile::Write(std::int32_t slot, const ReminderRecord& record) {
  files_->WriteSlot(file_no_, slot, record);
}

void DataFile::Sync() { files_->Sync(file_no_); }

void OpenProgramDataFile(DataFile& data) { data.Open(kDataFile); }

}  // namespace tolvek
