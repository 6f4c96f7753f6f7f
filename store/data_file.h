// The data file "Tolvek.Dat" as the windows use it: the file number it is
// open on and its name. Nothing of its contents is kept: every count and
// read goes to the file.
//
// Another program may rewrite the file, or put another file in its place,
// while it is open. FollowPath, called before a command works on the file,
// moves the open number on to whatever file now has the name, so that the
// command reads and writes the file the user sees, never one that is gone.
#pragma once

#include <cstdint>
#include <string>

#include "store/file_table.h"
#include "store/record.h"

namespace tolvek {

// The program's data file, in the program's folder.
inline constexpr const char* kDataFile = "Tolvek.Dat";

// A fingerprint of records in slot order, to tell whether a file still holds
// the records a window listed without keeping them: equal fingerprints mean
// the same records in the same slots (a 64-bit FNV-1a hash of their bytes, so
// a chance match is out of reach).
class RecordsFingerprint {
 public:
  void Add(const ReminderRecord& record);
  std::int32_t count() const { return count_; }
  bool operator==(const RecordsFingerprint&) const = default;

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
  std::int32_t count_ = 0;
};

class DataFile {
 public:
  explicit DataFile(FileTable& files) : files_(&files) {}
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  FileTable& files() { return *files_; }
  Env& env() { return files_->env(); }

  // Opens path (created empty when missing) on the lowest free file number.
  void Open(const std::string& path);
  // Closes the file number; the name stays for a later Reopen.
  void Close();
  // Opens the name again, on the lowest free file number.
  void Reopen() { Open(path_); }
  bool IsOpen() const { return file_no_ != 0 && files_->IsOpen(file_no_); }
  std::int16_t FileNo() const { return file_no_; }
  const std::string& path() const { return path_; }

  // When another file now has the name, closes the old one and opens that
  // one on the same number. Throws FileError (Missing) when no file has the
  // name any more: it was deleted, and a command must not go on as if the
  // file were merely empty.
  void FollowPath();

  // Records in the file (its length divided by 42).
  std::int32_t Count();
  // Reads slot (from 1); past the end, the empty record.
  ReminderRecord Read(std::int32_t slot);
  // Writes record into slot; past the end the file grows.
  void Write(std::int32_t slot, const ReminderRecord& record);
  // Makes what was written durable.
  void Sync();

 private:
  FileTable* files_;
  std::int16_t file_no_ = 0;
  std::string path_;
};

// Opens the program's data file (relative to the current folder) on the
// lowest free file number: what the main window's every load does, and so the
// state it leaves for the editor.
void OpenProgramDataFile(DataFile& data);

}  // namespace tolvek
