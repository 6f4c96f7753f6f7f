#include "board/calendar_form.h"

#include "platform/look.h"

namespace tolvek {

Form* MakeCalendarForm(App& app) {
  return new Form(app, FormId::Calendar, " Tolvek V3.6", 8880, 5730, 0x0080FFFF, kWindowText,
                  QFont());
}

}  // namespace tolvek
