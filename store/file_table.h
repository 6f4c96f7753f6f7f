// Record files addressed by small file numbers, as the rest of the program
// uses them: the lowest free number, slots counted from 1, a slot past the
// end reading as the empty record and writing past the end growing the file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "store/env.h"
#include "store/record.h"

namespace tolvek {

class FileTable {
 public:
  explicit FileTable(Env& env) : env_(&env) {}

  Env& env() { return *env_; }

  // The smallest file number not in use (from 1).
  std::int16_t FreeFile() const;
  bool IsOpen(std::int16_t file_no) const { return files_.count(file_no) != 0; }

  // Opens path on file number file_no (which must be free); a missing file is
  // created empty. Throws FileError.
  void Open(std::int16_t file_no, const std::string& path);
  // Takes the lowest free number, opens path on it and returns the number.
  std::int16_t OpenRecordFile(const std::string& path);

  // Slot 1 is the first record. A slot past the last whole record (also one
  // that exists only in part) reads as the empty record.
  void ReadSlot(std::int16_t file_no, std::int32_t slot, ReminderRecord& record);
  // A slot past the end makes the file longer; skipped slots read empty.
  void WriteSlot(std::int16_t file_no, std::int32_t slot, const ReminderRecord& record);
  // Length in bytes divided by 42, the remainder dropped.
  std::int32_t RecordCount(std::int16_t file_no);
  // Makes what was written to the file durable.
  void Sync(std::int16_t file_no);
  // Up to n bytes from offset, in one go; fewer at the end of the file.
  std::size_t ReadBytes(std::int16_t file_no, std::uint64_t offset, void* buffer, std::size_t n) {
    return FileOf(file_no).ReadAt(offset, buffer, n);
  }
  // Writes all n bytes at offset, in one go; past the end the file grows.
  void WriteBytes(std::int16_t file_no, std::uint64_t offset, const void* data, std::size_t n) {
    FileOf(file_no).WriteAt(offset, data, n);
  }
  // The identity of the file open on file_no, as it stands now.
  FileIdentity IdentityOf(std::int16_t file_no) { return FileOf(file_no).Identity(); }
  // Whether the file's name still names the file open on file_no.
  bool IsAtPath(std::int16_t file_no) { return FileOf(file_no).IsAtPath(); }
  const std::string& PathOf(std::int16_t file_no) const;

  void Close(std::int16_t file_no);
  void CloseAll();
  void Delete(const std::string& path) { env_->DeleteFile(path); }

 private:
  RandomFile& FileOf(std::int16_t file_no) const;

  Env* env_;
  std::map<std::int16_t, std::unique_ptr<RandomFile>> files_;
};

}  // namespace tolvek
