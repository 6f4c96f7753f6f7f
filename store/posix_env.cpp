// The real file system, through POSIX calls. Nothing of a file's contents is
// kept here between calls: every read goes to the file (the system's page
// cache is the cache), so a file that another program rewrites is seen as it
// now is by the next read.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/env.h"

namespace tolvek {

namespace {

// Each phrase is followed by the quoted path in the message, so it must read on into a name.
const char* OperationWords(FileError::Kind kind) {
  using Kind = FileError::Kind;
  switch (kind) {
    case Kind::Open: return "open";
    case Kind::Create: return "create";
    case Kind::Read: return "read";
    case Kind::Write: return "write";
    case Kind::Size: return "read the size of";
    case Kind::Sync: return "flush";
    case Kind::State: return "read the state of";
    case Kind::Delete: return "delete";
    case Kind::Replace: return "replace";
    case Kind::OpenFolder: return "open the folder";
    case Kind::SyncFolder: return "flush the folder";
    case Kind::Lock: return "lock";
    case Kind::Missing: return "find";
    case Kind::NotWritable: return "write";
    case Kind::FileNumber: return "use an unopened file number for";
    case Kind::Slot: return "write before the first record of";
  }
  // Reached only for a value outside the enum. The switch has no default, so a compiler can warn
  // when a new kind lacks its phrase.
  return "use";
}

}  // namespace

// Gives a message such as: open "a.dat": Permission denied. The base class is initialized before
// path_, so path is still intact when the message is built and is moved from only afterwards.
FileError::FileError(Kind kind, std::string path, int error_number)
    : std::runtime_error(std::string(OperationWords(kind)) + " \"" + path + "\": " +
                         std::strerror(error_number)),
      kind_(kind),
      path_(std::move(path)),
      error_number_(error_number) {}

std::string FileError::operation() const { return OperationWords(kind_); }

bool FileError::on_folder() const { return kind_ == Kind::OpenFolder || kind_ == Kind::SyncFolder; }

std::string FileError::reason() const { return std::strerror(error_number_); }

// Puts the folder before a relative path: with folder "/d", "a.dat" becomes "/d/a.dat". An
// absolute or empty path comes back unchanged, and the kind and error number are kept in either
// case.
FileError FileError::InFolder(const std::string& folder) const {
  if (path_.empty() || path_.front() == '/') return *this;
  return FileError(kind_, folder + "/" + path_, error_number_);
}

namespace {

// Device and inode together tell which file it is; size and modification time tell whether its
// contents may have changed. The seconds are widened to 64 bits before they are multiplied into
// nanoseconds.
FileIdentity IdentityOf(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::uint64_t>(st.st_size);
  id.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

// Owns the descriptor from construction on and closes it once, in the destructor. The path is kept
// for error messages and for IsAtPath; reads and writes go through the descriptor, so they stay
// with the opened file even if its name is moved to another.
class PosixFile : public RandomFile {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }

  // pread may return fewer bytes than asked, so the loop goes on from where it stopped until n
  // bytes are in or the file ends. The offset is passed with each call, so no shared file position
  // is moved.
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + done, n - done,
                                  static_cast<off_t>(offset + done));
      if (got < 0) {
        // A signal interrupted the call before it read anything; the same range is asked for
        // again.
        if (errno == EINTR) continue;
        throw FileError(FileError::Kind::Read, path_, errno);
      }
      // Zero bytes means the end of the file. The caller sees it as a count below n, not as an
      // error.
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  // Goes on after a partial write until all n bytes are handed over. If a later pass fails, the
  // bytes of the earlier passes are already in the file. Nothing is durable until Sync.
  void WriteAt(std::uint64_t offset, const void* data, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t put = ::pwrite(fd_, static_cast<const char*>(data) + done, n - done,
                                   static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        throw FileError(FileError::Kind::Write, path_, errno);
      }
      done += static_cast<std::size_t>(put);
    }
  }

  std::uint64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw FileError(FileError::Kind::Size, path_, errno);
    return static_cast<std::uint64_t>(st.st_size);
  }

  FileIdentity Identity() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw FileError(FileError::Kind::State, path_, errno);
    return IdentityOf(st);
  }

  void Sync() override {
    if (::fsync(fd_) != 0) throw FileError(FileError::Kind::Sync, path_, errno);
  }

  // Compares the open descriptor with whatever the path names now. After another file has been
  // renamed over the path, the inodes differ and the answer is false, although this descriptor
  // still reads the old file.
  bool IsAtPath() override {
    struct stat open {}, named {};
    if (::fstat(fd_, &open) != 0) throw FileError(FileError::Kind::State, path_, errno);
    if (::stat(path_.c_str(), &named) != 0) {
      // The name, or a folder on the way to it, is gone: that is an answer, not a failure. Other
      // errors leave the question open and are thrown.
      if (errno == ENOENT || errno == ENOTDIR) return false;
      throw FileError(FileError::Kind::State, path_, errno);
    }
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
  }

  const std::string& path() const override { return path_; }

 private:
  int fd_;
  std::string path_;
};

// A flock lock belongs to the open file description, so closing the descriptor here releases it.
// The lock lasts as long as this object.
class PosixLock : public FileLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  ~PosixLock() override { ::close(fd_); }

 private:
  int fd_;
};

// Returns a descriptor that the caller must close. The mode 0644 counts only when the call creates
// the file, and the umask still narrows it. O_CLOEXEC keeps the descriptor from programs started
// by this process.
int OpenOrThrow(const std::string& path, int flags, FileError::Kind kind) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(kind, path, errno);
  return fd;
}

class PosixEnv : public Env {
 public:
  std::unique_ptr<RandomFile> OpenFile(const std::string& path) override {
    return std::make_unique<PosixFile>(OpenOrThrow(path, O_RDWR | O_CREAT, FileError::Kind::Open), path);
  }

  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override {
    // Unlike OpenFile, this empties a file that already exists.
    return std::make_unique<PosixFile>(OpenOrThrow(path, O_RDWR | O_CREAT | O_TRUNC, FileError::Kind::Create),
                                       path);
  }

  void DeleteFile(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) throw FileError(FileError::Kind::Delete, path, errno);
  }

  // Takes the place of an existing target in one step, so its name leads to either the old file or
  // the new one. The error carries the target path, not the source. Making the new name durable
  // takes a SyncFolder on its folder.
  void RenameFile(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError(FileError::Kind::Replace, to, errno);
  }

  void SyncFolder(const std::string& folder) override {
    const int fd = OpenOrThrow(folder, O_RDONLY | O_DIRECTORY, FileError::Kind::OpenFolder);
    const int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; that is no failure of ours.
    if (rc != 0 && err != EINVAL && err != EROFS) throw FileError(FileError::Kind::SyncFolder, folder, err);
  }

  bool FileExists(const std::string& path) override {
    struct stat st {};
    // Any failure of stat counts as absent, also a folder that may not be searched; IdentityAt
    // tells these cases apart.
    return ::stat(path.c_str(), &st) == 0;
  }

  std::optional<FileIdentity> IdentityAt(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
      throw FileError(FileError::Kind::State, path, errno);
    }
    return IdentityOf(st);
  }

  // A missing file passes the check.
  void CheckWritable(const std::string& path) override {
    // By the effective user, as every open and rename here is checked.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
      throw FileError(FileError::Kind::NotWritable, path, errno);
  }

  // Changes the folder of the whole process: relative paths given to later calls start from the
  // new one.
  void ChangeFolder(const std::string& folder) override {
    if (::chdir(folder.c_str()) != 0) throw FileError(FileError::Kind::OpenFolder, folder, errno);
  }

  // Creates the lock file if needed and does not wait. Null means that the lock is held elsewhere,
  // which includes an earlier TryLock in this same process, because each open has its own
  // description. Other failures throw.
  std::unique_ptr<FileLock> TryLock(const std::string& path) override {
    const int fd = OpenOrThrow(path, O_RDWR | O_CREAT, FileError::Kind::Open);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return nullptr;
      throw FileError(FileError::Kind::Lock, path, err);
    }
    return std::make_unique<PosixLock>(fd);
  }
};

}  // namespace

Env& Env::Default() {
  // Built on the first call and shared by all callers, who must not delete it.
  static PosixEnv env;
  return env;
}

}  // namespace tolvek
