// Writes the program's own sound: a short two-note chime as a 16-bit PCM
// mono wave file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Writes the low byte first whatever the machine's own order, as wave files need: 22050 is 0x5622
// and goes out as 22 56 00 00.
void Put(std::FILE* f, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc((value >> (8 * i)) & 0xFF, f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  constexpr int kRate = 22050;
  constexpr double kPi = 3.14159265358979323846;
  std::vector<std::int16_t> samples;
  const struct { double freq, seconds; } notes[] = {{880.0, 0.25}, {1318.5, 0.45}};
  for (const auto& note : notes) {
    const int n = static_cast<int>(note.seconds * kRate);
    for (int i = 0; i < n; ++i) {
      const double t = double(i) / kRate;
      // The rise over the first 200 samples, about 9 ms, lets each note start from silence without
      // a click.
      const double envelope = std::exp(-4.0 * t) * std::min(1.0, i / 200.0);
      const double v = 0.6 * envelope * (std::sin(2 * kPi * note.freq * t) +
                                         0.3 * std::sin(4 * kPi * note.freq * t));
      // The two sines reach at most 1 + 0.3, so dividing by 1.3 keeps samples within 0.6 * 32767,
      // about 19660, which fits 16 bits.
      samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767 / 1.3)));
    }
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::fputs("RIFF", f);
  // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data header make 36.
  Put(f, 36 + data_bytes, 4);
  std::fputs("WAVEfmt ", f);
  Put(f, 16, 4);
  Put(f, 1, 2);  // PCM
  Put(f, 1, 2);  // mono
  Put(f, kRate, 4);
  Put(f, kRate * 2, 4);
  Put(f, 2, 2);
  Put(f, 16, 2);
  std::fputs("data", f);
  Put(f, data_bytes, 4);
  for (std::int16_t s : samples) Put(f, static_cast<std::uint16_t>(s), 2);
  return std::fclose(f) == 0 ? 0 : 1;
}
