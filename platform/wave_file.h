// Wave files as the sound player reads them: the format of the samples and
// where they are, without decoding them; the audio server takes them as
// they are stored.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace tolvek {

enum class SampleFormat { U8, S16LE, S24LE, S32LE, Float32LE, ALaw, MuLaw };

struct WaveFormat {
  SampleFormat format = SampleFormat::S16LE;
  int channels = 0;
  std::uint32_t rate = 0;       // frames a second
  int frame_bytes = 0;          // one sample of every channel
  std::uint64_t data_bytes = 0; // as the file declares; it may end sooner
};

// Reads a wave file's header up to its samples and leaves in there. Empty
// when the file is no wave file or holds samples in a format the audio
// server does not take (compressed ones, for example).
std::optional<WaveFormat> ReadWaveHeader(std::istream& in);

// The file that path names: under that very name whenever it is there (a
// copy made with its old time kept still counts); otherwise with the letters
// of its last part in any case ("tolvek.wav" for "Tolvek.wav"), the one
// changed last when several spellings are there. Empty when there is none.
std::string FindAnyCase(const std::string& path);

}  // namespace tolvek
