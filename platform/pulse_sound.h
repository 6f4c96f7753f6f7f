// Plays wave files through the desktop's audio server (PulseAudio, or
// PipeWire in its place) with the server's simple playback interface. The
// library is opened when the first sound plays, not at start: most starts
// play nothing. All audio work runs on a thread of its own, started then: a
// missing or frozen audio server, or a broken file, can only keep that
// thread busy, never the windows.
#pragma once

#include <memory>
#include <string>

#include "platform/services.h"

namespace tolvek {

class PulseSound : public Sound {
 public:
  PulseSound();
  ~PulseSound() override;
  // Plays the file at path; its name may be spelled in any case (see
  // FindAnyCase). While a sound plays, only the latest request waits.
  void PlayAsync(const std::string& path) override;

 private:
  struct Queue;
  std::shared_ptr<Queue> queue_;
};

}  // namespace tolvek
