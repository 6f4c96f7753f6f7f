// The reminder record and its 42-byte form on disk.
#pragma once

#include <array>
#include <cstdint>

namespace tolvek {

// Length in bytes of one slot of the data file.
inline constexpr int kRecordLength = 42;

// One reminder. event and repeat hold single-byte Windows-1252 characters,
// exactly as they stand on disk (an empty record holds NUL bytes there).
struct ReminderRecord {
  std::int16_t day_no = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t warn = 0;
  std::array<char, 30> event{};
  std::array<char, 2> repeat{};
  std::int16_t ann = 0;

  bool operator==(const ReminderRecord&) const = default;
};

// The largest day number that the sort and the due board put in order: 999
// was once the sort's mark for a record already taken, and day numbers above
// 998 (a day far past its month's end) have always come after every other.
inline constexpr std::int16_t kLargestOrderedDayNo = 998;

using RecordBytes = std::array<std::uint8_t, kRecordLength>;

// Little-endian integers at offsets 0, 2, 4, 6 and 40; event at 8, repeat at 38.
RecordBytes EncodeRecord(const ReminderRecord& record);
ReminderRecord DecodeRecord(const std::uint8_t* bytes);

}  // namespace tolvek
