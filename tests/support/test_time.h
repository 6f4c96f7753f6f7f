// The moment every test, helper program and benchmark takes for "now",
// unless a case needs another day: 10 March 2026, 09:05, day 69 of a common
// year.
#pragma once

#include "store/clock.h"

namespace tolvek {

inline constexpr DateTime kTestNow{2026, 3, 10, 9, 5, 0};

}  // namespace tolvek
