// The main window "Calendar": the board of due reminders, the month view,
// the clock, the picture and the commands Help, Edit and EXIT.
#pragma once

#include "platform/forms.h"

namespace tolvek {

Form* MakeCalendarForm(App& app);

}  // namespace tolvek
