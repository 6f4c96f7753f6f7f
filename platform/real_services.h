// The real seams: the system clock, the file system, the audio server
// on a thread of its own, QMessageBox, the desktop's notification service
// over D-Bus, and the process's end.
#pragma once

#include <memory>

#include "platform/services.h"

namespace tolvek {

class RealServices {
 public:
  RealServices();
  ~RealServices();
  Services& services() { return services_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Services services_;
};

}  // namespace tolvek
