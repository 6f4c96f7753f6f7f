// An Env that passes every call on to another one and can make a chosen call
// fail, or a chosen read come back short, for tests of what the program does when the disk is full, a folder is
// read-only or the device reports an error.
//
// It can also play a power cut: from StartPowerLog on it notes what was
// written and what was made durable (a file's contents by its Sync, the names
// in the folder by SyncFolder). After the chosen number of operations the
// power goes: every later call fails. ApplyPowerCut then leaves on disk what
// a machine would find after the restart: every file as of its last sync,
// every name as of the folder's last sync.
#pragma once

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "store/env_wrapper.h"

namespace tolvek {

enum class FileOp : unsigned {
  Open = 1u << 0,
  Create = 1u << 1,
  Read = 1u << 2,
  Write = 1u << 3,
  Sync = 1u << 4,
  Delete = 1u << 5,
  Rename = 1u << 6,
  SyncFolder = 1u << 7,
  Lock = 1u << 8,
};
inline constexpr unsigned kEveryWritingOp = unsigned(FileOp::Open) | unsigned(FileOp::Create) |
                                            unsigned(FileOp::Write) | unsigned(FileOp::Sync) |
                                            unsigned(FileOp::Delete) | unsigned(FileOp::Rename) |
                                            unsigned(FileOp::SyncFolder);

// The unit a disk writes whole; a write across a boundary can be torn there.
inline constexpr std::uint64_t kSectorBytes = 512;

class FaultEnv : public EnvWrapper {
 public:
  explicit FaultEnv(Env& base) : EnvWrapper(base) {}

  // Counts the calls of the kinds in mask; call number `nth` (from 1) fails
  // with error_number, and with `sticky` every later one of them too.
  void FailAt(unsigned mask, int nth, int error_number = ENOSPC, bool sticky = false);
  void Disarm() { nth_ = 0; }
  // How many calls of the armed kinds were made since FailAt (or ever).
  int count() const { return count_; }
  bool fired() const { return fired_; }
  // Counts calls of the kinds in mask without failing any.
  void CountOnly(unsigned mask) { FailAt(mask, 0); }

  // Read number `nth` (from 1; counted apart from FailAt) stops at half of
  // what it was asked for, as a read does that meets the end of a file that
  // another program has just shortened; with `sticky` every later one too.
  // 0 disarms.
  void ShortReadAt(int nth, bool sticky = false);
  // Whether the read that has just been made is to come back short; for
  // FaultFile.
  bool NextReadShort();

  // --- power cuts ---
  // From now on notes writes, syncs and changes of names; what is on disk
  // now counts as durable. Forgets any earlier log and restores the power.
  void StartPowerLog();
  // The power goes right after the nth operation from now (every kind
  // counts but reads: a read changes nothing on disk); 0 never.
  void CutPowerAfter(int nth);
  bool power_out() const { return power_out_; }
  // Operations counted since StartPowerLog.
  int power_ops() const { return power_ops_; }
  // Makes the disk what the restart finds: each file as of its last sync,
  // each name as of the folder's last sync. With torn, the first part of the
  // last write that was not synced reached the disk all the same: up to the
  // first boundary of a 512-byte sector inside it, as a disk that writes
  // sector by sector leaves it, or its first half when it lies within one
  // sector. Close every file opened through this Env first.
  void ApplyPowerCut(bool torn);

  // Called by files opened through this Env; throws when the call must fail.
  void Check(FileOp op, FileError::Kind kind, const std::string& path);
  // Throws when the power is out; counts nothing.
  void CheckPower(FileError::Kind kind, const std::string& path);

  std::unique_ptr<RandomFile> OpenFile(const std::string& path) override;
  std::unique_ptr<RandomFile> CreateFile(const std::string& path) override;
  void DeleteFile(const std::string& path) override;
  void RenameFile(const std::string& from, const std::string& to) override;
  void SyncFolder(const std::string& folder) override;
  std::optional<FileIdentity> IdentityAt(const std::string& path) override;
  std::unique_ptr<FileLock> TryLock(const std::string& path) override;

  // The power log's view of one file (an inode), for files opened here.
  struct Write {
    std::uint64_t offset = 0;
    std::string bytes;
    bool truncate = false;  // the file was cut to length 0
  };
  struct Node {
    std::string synced;          // the contents as of the last sync
    std::vector<Write> pending;  // what was done since
  };
  // Notes a write (or a cut to length 0) on the file node; for FaultFile.
  void Noted(int node, Write write);
  // The file node's contents are durable now.
  void Synced(int node, RandomFile& file);

 private:
  // The node a name stands for now (-1: none), noting the name first if the
  // log has not met it yet.
  int NodeAt(const std::string& path);
  int NewNode(std::string synced);

  unsigned mask_ = 0;
  int nth_ = 0;
  int error_ = ENOSPC;
  bool sticky_ = false;
  int count_ = 0;
  bool fired_ = false;
  int short_nth_ = 0;
  bool short_sticky_ = false;
  int reads_ = 0;

  bool logging_ = false;
  bool power_out_ = false;
  int power_ops_ = 0;
  int cut_after_ = 0;
  std::vector<Node> nodes_;
  std::map<std::string, int> names_now_;      // -1: no file by that name
  std::map<std::string, int> names_durable_;  // as of the folder's last sync
};

}  // namespace tolvek
