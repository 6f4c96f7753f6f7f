// Puts the three windows into the program's window registry, with the
// navigator (app/navigator.h) answering their requests.
#pragma once

#include "platform/forms.h"

namespace tolvek {

// The navigator lives as long as the registry keeps the windows' makers.
void RegisterWindows(App& app);

}  // namespace tolvek
