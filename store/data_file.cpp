#include "store/data_file.h"

#include <cerrno>

namespace tolvek {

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
  if (!env().FileExists(path_)) throw FileError("find", path_, ENOENT);
  const std::int16_t no = file_no_;
  files_->Close(no);
  files_->Open(no, path_);
}

std::int32_t DataFile::Count() { return files_->RecordCount(file_no_); }

const ReminderRecord& DataFile::Read(std::int32_t slot) {
  files_->ReadSlot(file_no_, slot, buffer_);
  return buffer_;
}

void DataFile::Write(std::int32_t slot, const ReminderRecord& record) {
  buffer_ = record;
  files_->WriteSlot(file_no_, slot, buffer_);
}

void DataFile::Sync() { files_->Sync(file_no_); }

void OpenProgramDataFile(DataFile& data) { data.Open(kDataFile); }

}  // namespace tolvek
