#include "store/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace tolvek {
namespace {

// Reads of a file that changes meanwhile, before giving up.
constexpr int kReadAttempts = 3;

}  // namespace

ReminderRecord RecordSet::At(std::int32_t slot) const {
  if (slot < 1 || slot > Count()) return DecodeRecord(RecordBytes{}.data());
  return DecodeRecord(bytes_.data() + static_cast<std::size_t>(slot - 1) * kRecordLength);
}

void RecordSet::Put(std::int32_t slot, const ReminderRecord& record) {
  if (slot < 1) throw std::out_of_range("slot below 1");
  const std::size_t at = static_cast<std::size_t>(slot - 1) * kRecordLength;
  if (bytes_.size() < at + kRecordLength) bytes_.resize(at + kRecordLength, 0);
  const RecordBytes b = EncodeRecord(record);
  std::copy(b.begin(), b.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
}

void RecordsFingerprint::Add(const ReminderRecord& record) {
  // The record's 42 bytes as six 64-bit words (the last two bytes padded),
  // each mixed in by a multiply and a shift that carries high bits down, so
  // that two changes cannot cancel each other in the top bits.
  const RecordBytes bytes = EncodeRecord(record);
  for (std::size_t at = 0; at < bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, std::min<std::size_t>(8, bytes.size() - at));
    hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
    hash_ ^= hash_ >> 29;
  }
  ++count_;
}

RecordsFingerprint FingerprintOf(const RecordSet& records) {
  RecordsFingerprint fingerprint;
  for (std::int32_t slot = 1; slot <= records.Count(); ++slot) fingerprint.Add(records.At(slot));
  return fingerprint;
}

void DataFile::Open(const std::string& path) {
  const std::int16_t no = files_->FreeFile();
  files_->Open(no, path);
  file_no_ = no;
  path_ = path;
}

void DataFile::Close() {
  if (IsOpen()) files_->Close(file_no_);
}

void DataFile::FollowPath() {
  if (!IsOpen()) return;
  if (files_->IsAtPath(file_no_)) return;
  if (!env().FileExists(path_)) throw FileError(FileError::Kind::Missing, path_, ENOENT);
  const std::int16_t no = file_no_;
  files_->Close(no);
  files_->Open(no, path_);
}

std::int32_t DataFile::Count() { return files_->RecordCount(file_no_); }

ReminderRecord DataFile::Read(std::int32_t slot) {
  ReminderRecord record;
  files_->ReadSlot(file_no_, slot, record);
  return record;
}

void DataFile::Write(std::int32_t slot, const ReminderRecord& record) {
  files_->WriteSlot(file_no_, slot, record);
}

void DataFile::Sync() { files_->Sync(file_no_); }

RecordSet DataFile::ReadAll() {
  for (int attempt = 1;; ++attempt) {
    const FileIdentity before = files_->IdentityOf(file_no_);
    if (before.size > kLargestDataFile) throw FileError(FileError::Kind::Read, path_, EFBIG);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(before.size));
    const std::size_t got =
        bytes.empty() ? 0 : files_->ReadBytes(file_no_, 0, bytes.data(), bytes.size());
    const FileIdentity after = files_->IdentityOf(file_no_);
    if (got == bytes.size() && after == before) return RecordSet(std::move(bytes), before);
    if (attempt == kReadAttempts) throw FileError(FileError::Kind::Read, path_, after == before ? EIO : EAGAIN);
  }
}

bool DataFile::StillAsRead(const FileIdentity& read_from) {
  const std::optional<FileIdentity> now = env().IdentityAt(path_);
  return now && *now == read_from;
}

RecordSet DataFile::Replace(const FileIdentity& read_from, std::vector<std::uint8_t> bytes,
                            const std::string& folder, ReplaceProgress& progress) {
  progress = ReplaceProgress{};
  Env& env = this->env();
  const std::string work = (std::filesystem::path(path_).parent_path() / kDataWorkFile).string();
  std::unique_ptr<RandomFile> out;
  try {
    // Opened empty: whatever an interrupted replacement left under this name
    // is never taken for data.
    out = env.CreateFile(work);
    out->WriteAt(0, bytes.data(), bytes.size());
    out->Sync();
    out.reset();
    // As late as can be: another program's change made since the command
    // read the file is not written over.
    if (!StillAsRead(read_from)) throw DataFileChanged();
    env.RenameFile(work, path_);
    progress.replaced = true;
    Close();
    Reopen();
    // The new name is durable only once the folder is.
    env.SyncFolder(folder);
    return RecordSet(std::move(bytes), files_->IdentityOf(file_no_));
  } catch (...) {
    out.reset();
    if (!progress.replaced) {
      try {
        if (env.FileExists(work)) env.DeleteFile(work);
      } catch (const FileError&) {
        // The leftover is never read; the first failure is the one reported.
      }
    }
    throw;
  }
}

void OpenProgramDataFile(DataFile& data) { data.Open(kDataFile); }

}  // namespace tolvek
