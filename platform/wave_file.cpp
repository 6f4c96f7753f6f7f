/*
 * Reads just enough of a wave file to play it, and finds the file on disk. ReadWaveHeader walks
 * the chunks in order: a usable format chunk must come before the data chunk, and other chunks are
 * skipped. FindAnyCase scans the folder only when the exact name is no regular file. Neither tells
 * why it failed; the result is simply empty.
 */
#include "platform/wave_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace tolvek {
namespace {

// Bytes are read as unsigned so that values from 0x80 up do not turn negative. The top byte is
// widened before its shift, which could overflow an int. Bytes 44 AC 00 00 give 44100.
std::uint32_t Le32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
}

std::uint16_t Le16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

// The codes of the format tag (and of the first two bytes of an extensible
// format's sub-format).
constexpr std::uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;

std::optional<SampleFormat> FormatOf(std::uint16_t tag, int bits) {
  switch (tag) {
    case kPcm:
      if (bits == 8) return SampleFormat::U8;
      if (bits == 16) return SampleFormat::S16LE;
      if (bits == 24) return SampleFormat::S24LE;
      if (bits == 32) return SampleFormat::S32LE;
      return std::nullopt;
    case kFloat: return bits == 32 ? std::optional(SampleFormat::Float32LE) : std::nullopt;
    case kALaw: return bits == 8 ? std::optional(SampleFormat::ALaw) : std::nullopt;
    case kMuLaw: return bits == 8 ? std::optional(SampleFormat::MuLaw) : std::nullopt;
    default: return std::nullopt;
  }
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::optional<WaveFormat> ReadWaveHeader(std::istream& in) {
  std::array<char, 12> riff{};
  if (!in.read(riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  std::optional<WaveFormat> format;
  std::array<char, 8> chunk{};
  while (in.read(chunk.data(), chunk.size())) {
    const std::uint32_t size = Le32(chunk.data() + 4);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      // Sixteen bytes cover the fields read below; the upper limit is the size of body.
      if (size < 16 || size > 1024) return std::nullopt;
      std::array<char, 1024> body{};
      if (!in.read(body.data(), size)) return std::nullopt;
      std::uint16_t tag = Le16(body.data());
      // An extensible format keeps its real code at byte 24. If the chunk is too short for that,
      // the tag stays 0xFFFE and FormatOf refuses it.
      if (tag == kExtensible && size >= 26) tag = Le16(body.data() + 24);
      const int channels = Le16(body.data() + 2);
      const std::uint32_t rate = Le32(body.data() + 4);
      const int block = Le16(body.data() + 12);
      const int bits = Le16(body.data() + 14);
      // The frame size must match exactly: 2 channels of 24 bits need 6 bytes. An accepted format
      // therefore has a frame of at least one byte, so callers can divide by it.
      const std::optional<SampleFormat> samples = FormatOf(tag, bits);
      // The audio server takes up to 32 channels and rates up to 768 000 a second.
      if (!samples || channels < 1 || channels > 32 || rate < 1 || rate > 768000 ||
          block != channels * bits / 8)
        return std::nullopt;
      format = WaveFormat{*samples, channels, rate, block, 0};
      if (size % 2) in.ignore(1);
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!format) return std::nullopt;  // samples of an unknown format
      format->data_bytes = size;
      return format;
    } else {
      // A 3-byte chunk skips 4 bytes. Skipping past the end makes the next read fail, which ends
      // the loop.
      in.ignore(static_cast<std::streamsize>(size) + size % 2);  // chunks are padded to even sizes
    }
  }
  return std::nullopt;
}

std::string FindAnyCase(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path wanted(path);
  // A bare name is looked for in the current folder, so a match there comes back as
  // "./tolvek.wav".
  const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  const std::string name = wanted.filename().string();
  std::error_code error;
  if (fs::is_regular_file(wanted, error)) return path;
  fs::path best;
  fs::file_time_type best_time{};
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    std::error_code ignored;
    if (!SameIgnoringCase(entry, name) || !it->is_regular_file(ignored)) continue;
    const fs::file_time_type changed = fs::last_write_time(it->path(), ignored);
    // A file whose time cannot be read is passed over.
    if (ignored) continue;
    // Equal times: the name first in byte order, so that the choice is the
    // same from one play to the next.
    if (best.empty() || changed > best_time || (changed == best_time && entry < best.filename().string())) {
      best = it->path();
      best_time = changed;
    }
  }
  return best.string();
}

}  // namespace tolvek
