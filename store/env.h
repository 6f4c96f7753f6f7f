// The file-system seam. Every file the program touches goes through an Env,
// so that tests can make any single operation fail (see fault_env.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tolvek {

// A failed file operation: what was attempted, on which file, and why.
class FileError : public std::runtime_error {
 public:
  // What was attempted.
  enum class Kind {
    Open,         // open a file (made empty when missing)
    Create,       // make a file empty, or new
    Read,
    Write,
    Size,         // read a file's length
    Sync,         // make a file's contents durable
    State,        // tell which file a name stands for
    Delete,
    Replace,      // put one file in another's place (a rename)
    OpenFolder,
    SyncFolder,   // make the names in a folder durable
    Lock,
    Missing,      // the file open under a name is gone, and no file has the name
    NotWritable,  // the file or folder may not be changed by this process
    FileNumber,   // a file number that names no open file
    Slot,         // a slot number before the first record
  };

  FileError(Kind kind, std::string path, int error_number);

  Kind kind() const { return kind_; }
  // The operation in words: "open", "flush the folder", ...
  std::string operation() const;
  // Whether path names a folder rather than a file.
  bool on_folder() const;
  const std::string& path() const { return path_; }
  int error_number() const { return error_number_; }
  // The reason in words, as the system describes the error number.
  std::string reason() const;
  // The same failure with its path named in full: a relative path is taken
  // to lie in folder.
  FileError InFolder(const std::string& folder) const;

 private:
  Kind kind_;
  std::string path_;
  int error_number_;
};

// What tells one state of a file from another: the file itself (device and
// inode) and its contents as the file system dates them (length and time of
// the last change). A command that read a file and later finds the same
// identity under its name knows that no other program has replaced or
// rewritten it since, to the resolution of the modification time.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // since the epoch

  bool operator==(const FileIdentity&) const = default;
};

// A file opened for reading and writing at any offset.
class RandomFile {
 public:
  virtual ~RandomFile() = default;
  // Reads up to n bytes at offset; fewer (down to 0) at the end of the file.
  virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;
  // Writes all n bytes at offset; past the end the file grows.
  virtual void WriteAt(std::uint64_t offset, const void* data, std::size_t n) = 0;
  virtual std::uint64_t Size() = 0;
  // The identity of the open file as it stands now.
  virtual FileIdentity Identity() = 0;
  // Makes what was written durable.
  virtual void Sync() = 0;
  // Whether the name the file was opened by still names this very file. False
  // when another program has since deleted it, or put another file in its
  // place (renamed one over it, or deleted and created it anew).
  virtual bool IsAtPath() = 0;
  virtual const std::string& path() const = 0;
};

// Held while a lock on a file is owned; the lock goes with the object.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class Env {
 public:
  virtual ~Env() = default;

  // Opens path for reading and writing; a missing file is created empty.
  virtual std::unique_ptr<RandomFile> OpenFile(const std::string& path) = 0;
  // Opens path empty: an existing file is cut to length 0.
  virtual std::unique_ptr<RandomFile> CreateFile(const std::string& path) = 0;
  virtual void DeleteFile(const std::string& path) = 0;
  // Replaces to with from in one step.
  virtual void RenameFile(const std::string& from, const std::string& to) = 0;
  // Makes the names in a folder durable (after a rename or a new file).
  virtual void SyncFolder(const std::string& folder) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  // The identity of the file path names now; nullopt when no file has the
  // name. Throws FileError when the name cannot be looked up.
  virtual std::optional<FileIdentity> IdentityAt(const std::string& path) = 0;
  // Throws FileError (NotWritable) when this process may not change path: a
  // file it may not write, or a folder in which it may not make, rename or
  // delete files (its permissions, a read-only file system). A path that
  // does not exist passes.
  virtual void CheckWritable(const std::string& path) = 0;
  // Makes folder the current directory.
  virtual void ChangeFolder(const std::string& folder) = 0;
  // Takes an exclusive lock on path (created when missing). Returns null when
  // another process holds it; the lock ends with the process at the latest.
  virtual std::unique_ptr<FileLock> TryLock(const std::string& path) = 0;

  // The real file system.
  static Env& Default();
};

}  // namespace tolvek
