#include "platform/pulse_sound.h"

#include <dlfcn.h>
#include <pulse/simple.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/wave_file.h"

namespace tolvek {
namespace {

// The simple playback interface, looked up in its library on first use.
struct PulseSimple {
  decltype(&::pa_simple_new) open = nullptr;
  decltype(&::pa_simple_write) write = nullptr;
  decltype(&::pa_simple_drain) drain = nullptr;
  decltype(&::pa_simple_free) close = nullptr;

  // Null when the library is not installed: then every sound is silence.
  static const PulseSimple* Get() {
    static const std::optional<PulseSimple> library = Load();
    return library ? &*library : nullptr;
  }

 private:
  static std::optional<PulseSimple> Load() {
    void* lib = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return std::nullopt;
    PulseSimple f;
    f.open = reinterpret_cast<decltype(f.open)>(dlsym(lib, "pa_simple_new"));
    f.write = reinterpret_cast<decltype(f.write)>(dlsym(lib, "pa_simple_write"));
    f.drain = reinterpret_cast<decltype(f.drain)>(dlsym(lib, "pa_simple_drain"));
    f.close = reinterpret_cast<decltype(f.close)>(dlsym(lib, "pa_simple_free"));
    if (!f.open || !f.write || !f.drain || !f.close) return std::nullopt;
    return f;  // the library stays loaded to the end of the process
  }
};

pa_sample_format_t PulseFormat(SampleFormat format) {
  switch (format) {
    case SampleFormat::U8: return PA_SAMPLE_U8;
    case SampleFormat::S16LE: return PA_SAMPLE_S16LE;
    case SampleFormat::S24LE: return PA_SAMPLE_S24LE;
    case SampleFormat::S32LE: return PA_SAMPLE_S32LE;
    case SampleFormat::Float32LE: return PA_SAMPLE_FLOAT32LE;
    case SampleFormat::ALaw: return PA_SAMPLE_ALAW;
    case SampleFormat::MuLaw: return PA_SAMPLE_ULAW;
  }
  return PA_SAMPLE_INVALID;
}

// Plays one file to its end; any failure is silence. Blocks for as long as
// the sound lasts, and up to the audio library's own time-out (about 30 s)
// when the server does not answer.
void PlayFile(const std::string& path) {
  const std::string file = FindAnyCase(path);
  if (file.empty()) return;
  std::ifstream in(file, std::ios::binary);
  const std::optional<WaveFormat> wave = ReadWaveHeader(in);
  if (!wave) return;
  const PulseSimple* pulse = PulseSimple::Get();
  if (!pulse) return;
  const pa_sample_spec format{PulseFormat(wave->format), wave->rate, static_cast<std::uint8_t>(wave->channels)};
  int error = 0;
  pa_simple* stream = pulse->open(nullptr, "Tolvek", PA_STREAM_PLAYBACK, nullptr, "Reminder", &format,
                                  nullptr, nullptr, &error);
  if (!stream) return;
  // Whole frames, a block at a time, up to the end of the data or the file.
  std::vector<char> block(static_cast<std::size_t>(wave->frame_bytes) * 4096);
  std::uint64_t left = wave->data_bytes - wave->data_bytes % wave->frame_bytes;
  bool ok = true;
  while (ok && left > 0) {
    in.read(block.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(left, block.size())));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    const std::size_t whole = got - got % wave->frame_bytes;
    if (whole == 0) break;
    ok = pulse->write(stream, block.data(), whole, &error) == 0;
    left -= got;
  }
  if (ok) pulse->drain(stream, &error);
  pulse->close(stream);
}

}  // namespace

struct PulseSound::Queue {
  std::mutex mutex;
  std::condition_variable wake;
  std::optional<std::string> next;  // the request waiting to be played
  bool started = false;

  void Run() {
    for (;;) {
      std::string path;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return next.has_value(); });
        path = std::move(*next);
        next.reset();
      }
      PlayFile(path);
    }
  }
};

PulseSound::PulseSound() : queue_(std::make_shared<Queue>()) {}

// The thread may sit in a blocked audio call: it is left to the end of the
// process, with the queue it shares, rather than waited for.
PulseSound::~PulseSound() = default;

void PulseSound::PlayAsync(const std::string& path) {
  // The name is made absolute here: the thread may look for it after the
  // current folder has changed.
  std::error_code error;
  std::string file = std::filesystem::absolute(path, error).string();
  if (error) return;
  std::lock_guard lock(queue_->mutex);
  queue_->next = std::move(file);
  if (!queue_->started) {
    queue_->started = true;
    std::thread([queue = queue_] { queue->Run(); }).detach();
  }
  queue_->wake.notify_one();
}

}  // namespace tolvek
