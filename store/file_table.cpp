/*
 * Keeps a table of open files under small numbers and turns a record slot into a byte offset in
 * the file. Calls on a file look the number up in FileOf, which throws for one that is not open,
 * and records pass through the codec in record.h on the way. No record stays in memory between
 * calls.
 */
#include "store/file_table.h"

#include <cerrno>
#include <stdexcept>

namespace tolvek {

std::int16_t FileTable::FreeFile() const {
  std::int16_t n = 1;
  while (files_.count(n)) ++n;
  return n;
}

void FileTable::Open(std::int16_t file_no, const std::string& path) {
  if (IsOpen(file_no)) throw std::logic_error("file number already in use");
  // The right side runs first, so when OpenFile throws, no entry is made and the number stays
  // free.
  files_[file_no] = env_->OpenFile(path);
}

std::int16_t FileTable::OpenRecordFile(const std::string& path) {
  const std::int16_t n = FreeFile();
  Open(n, path);
  return n;
}

RandomFile& FileTable::FileOf(std::int16_t file_no) const {
  const auto it = files_.find(file_no);
  if (it == files_.end()) throw FileError(FileError::Kind::FileNumber, "file number " + std::to_string(file_no), EBADF);
  return *it->second;
}

void FileTable::ReadSlot(std::int16_t file_no, std::int32_t slot, ReminderRecord& record) {
  RecordBytes bytes{};
  if (slot >= 1) {
    const std::uint64_t offset = static_cast<std::uint64_t>(slot - 1) * kRecordLength;
    // A short read is blanked whole: in a 100-byte file slot 3 starts at byte 84 and yields 16
    // bytes, so the record reads as empty, not half filled.
    if (FileOf(file_no).ReadAt(offset, bytes.data(), bytes.size()) < bytes.size()) bytes.fill(0);
  }
  record = DecodeRecord(bytes.data());
}

void FileTable::WriteSlot(std::int16_t file_no, std::int32_t slot, const ReminderRecord& record) {
  if (slot < 1) throw FileError(FileError::Kind::Slot, PathOf(file_no), EINVAL);
  const RecordBytes bytes = EncodeRecord(record);
  FileOf(file_no).WriteAt(static_cast<std::uint64_t>(slot - 1) * kRecordLength, bytes.data(),
                          bytes.size());
}

std::int32_t FileTable::RecordCount(std::int16_t file_no) {
  return static_cast<std::int32_t>(FileOf(file_no).Size() / kRecordLength);
}

void FileTable::Sync(std::int16_t file_no) { FileOf(file_no).Sync(); }

const std::string& FileTable::PathOf(std::int16_t file_no) const { return FileOf(file_no).path(); }

void FileTable::Close(std::int16_t file_no) { files_.erase(file_no); }

void FileTable::CloseAll() { files_.clear(); }

}  // namespace tolvek
