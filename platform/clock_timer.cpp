#include "platform/clock_timer.h"

namespace tolvek {

void StartClockTimer(QTimer& timer) {
  // Precise: a coarse timer of a minute may fire seconds early or late.
  timer.setTimerType(Qt::PreciseTimer);
  timer.setSingleShot(true);
  timer.start(kFirstClockTickMs);
}

void ArmClockTimer(QTimer& timer, const DateTime& now) {
  timer.start(MillisecondsToNextMinute(now) + kClockTickLateMs);
}

}  // namespace tolvek
