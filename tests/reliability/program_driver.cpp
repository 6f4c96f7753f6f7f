// Test helper: the program's real windows, headless, on the program folder it
// is given, with the clock at 10 March 2026, 9:05. It gets ready for one
// command, says "ready", waits for a line on its input, carries the command
// out, lists the messages it showed on its error output and says "done".
//
//   start         the main window's load (the program's start)
//   store         "Edit", record 2 changed, "Next"
//   add           "Edit", a new reminder typed, "Add"
//   delete        "Edit", record 2 picked, "Delete"
//   delete-only   "Edit", record 1 picked, "Delete", OK
//
// A tracer attached in between counts only the command's own calls. The
// exit code is 0 when no message said that something failed.
#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/windows.h"
#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "tests/support/test_world.h"

using namespace tolvek;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER COMMAND\n", argv[0]);
    return 64;
  }
  QApplication qt(argc, argv);
  const std::string command = argv[2];

  FolderServices seams(argv[1], kTestNow);
  Services& services = seams.services;
  ScriptedMessages& messages = seams.messages;
  App app(services);
  RegisterWindows(app);

  EditorForm* editor = nullptr;
  if (command == "start") {
    // A start on a folder of its own first, so that the fonts and plugins
    // the windows load are loaded before the tracer counts.
    const TempFolder warm_folder("tolvek-warm");
    Services warm_services = services;
    warm_services.program_folder = warm_folder.path();
    App warm(warm_services);
    RegisterWindows(warm);
    warm.forms.Show(FormId::Calendar);
    QCoreApplication::processEvents();
    warm.forms.DestroyAll();
    warm.files.CloseAll();
    messages.shown.clear();
  } else {
    app.forms.Show(FormId::Calendar);
    auto* main = app.forms.As<CalendarForm>(FormId::Calendar);
    if (!main) return 3;
    main->edit_button_->click();
    editor = app.forms.As<EditorForm>(FormId::Editor);
    if (!editor) return 3;
    auto pick = [editor](int row) {
      editor->record_grid_->SetRow(row);
      editor->record_grid_->on_click();
    };
    auto type = [editor](const QStringList& texts) {
      for (int i = 0; i < texts.size(); ++i) editor->field_boxes_[i + 1]->setText(texts[i]);
    };
    if (command == "store") {
      pick(2);
      type({"1", "21", "2", "Jan moved", "A", "1990"});
    } else if (command == "add") {
      type({"4", "1", "3", "April", "M", "0"});
    } else if (command == "delete") {
      pick(2);
    } else if (command == "delete-only") {
      pick(1);
    } else {
      return 64;
    }
  }

  std::cout << "ready" << std::endl;
  std::string line;
  std::getline(std::cin, line);
  if (command == "start") app.forms.Show(FormId::Calendar);
  else if (command == "store") editor->next_button_->click();
  else if (command == "add") editor->add_button_->click();
  else editor->delete_button_->click();

  int failures = 0;
  for (const ShownMessage& m : messages.shown) {
    std::cerr << m.text << "\n";
    if (m.icon == MessageIcon::Critical || m.icon == MessageIcon::Warning) ++failures;
  }
  if (command == "start" && !app.forms.IsShown(FormId::Calendar)) ++failures;
  std::cout << "done" << std::endl;
  app.forms.DestroyAll();
  app.files.CloseAll();
  return failures ? 2 : 0;
}
