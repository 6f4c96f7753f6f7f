// The data file "Tolvek.Dat" as the windows use it: the file number it is
// open on and its name. Nothing of its contents is kept from one command to
// the next:
// a command that needs every record reads the whole file in one go
// (ReadAll) into a RecordSet that lives as long as the command, and a command
// that changes records writes the file anew (Replace), after checking that
// the file is still the one it read.
//
// Another program may rewrite the file, or put another file in its place,
// while it is open. FollowPath, called before a command works on the file,
// moves the open number on to whatever file now has the name, so that the
// command reads and writes the file the user sees, never one that is gone.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/file_table.h"
#include "store/record.h"

namespace tolvek {

// The program's data file, in the program's folder.
inline constexpr const char* kDataFile = "Tolvek.Dat";
// The name a new data file is written under, beside the data file, before
// it takes the data file's place.
inline constexpr const char* kDataWorkFile = "Tolvek.Dat.new";
// The sort's copy of the records it wrote, beside the data file.
inline constexpr const char* kSortCopyName = "Tmp.Tmp";

// The largest data file a command reads in one go (about six million
// records); a larger one is reported as too large rather than filling memory.
inline constexpr std::uint64_t kLargestDataFile = std::uint64_t{256} << 20;

// The data file's bytes as one command read them, in one go, with the
// identity of the file they came from. A command reads the file into one,
// works on it and drops it when it ends; nothing of it is kept for the next
// command. Slots behave as in the file: counted from 1, a slot past the last
// whole record reads as the empty record, and bytes after the last whole
// record belong to no record (they are kept, untouched, unless Put writes the
// slot they begin).
class RecordSet {
 public:
  RecordSet() = default;
  RecordSet(std::vector<std::uint8_t> bytes, FileIdentity identity)
      : bytes_(std::move(bytes)), identity_(identity) {}

  // Whole records: the length divided by 42, the remainder dropped.
  std::int32_t Count() const { return static_cast<std::int32_t>(bytes_.size() / kRecordLength); }
  // Slot from 1; past the last whole record, or below 1, the empty record.
  ReminderRecord At(std::int32_t slot) const;
  // Writes record into slot (from 1), as writing it into the file would: a
  // slot past the end makes the bytes longer, skipped slots empty records.
  void Put(std::int32_t slot, const ReminderRecord& record);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // The bytes, moved out (for writing them without a copy).
  std::vector<std::uint8_t> TakeBytes() && { return std::move(bytes_); }
  // The file the bytes were read from (or written to), as it stood then.
  const FileIdentity& identity() const { return identity_; }

 private:
  std::vector<std::uint8_t> bytes_;
  FileIdentity identity_;
};

// Replace found that another program changed or replaced the data file after
// the command read it: nothing was written, the data file is as the other
// program left it. The command decides what to tell (the load reads the file
// again; the editor says that another program changed it).
class DataFileChanged : public std::runtime_error {
 public:
  DataFileChanged() : std::runtime_error("the data file was changed by another program") {}
};

// How far a Replace came; filled in as it goes, so that it also tells after a
// failure.
struct ReplaceProgress {
  bool replaced = false;  // the new file has taken the data file's name
};

// A fingerprint of records in slot order, to tell whether a file still holds
// the records a window listed without keeping them: equal fingerprints mean
// the same records in the same slots (a 64-bit hash of their bytes, so a
// chance match is out of reach).
class RecordsFingerprint {
 public:
  void Add(const ReminderRecord& record);
  std::int32_t count() const { return count_; }
  bool operator==(const RecordsFingerprint&) const = default;

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
  std::int32_t count_ = 0;
};

// The fingerprint of every whole record of records, in slot order.
RecordsFingerprint FingerprintOf(const RecordSet& records);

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

  // Reads the whole file through its open number in one go (one read call
  // for the contents, one look at the file's state before and after). When
  // the file changed while it was read (its identity differs afterwards, or
  // the read came back short) it is read again, a few times at most. Throws
  // FileError: the read failed, the file kept changing (EAGAIN), a read kept
  // coming back short (EIO), or the file is larger than kLargestDataFile
  // (EFBIG).
  RecordSet ReadAll();

  // Whether the name still names the very file, unchanged, that `read` was
  // read from: the same device and inode, length and modification time.
  bool StillAsRead(const FileIdentity& read_from);
  bool StillAsRead(const RecordSet& read) { return StillAsRead(read.identity()); }

  // Puts bytes in the data file's place, so that a power cut or a crash at
  // any point leaves the old file or the new one, whole: writes them under
  // kDataWorkFile beside it (created empty), syncs that file, checks that the
  // data file is still the one the command read (read_from, the identity of
  // its RecordSet; StillAsRead), renames the new file
  // over it and syncs folder (the data file's folder, named in full should
  // that fail). On return the data file is open again, on the new file, and
  // everything is on disk; the result holds the bytes written and the new
  // file's identity, for the command to go on with.
  // Throws DataFileChanged when the check finds the file changed: nothing is
  // written. Throws FileError; until progress.replaced the data file is as it
  // was and the work file is gone.
  RecordSet Replace(const FileIdentity& read_from, std::vector<std::uint8_t> bytes,
                    const std::string& folder, ReplaceProgress& progress);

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
