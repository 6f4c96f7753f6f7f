// Plays wave files through the desktop's audio server. All audio work runs on
// a thread of its own: a missing or frozen audio server, or a broken file,
// can only keep that thread busy, never the windows.
#pragma once

#include <memory>
#include <string>

#include "platform/services.h"

namespace tolvek {

class QtSound : public Sound {
 public:
  QtSound();
  ~QtSound() override;
  void PlayAsync(const std::string& path) override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace tolvek
