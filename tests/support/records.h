// What tests share about records and data files: a record built from its
// fields, a list of records as the bytes of a data file and back, the events
// of records, and whole files read and written byte for byte.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/date_context.h"
#include "store/record.h"
#include "store/text.h"

namespace tolvek {

// A record from its fields; the texts are padded with blanks to their widths.
inline ReminderRecord MakeRecord(int month, int day, int warn = 0, std::string_view event = "",
                                 std::string_view repeat = "  ", int ann = 0, int day_no = 0) {
  ReminderRecord r;
  r.day_no = static_cast<std::int16_t>(day_no);
  r.month = static_cast<std::int16_t>(month);
  r.day = static_cast<std::int16_t>(day);
  r.warn = static_cast<std::int16_t>(warn);
  r.event = FixedWidth<30>(event);
  r.repeat = FixedWidth<2>(repeat);
  r.ann = static_cast<std::int16_t>(ann);
  return r;
}

// A record from its fields with the day number of its month and day in a
// common year, or in a leap year with leap set; a month outside 1..12 gives
// day number 0.
inline ReminderRecord DatedRecord(int month, int day, int warn = 0, std::string_view event = "",
                                  std::string_view repeat = "  ", int ann = 0, bool leap = false) {
  ReminderRecord r = MakeRecord(month, day, warn, event, repeat, ann);
  if (month >= 1 && month <= 12)
    r.day_no = static_cast<std::int16_t>(day + kCumulativeDays[month] + (leap && month >= 3));
  return r;
}

// The records one after another, as a data file holds them.
inline std::string EncodeRecords(const std::vector<ReminderRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kRecordLength);
  for (const ReminderRecord& r : records) {
    const RecordBytes b = EncodeRecord(r);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

// Every whole record of the bytes; a partial record at the end is left out.
inline std::vector<ReminderRecord> DecodeRecords(const std::string& bytes) {
  std::vector<ReminderRecord> out;
  for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
    out.push_back(DecodeRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
  return out;
}

// The event of a record without its padding, and those of a list.
inline std::string EventOf(const ReminderRecord& r) { return Trim(FieldText(r.event)); }

inline std::vector<std::string> Events(const std::vector<ReminderRecord>& records) {
  std::vector<std::string> out;
  for (const ReminderRecord& r : records) out.push_back(EventOf(r));
  return out;
}

// The whole file; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file's contents with the bytes; throws when it cannot, so
// that no test goes on from a file it did not get.
inline void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Every whole record of a file, read from disk.
inline std::vector<ReminderRecord> ReadRecords(const std::string& path) {
  return DecodeRecords(ReadFileBytes(path));
}

}  // namespace tolvek
