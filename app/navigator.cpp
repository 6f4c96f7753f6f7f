#include "app/navigator.h"

#include <QPointer>

#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "help/about_form.h"

namespace tolvek {

Navigator::Navigator(App& app) : app_(app), forms_(app.forms) {}

Form* Navigator::Make(FormId id) {
  switch (id) {
    case FormId::Calendar: return MakeMain();
    case FormId::Editor: return MakeEditor();
    case FormId::About: return MakeHelp();
  }
  return nullptr;
}

Form* Navigator::MakeMain() {
  auto* main = new CalendarForm(app_);
  main->edit_requested = [this] { Edit(); };
  main->help_requested = [this] { HelpFromMain(); };
  main->exit_requested = [this] { Exit(); };
  main->board_built = [this] { MainBoardBuilt(); };
  main->announcements = &announcements_;
  return main;
}

Form* Navigator::MakeEditor() {
  auto* editor = new EditorForm(app_);
  editor->return_requested = [this] { Return(); };
  editor->help_requested = [this] { HelpFromEditor(); };
  return editor;
}

Form* Navigator::MakeHelp() {
  auto* help = new AboutForm(app_);
  help->ok_requested = [this] { HelpOk(); };
  return help;
}

// --- the main window ---

void Navigator::Edit() {
  QPointer<Form> main = forms_.Get(FormId::Calendar);
  main->SetHourglass(true);
  // The editor's load reads the file and shows the editor; the main window
  // and the editor are never both in use.
  forms_.Show(FormId::Editor);
  if (forms_.IsLoaded(FormId::Editor)) forms_.Unload(FormId::Calendar);
  // The editor did not open (it said why): the main window stays as it was.
  else if (main) main->SetHourglass(false);
}

void Navigator::HelpFromMain() {
  forms_.Hide(FormId::Calendar);  // still loaded: its board and month stay as they are
  forms_.Show(FormId::About);
}

void Navigator::Exit() { forms_.EndNow(); }

void Navigator::MainBoardBuilt() {
  // Coming back from the editor (its "Return", or "OK" in a help window
  // opened from it) closes it, before the main window shows.
  forms_.Unload(FormId::Editor);
}

// --- the editor ---

void Navigator::Return() {
  // Not loaded: its whole load sequence runs, on the file afresh.
  forms_.Show(FormId::Calendar);
}

void Navigator::HelpFromEditor() { forms_.Show(FormId::About); }

// --- the help window ---

void Navigator::HelpOk() {
  // The help window goes out of sight first and is unloaded once the main
  // window is shown: when it is the only window loaded (the editor was
  // closed behind it), unloading it first would count as the last window
  // going and end the program before the main window could come back.
  forms_.Hide(FormId::About);
  const bool was_loaded = forms_.IsLoaded(FormId::Calendar);
  forms_.Show(FormId::Calendar);
  auto* main = forms_.As<CalendarForm>(FormId::Calendar);
  // Hidden while the day changed: it is refreshed as it shows again.
  if (was_loaded && main && main->DayChanged()) main->Refresh();
  forms_.Unload(FormId::About);
}

}  // namespace tolvek
