// The clock in a window: a label showing "h:nn AM/PM", refreshed by a timer
// that wakes the program once a minute, when the text changes, rather than
// polling the time.
#pragma once

#include <QTimer>

#include "store/clock.h"

namespace tolvek {

// The first tick comes 10 ms after the load starts the timer.
inline constexpr int kFirstClockTickMs = 10;
// A tick comes this long after the minute changes: a timer that fires a
// millisecond early would find the old minute and need one more wake-up.
inline constexpr int kClockTickLateMs = 5;

// Starts the clock's timer for its first tick.
void StartClockTimer(QTimer& timer);

// Arms the clock's timer for the next change of minute after now, the
// clock's reading at this tick. Reading the clock at every tick rather than
// counting minutes keeps the clock right after a suspend, a change of the
// system clock or of the time zone: from the next tick on at the latest.
void ArmClockTimer(QTimer& timer, const DateTime& now);

}  // namespace tolvek
