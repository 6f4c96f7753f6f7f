/*
 * Packs a reminder record into its 42 bytes and unpacks it again, field by field at fixed offsets.
 * The layout on disk therefore depends neither on padding in the struct nor on the byte order of
 * the machine. Both directions spell out the same offsets, so they must change together.
 */
#include "store/record.h"

#include <algorithm>

namespace tolvek {
namespace {

// Goes through the unsigned type so that the shift is plain: -2 becomes 0xFFFE and is stored as FE
// FF.
void PutInt16(std::uint8_t* at, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::uint8_t>(u & 0xFF);
  at[1] = static_cast<std::uint8_t>(u >> 8);
}

std::int16_t GetInt16(const std::uint8_t* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

}  // namespace

RecordBytes EncodeRecord(const ReminderRecord& record) {
  RecordBytes out{};
  PutInt16(&out[0], record.day_no);
  PutInt16(&out[2], record.month);
  PutInt16(&out[4], record.day);
  PutInt16(&out[6], record.warn);
  std::copy(record.event.begin(), record.event.end(), out.begin() + 8);
  std::copy(record.repeat.begin(), record.repeat.end(), out.begin() + 38);
  PutInt16(&out[40], record.ann);
  return out;
}

ReminderRecord DecodeRecord(const std::uint8_t* bytes) {
  ReminderRecord r;
  r.day_no = GetInt16(bytes + 0);
  r.month = GetInt16(bytes + 2);
  r.day = GetInt16(bytes + 4);
  r.warn = GetInt16(bytes + 6);
  std::copy(bytes + 8, bytes + 38, r.event.begin());
  std::copy(bytes + 38, bytes + 40, r.repeat.begin());
  r.ann = GetInt16(bytes + 40);
  return r;
}

}  // namespace tolvek
