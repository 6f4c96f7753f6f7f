// Takes pictures of the three windows for the README: the main window with
// a few sample reminders, the editor, and the help window opened from it.
// Run under an X server:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tools/window_screenshots docs
#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "app/windows.h"
#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "help/about_form.h"
#include "store/record.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {

// Lets the window paint, then saves what it shows.
bool Save(QWidget* window, const QString& path) {
  QTest::qWait(300);
  const bool ok = window->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
  return ok;
}

void Click(QWidget* control) {
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    control->mapTo(window, control->rect().center()));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName("Tolvek");
  // Made absolute before the test world moves into its own program folder.
  const QString out = QDir(argc > 1 ? QString(argv[1]) : QString("docs")).absolutePath();
  QDir().mkpath(out);

  TestWorld world(kTestNow);
  WriteFileBytes(world.PathOf("Tolvek.Dat"),
                 EncodeRecords({MakeRecord(3, 10, 0, "Water the plants", "W ", 0),
                                MakeRecord(3, 12, 7, "Anniversary", "A ", 2004),
                                MakeRecord(3, 14, 7, "Dentist at 10:30", "  ", 0),
                                MakeRecord(4, 1, 30, "Tax return due", "A ", 0),
                                MakeRecord(12, 25, 30, "Winter feast", "A ", 0)}));
  App& app = *world.app;
  RegisterWindows(app);

  bool ok = true;
  app.forms.Show(FormId::Calendar);
  auto* main = app.forms.As<CalendarForm>(FormId::Calendar);
  ok &= main && Save(main, out + "/main-window.png");
  if (!main) return 1;

  Click(main->edit_button_);
  auto* editor = app.forms.As<EditorForm>(FormId::Editor);
  if (!editor) return 1;
  Click(editor->previous_button_);  // the last record in the boxes
  ok &= Save(editor, out + "/editor.png");

  Click(editor->help_button_);
  auto* about = app.forms.As<AboutForm>(FormId::About);
  if (!about) return 1;
  ok &= Save(about, out + "/help.png");
  return ok ? 0 : 1;
}
