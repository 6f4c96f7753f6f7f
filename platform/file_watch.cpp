#include "platform/file_watch.h"

#include <sys/stat.h>

#include <QFileInfo>

namespace tolvek {

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  FileStamp s;
  s.exists = true;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::int64_t>(st.st_size);
  s.modified_ns = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  s.changed_ns = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

FileWatch::FileWatch(const QString& folder, const QString& name, std::function<void()> settled,
                     QObject* parent, int quiet_ms)
    : QObject(parent),
      path_(folder + QLatin1Char('/') + name),
      settled_(std::move(settled)) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(quiet_ms);
  connect(&quiet_, &QTimer::timeout, this, [this] {
    WatchFile();
    if (settled_) settled_();
  });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Changed(); });
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Changed(); });
  watcher_.addPath(folder);
  WatchFile();
}

void FileWatch::Changed() {
  WatchFile();
  quiet_.start();  // each change starts the quiet period again
}

void FileWatch::WatchFile() {
  // A watch on a file follows the file, not its name: after a rename over
  // it the old watch is gone or stale. Watch whatever the name leads to now.
  watcher_.removePath(path_);
  if (QFileInfo::exists(path_)) watcher_.addPath(path_);
}

}  // namespace tolvek
