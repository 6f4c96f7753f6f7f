#include "board/board_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "board/board_load.h"
#include "board/roll_forward.h"
#include "store/env.h"

namespace tolvek {
namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::vector<ReminderRecord>> ReadRecordsOnly(const std::string& path) {
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FileError(FileError::Kind::Open, path, errno);
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) throw FileError(FileError::Kind::Read, path, errno);
  if (!S_ISREG(info.st_mode)) throw FileError(FileError::Kind::Read, path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);

  // One read of the whole file (a few when the system hands out less):
  // another program that replaces the file meanwhile does so by a rename,
  // and this descriptor keeps reading the file it opened.
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileError::Kind::Read, path, errno);
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }

  std::vector<ReminderRecord> records;
  records.reserve(bytes.size() / kRecordLength);
  for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
    records.push_back(DecodeRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
  return records;
}

DateContext DatesOf(const DateTime& day) {
  DateContext dates;
  dates.SetToday(FixedClock(day));
  return dates;
}

void MoveOnInMemory(std::vector<ReminderRecord>& records, const DateTime& day) {
  const DateContext dates = DatesOf(day);
  for (ReminderRecord& r : records) RollToNextOccurrence(r, dates, day);
}

BoardSnapshot BoardAsOf(std::vector<ReminderRecord> records, const DateTime& day) {
  const DateContext dates = DatesOf(day);
  // The records as the load holds the file it read, so that the very code
  // of the load rolls them and collects the board.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * kRecordLength);
  for (const ReminderRecord& r : records) {
    const RecordBytes encoded = EncodeRecord(r);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  RecordSet read(std::move(bytes), FileIdentity{});
  DueTable due;
  RollAndCollect(read, dates, day, due);
  BoardSnapshot board;
  board.rows = EmptyBoardRows();
  board.row_count = OrderDue(due, dates.today_no, day.year, board.rows).rows;
  return board;
}

}  // namespace tolvek
