#include "app/windows.h"

#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "help/about_form.h"

namespace tolvek {

void RegisterWindows(App& app) {
  app.forms.Register(FormId::Calendar, MakeCalendarForm);
  app.forms.Register(FormId::Editor, MakeEditorForm);
  app.forms.Register(FormId::About, MakeAboutForm);
}

}  // namespace tolvek
