// Puts the three windows into the program's window registry.
#pragma once

#include "platform/forms.h"

namespace tolvek {

void RegisterWindows(App& app);

}  // namespace tolvek
