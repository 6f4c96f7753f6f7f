/*
 * Wraps another Env so that a counted call throws, a counted read comes back short, or the power
 * goes out after a counted operation. The calls overridden here are checked before they reach the
 * target. While the power log runs, successful changes are recorded against numbered nodes, which
 * stand for file contents apart from the names that point to them. Two name maps, one current and
 * one durable, let ApplyPowerCut rebuild the disk.
 */
#include "store/fault_env.h"

#include <cstring>

namespace tolvek {
namespace {

class FaultFile : public RandomFileWrapper {
 public:
  FaultFile(FaultEnv& env, std::unique_ptr<RandomFile> base, int node)
      : RandomFileWrapper(std::move(base)), env_(env), node_(node) {}

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    env_.Check(FileOp::Read, FileError::Kind::Read, path());
    // Half is rounded down: a request for 9 bytes becomes 4, and 1 becomes 0.
    if (env_.NextReadShort()) n /= 2;
    return target().ReadAt(offset, buffer, n);
  }
  void WriteAt(std::uint64_t offset, const void* data, std::size_t n) override {
    env_.Check(FileOp::Write, FileError::Kind::Write, path());
    target().WriteAt(offset, data, n);
    // Noted after the write, so one that throws leaves no entry in the log.
    if (node_ >= 0) env_.Noted(node_, {offset, std::string(static_cast<const char*>(data), n)});
  }
  std::uint64_t Size() override {
    env_.CheckPower(FileError::Kind::Size, path());
    return target().Size();
  }
  FileIdentity Identity() override {
    env_.CheckPower(FileError::Kind::State, path());
    return target().Identity();
  }
  void Sync() override {
    env_.Check(FileOp::Sync, FileError::Kind::Sync, path());
    target().Sync();
    if (node_ >= 0) env_.Synced(node_, target());
  }
  bool IsAtPath() override {
    env_.CheckPower(FileError::Kind::State, path());
    return target().IsAtPath();
  }

 private:
  FaultEnv& env_;
  int node_;  // in the power log; -1 when not logged
};

std::string ReadWhole(RandomFile& file) {
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

// length may be less than the write's own size, which is how a torn write is applied; a gap before
// the offset is filled with zero bytes.
void Apply(std::string& bytes, const FaultEnv::Write& w, std::size_t length) {
  if (w.truncate) {
    bytes.clear();
    return;
  }
  if (bytes.size() < w.offset + length) bytes.resize(w.offset + length, '\0');
  bytes.replace(w.offset, length, w.bytes, 0, length);
}

}  // namespace

void FaultEnv::FailAt(unsigned mask, int nth, int error_number, bool sticky) {
  mask_ = mask;
  nth_ = nth;
  error_ = error_number;
  sticky_ = sticky;
  count_ = 0;
  fired_ = false;
}

void FaultEnv::ShortReadAt(int nth, bool sticky) {
  short_nth_ = nth;
  short_sticky_ = sticky;
  reads_ = 0;
}

bool FaultEnv::NextReadShort() {
  if (short_nth_ <= 0) return false;
  ++reads_;
  return reads_ == short_nth_ || (short_sticky_ && reads_ > short_nth_);
}

std::optional<FileIdentity> FaultEnv::IdentityAt(const std::string& path) {
  CheckPower(FileError::Kind::State, path);
  return target().IdentityAt(path);
}

void FaultEnv::CheckPower(FileError::Kind kind, const std::string& path) {
  if (power_out_) throw FileError(kind, path, EIO);
}

void FaultEnv::Check(FileOp op, FileError::Kind kind, const std::string& path) {
  CheckPower(kind, path);
  // The flag is raised while this call still goes on, so the next one is the first to be refused.
  // A cut_after_ of 0 never matches, as the count is at least 1 here.
  if (logging_ && op != FileOp::Read && ++power_ops_ == cut_after_) power_out_ = true;  // after this one
  if (!(mask_ & unsigned(op))) return;
  ++count_;
  if (nth_ > 0 && (count_ == nth_ || (sticky_ && count_ > nth_))) {
    fired_ = true;
    throw FileError(kind, path, error_);
  }
}

void FaultEnv::StartPowerLog() {
  logging_ = true;
  power_out_ = false;
  power_ops_ = 0;
  cut_after_ = 0;
  nodes_.clear();
  names_now_.clear();
  names_durable_.clear();
}

// With 4 operations counted and nth 2 the mark is 6: the sixth still gets past the power check.
void FaultEnv::CutPowerAfter(int nth) { cut_after_ = nth > 0 ? power_ops_ + nth : 0; }

int FaultEnv::NewNode(std::string synced) {
  nodes_.push_back(Node{std::move(synced), {}});
  return static_cast<int>(nodes_.size()) - 1;
}

// Callers run this before the target changes the name, because contents found at the first meeting
// are taken as durable; a file just created or cut would be logged wrongly.
int FaultEnv::NodeAt(const std::string& path) {
  if (!logging_) return -1;
  const auto it = names_now_.find(path);
  if (it != names_now_.end()) return it->second;
  // Met for the first time: as it stands on disk, it is durable.
  int node = -1;
  if (target().FileExists(path)) {
    auto file = target().OpenFile(path);
    node = NewNode(ReadWhole(*file));
  }
  names_now_[path] = names_durable_[path] = node;
  return node;
}

void FaultEnv::Noted(int node, Write write) {
  nodes_[static_cast<std::size_t>(node)].pending.push_back(std::move(write));
}

// The file passed in is the wrapped one, so reading it back is neither counted nor refused, even
// when the power goes out with this very sync.
void FaultEnv::Synced(int node, RandomFile& file) {
  Node& n = nodes_[static_cast<std::size_t>(node)];
  n.synced = ReadWhole(file);
  n.pending.clear();
}

void FaultEnv::ApplyPowerCut(bool torn) {
  std::map<std::string, int> names = names_durable_;
  for (const auto& [path, node] : names_now_) names.emplace(path, -1);  // new since: gone
  for (const auto& [path, node] : names) {
    if (node < 0) {
      if (target().FileExists(path)) target().DeleteFile(path);
      continue;
    }
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    std::string bytes = n.synced;
    if (torn && !n.pending.empty()) {
      const Write& last = n.pending.back();
      std::size_t reached = (last.bytes.size() + 1) / 2;
      // A 100-byte write at offset 500 meets the boundary at 512, so 12 bytes reach the disk; at
      // offset 0 it ends before 512, and 50 do.
      const std::uint64_t boundary = (last.offset / kSectorBytes + 1) * kSectorBytes;
      if (boundary < last.offset + last.bytes.size()) reached = static_cast<std::size_t>(boundary - last.offset);
      Apply(bytes, last, last.truncate ? 0 : reached);
    }
    auto file = target().CreateFile(path);
    file->WriteAt(0, bytes.data(), bytes.size());
  }
  // This empties nodes_, so a file still open with a node number would index a node that is gone.
  StartPowerLog();
  logging_ = false;
}

std::unique_ptr<RandomFile> FaultEnv::OpenFile(const std::string& path) {
  Check(FileOp::Open, FileError::Kind::Open, path);
  int node = NodeAt(path);
  auto file = target().OpenFile(path);
  // Only the current map gets the new node, so the name is lost in a power cut unless SyncFolder
  // runs first.
  if (logging_ && node < 0) names_now_[path] = node = NewNode("");  // created empty
  return std::make_unique<FaultFile>(*this, std::move(file), node);
}

std::unique_ptr<RandomFile> FaultEnv::CreateFile(const std::string& path) {
  Check(FileOp::Create, FileError::Kind::Create, path);
  int node = NodeAt(path);
  auto file = target().CreateFile(path);
  if (logging_) {
    if (node < 0) names_now_[path] = node = NewNode("");
    else Noted(node, Write{0, {}, true});
  }
  return std::make_unique<FaultFile>(*this, std::move(file), node);
}

void FaultEnv::DeleteFile(const std::string& path) {
  Check(FileOp::Delete, FileError::Kind::Delete, path);
  NodeAt(path);
  target().DeleteFile(path);
  if (logging_) names_now_[path] = -1;
}

void FaultEnv::RenameFile(const std::string& from, const std::string& to) {
  Check(FileOp::Rename, FileError::Kind::Replace, to);
  const int node = NodeAt(from);
  NodeAt(to);
  target().RenameFile(from, to);
  if (logging_) {
    // The node moves with its unsynced writes: a new file written, renamed without Sync and
    // followed by SyncFolder is found empty after an untorn cut.
    names_now_[to] = node;
    names_now_[from] = -1;
  }
}

void FaultEnv::SyncFolder(const std::string& folder) {
  Check(FileOp::SyncFolder, FileError::Kind::SyncFolder, folder);
  target().SyncFolder(folder);
  // Deleted names carry -1, so their removal becomes durable here as well.
  for (const auto& [path, node] : names_now_) names_durable_[path] = node;
}

std::unique_ptr<FileLock> FaultEnv::TryLock(const std::string& path) {
  Check(FileOp::Lock, FileError::Kind::Lock, path);
  return target().TryLock(path);
}

}  // namespace tolvek
