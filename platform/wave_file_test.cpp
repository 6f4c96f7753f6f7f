// Wave headers as the sound player reads them, and the sound file's name
// spelled in any case.
#include "platform/wave_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temp_folder.h"

namespace tolvek {
namespace {

// Writes the low byte first: 22050 in four bytes becomes 22 56 00 00.
std::string Le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// The size field leaves out the padding byte: "abc" declares 3 but takes 12 bytes in all, with the
// id and the size.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string s = id + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
  if (body.size() % 2) s += '\0';
  return s;
}

// A negative block means the matching frame size is worked out, such as 6 for 2 channels of 24
// bits. Cases that need another frame size pass their own.
std::string Fmt(int tag, int channels, std::uint32_t rate, int bits, int block = -1, int ext_tag = 0) {
  if (block < 0) block = channels * bits / 8;
  std::string body = Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2);
  // The extension adds 24 bytes to the basic 16. Its tag lands at byte 24, where ReadWaveHeader
  // looks for it; the filler after it is not checked.
  if (ext_tag) body += Le(22, 2) + Le(bits, 2) + Le(0, 4) + Le(ext_tag, 2) + std::string(14, '\x10');
  return Chunk("fmt ", body);
}

// The outer size counts "WAVE" and the chunks. ReadWaveHeader does not compare it with the real
// length.
std::string Riff(const std::string& chunks) { return "RIFF" + Le(4 + chunks.size(), 4) + "WAVE" + chunks; }

TEST(WaveFile, Headers) {
  // Not zero, so that a buffer still holding its initial zeros cannot pass for samples that were
  // read.
  const std::string samples(8, '\x7F');
  const struct {
    const char* what;
    std::string file;
    // Rows with false leave the fields below at their defaults, which are not compared.
    bool playable;
    // What a playable file holds.
    SampleFormat format = SampleFormat::S16LE;
    int channels = 0;
    std::uint32_t rate = 0;
    int frame_bytes = 0;
  } cases[] = {
      {"16-bit mono", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", samples)), true, SampleFormat::S16LE, 1, 22050, 2},
      {"8-bit stereo after an odd-sized chunk",
       Riff(Chunk("LIST", "abc") + Fmt(1, 2, 8000, 8) + Chunk("data", samples)), true, SampleFormat::U8, 2, 8000, 2},
      {"float", Riff(Fmt(3, 2, 48000, 32) + Chunk("data", samples)), true, SampleFormat::Float32LE, 2, 48000, 8},
      {"extensible 24-bit", Riff(Fmt(0xFFFE, 2, 44100, 24, -1, 1) + Chunk("data", samples)), true,
       SampleFormat::S24LE, 2, 44100, 6},
      {"mu-law", Riff(Fmt(7, 1, 8000, 8) + Chunk("data", samples)), true, SampleFormat::MuLaw, 1, 8000, 1},
      {"no RIFF", "RIFX" + Riff(Fmt(1, 1, 8000, 16) + Chunk("data", samples)).substr(4), false},
      {"empty file", "", false},
      {"header only", Riff(""), false},
      {"no data chunk", Riff(Fmt(1, 1, 8000, 16)), false},
      {"data before its format", Riff(Chunk("data", samples) + Fmt(1, 1, 8000, 16)), false},
      {"compressed (ADPCM)", Riff(Fmt(2, 1, 8000, 4, 256) + Chunk("data", samples)), false},
      {"frame size that does not add up", Riff(Fmt(1, 2, 8000, 16, 3) + Chunk("data", samples)), false},
      {"no channels", Riff(Fmt(1, 0, 8000, 16) + Chunk("data", samples)), false},
      {"no rate", Riff(Fmt(1, 1, 0, 16) + Chunk("data", samples)), false},
      {"format cut short", Riff(Fmt(1, 1, 8000, 16)).substr(0, 30), false},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.file);
    const std::optional<WaveFormat> wave = ReadWaveHeader(in);
    // A mismatch ends the whole test here, because the checks below read the value inside wave.
    ASSERT_EQ(wave.has_value(), c.playable) << c.what;
    if (!wave) continue;
    EXPECT_EQ(wave->format, c.format) << c.what;
    EXPECT_EQ(wave->channels, c.channels) << c.what;
    EXPECT_EQ(wave->rate, c.rate) << c.what;
    EXPECT_EQ(wave->frame_bytes, c.frame_bytes) << c.what;
    EXPECT_EQ(wave->data_bytes, samples.size()) << c.what;
    // The stream stands at the first sample.
    std::string first(samples.size(), '\0');
    // This fails if the reader stops too early or too late, for example by missing the padding
    // byte after the odd-sized chunk.
    EXPECT_TRUE(in.read(first.data(), first.size())) << c.what;
    EXPECT_EQ(first, samples) << c.what;
  }
}

// The help text tells the user to copy a sound to "Tolvek.wav", which is
// what the program asks for; a folder from an older install may hold it as
// "tolvek.wav".
TEST(WaveFile, FindsTheNameAsAskedElseInAnyCaseTheLatestFirst) {
  namespace fs = std::filesystem;
  const TempFolder temp("tolvek-wave");
  // One base time serves all the cases, so that ages compare exactly: a file aged 50 is newer than
  // one aged 100.
  const auto now = fs::file_time_type::clock::now();
  const struct {
    const char* what;
    std::vector<std::pair<std::string, int>> files;  // name, age in seconds (-1: a folder)
    std::string found;
  } cases[] = {
      {"the name as asked", {{"Tolvek.wav", 10}}, "Tolvek.wav"},
      {"an older install's spelling", {{"tolvek.wav", 10}}, "tolvek.wav"},
      {"the name as asked, though copied with an older time",
       {{"tolvek.wav", 5}, {"Tolvek.wav", 100}, {"TOLVEK.WAV", 50}}, "Tolvek.wav"},
      {"other spellings: the one changed last", {{"tolvek.wav", 100}, {"TOLVEK.WAV", 50}}, "TOLVEK.WAV"},
      {"none", {{"tolvek.wave", 1}, {"olvek.wav", 1}}, ""},
      {"a folder of that name", {{"Tolvek.wav", -1}}, ""},
      {"a folder of that name, a file of another spelling", {{"Tolvek.wav", -1}, {"tolvek.wav", 3}},
       "tolvek.wav"},
  };
  for (const auto& c : cases) {
    // A folder of its own for each case.
    const fs::path folder = temp.PathOf(c.what);
    fs::create_directories(folder);
    for (const auto& [name, age] : c.files) {
      // A folder may bear the wanted name, but FindAnyCase accepts only regular files and must go
      // on to other spellings.
      if (age < 0) {
        fs::create_directory(folder / name);
        continue;
      }
      std::ofstream(folder / name) << name;
      // Set by hand, as files written moments apart would not have the ages the case asks for.
      fs::last_write_time(folder / name, now - std::chrono::seconds(age));
    }
    // An empty name must stay empty: joined to the folder it would give the folder's path, while
    // FindAnyCase returns an empty string when nothing matches.
    const std::string expected = c.found.empty() ? "" : (folder / c.found).string();
    // The same spelling is asked for in every case; only the folder's contents differ.
    EXPECT_EQ(FindAnyCase((folder / "Tolvek.wav").string()), expected) << c.what;
  }
}

}  // namespace
}  // namespace tolvek
