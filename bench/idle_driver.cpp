// The windows at rest, for the wake-up measure: the program's own windows
// with the real services, started as the program starts them, on the
// program folder given. With "editor" it then presses "Edit" and puts the
// focus in the Month box, as a user who opened the editor and walked away.
//
//   idle_driver main|editor FOLDER
#include <QApplication>
#include <cstring>

#include "app/caret_blink.h"
#include "app/windows.h"
#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "platform/real_services.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const tolvek::CaretBlinkLimit caret;
  tolvek::RealServices real;
  real.services().program_folder = argv[2];
  tolvek::App app(real.services());
  tolvek::RegisterWindows(app);
  app.forms.Show(tolvek::FormId::Calendar);
  if (std::strcmp(argv[1], "editor") == 0) {
    app.forms.As<tolvek::CalendarForm>(tolvek::FormId::Calendar)->edit_button_->on_click();
    auto* editor = app.forms.As<tolvek::EditorForm>(tolvek::FormId::Editor);
    if (!editor) return 1;
    editor->field_boxes_[1]->setFocus();
  }
  return QApplication::exec();
}
