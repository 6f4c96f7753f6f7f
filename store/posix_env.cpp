// The real file system, through POSIX calls.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "store/env.h"

namespace tolvek {

FileError::FileError(std::string operation, std::string path, int error_number)
    : std::runtime_error(operation + " \"" + path + "\": " + std::strerror(error_number)),
      operation_(std::move(operation)),
      path_(std::move(path)),
      error_number_(error_number) {}

std::string FileError::reason() const { return std::strerror(error_number_); }

namespace {

// The bytes of one file as this process last read or wrote them, shared by
// every handle open on the same file (the same device and inode). Reads are
// served from memory; every write goes to the file at once and then into the
// image, so what is on disk never lags behind. Only this process writes the
// program's files while it runs (the program folder is locked), so the image
// cannot go stale behind its back.
struct Image {
  bool loaded = false;
  std::vector<char> bytes;
};

class ImageTable {
 public:
  std::shared_ptr<Image> For(dev_t dev, ino_t ino) {
    std::lock_guard lock(mutex_);
    auto& weak = images_[{dev, ino}];
    auto image = weak.lock();
    if (!image) {
      image = std::make_shared<Image>();
      weak = image;
    }
    return image;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<Image>> images_;
};

ImageTable& Images() {
  static ImageTable table;
  return table;
}

class PosixFile : public RandomFile {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0) image_ = Images().For(st.st_dev, st.st_ino);
    else image_ = std::make_shared<Image>();
  }
  ~PosixFile() override { ::close(fd_); }

  // An existing file was cut to length 0 when it was opened.
  void Truncated() {
    image_->bytes.clear();
    image_->loaded = true;
  }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    Load();
    const auto& bytes = image_->bytes;
    if (offset >= bytes.size()) return 0;
    const std::size_t got = std::min<std::uint64_t>(n, bytes.size() - offset);
    std::memcpy(buffer, bytes.data() + offset, got);
    return got;
  }

  void WriteAt(std::uint64_t offset, const void* data, std::size_t n) override {
    Load();
    // The file holds these very bytes already (the image is what it holds):
    // writing them again would change nothing on disk. The start-up rewrites
    // every record and most come back unchanged, so this saves a system call
    // for each of them.
    if (offset + n <= image_->bytes.size() &&
        std::memcmp(image_->bytes.data() + offset, data, n) == 0)
      return;
    std::size_t done = 0;
    while (done < n) {
      const ssize_t put = ::pwrite(fd_, static_cast<const char*>(data) + done, n - done,
                                   static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        image_->loaded = false;  // part may have reached the file: read it again
        throw FileError("write", path_, err);
      }
      done += static_cast<std::size_t>(put);
    }
    auto& bytes = image_->bytes;
    if (bytes.size() < offset + n) bytes.resize(offset + n, 0);
    std::memcpy(bytes.data() + offset, data, n);
  }

  std::uint64_t Size() override {
    Load();
    return image_->bytes.size();
  }

  void Sync() override {
    if (::fsync(fd_) != 0) throw FileError("flush", path_, errno);
  }

  const std::string& path() const override { return path_; }

 private:
  void Load() {
    if (image_->loaded) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw FileError("read the size of", path_, errno);
    std::vector<char> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(done));
      if (got < 0) {
        if (errno == EINTR) continue;
        throw FileError("read", path_, errno);
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    image_->bytes = std::move(bytes);
    image_->loaded = true;
  }

  int fd_;
  std::string path_;
  std::shared_ptr<Image> image_;
};

class PosixLock : public FileLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  ~PosixLock() override { ::close(fd_); }

 private:
  int fd_;
};

int OpenOrThrow(const std::string& path, int flags, const char* operation) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(operation, path, errno);
  return fd;
}

class PosixEnv : public Env {
 public:
  std::unique_ptr<RandomFile> OpenFile(const std::string& path) override {
    return std::make_unique<PosixFile>(OpenOrThrow(path, O_RDWR | O_CREAT, "open"), path);
  }

  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override {
    auto file =
        std::make_unique<PosixFile>(OpenOrThrow(path, O_RDWR | O_CREAT | O_TRUNC, "create"), path);
    file->Truncated();
    return file;
  }

  void DeleteFile(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) throw FileError("delete", path, errno);
  }

  void RenameFile(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError("replace", to, errno);
  }

  void SyncFolder(const std::string& folder) override {
    const int fd = OpenOrThrow(folder, O_RDONLY | O_DIRECTORY, "open the folder");
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; that is no failure of ours.
    if (rc != 0 && err != EINVAL && err != EROFS) throw FileError("flush the folder", folder, err);
  }

  bool FileExists(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }

  void ChangeFolder(const std::string& folder) override {
    if (::chdir(folder.c_str()) != 0) throw FileError("open the folder", folder, errno);
  }

  std::unique_ptr<FileLock> TryLock(const std::string& path) override {
    const int fd = OpenOrThrow(path, O_RDWR | O_CREAT, "open");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return nullptr;
      throw FileError("lock", path, err);
    }
    return std::make_unique<PosixLock>(fd);
  }
};

}  // namespace

Env& Env::Default() {
  static PosixEnv env;
  return env;
}

}  // namespace tolvek
