// Tells when one file in a folder may have changed, by whatever program:
// written in place, replaced by a rename, deleted or created again.
//
// Built on the system's file-change notification (inotify, through
// QFileSystemWatcher): the program wakes only when the folder or the file
// changes, never to poll. A burst of changes is reported once, after a
// quiet period in which nothing more changed, so that a file written in
// pieces is read once, whole.
//
// A report says only that something may have changed: the folder's other
// files wake it too. Compare FileStamps to know whether the file itself did.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

namespace tolvek {

// What the file system says of a file, enough to tell one version from the
// next: which file the name leads to, its size and its times of change.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at path; exists is false when there is none (or it
// cannot be looked at).
FileStamp StampOf(const std::string& path);

class FileWatch : public QObject {
 public:
  // How long changes must have stopped before they are reported.
  static constexpr int kQuietMs = 250;

  // Watches the file name in folder; reports go to settled. Nothing is
  // reported for what happened before the watch was made.
  FileWatch(const QString& folder, const QString& name, std::function<void()> settled,
            QObject* parent = nullptr, int quiet_ms = kQuietMs);


 private:
  void Changed();
  // The file itself is watched too (the folder alone does not see a write
  // in place); after a rename or deletion the name may lead to a new file.
  void WatchFile();

  QString path_;
  std::function<void()> settled_;
  QFileSystemWatcher watcher_;
  QTimer quiet_;
};

}  // namespace tolvek
