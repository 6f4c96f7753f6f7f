// Opens the real main window, with the real desktop notifier, on a program
// folder whose data file has two reminders due today (the test clock's
// 10 March 2026), and says what it saw on its standard output:
//   notification_driver FOLDER edit-return   the load, then Edit and Return
//   notification_driver FOLDER activate      the load; another window in
//       front; waits up to 10 s for the main window to come to the front,
//       as activating the notification brings it
// Its first line is "load_ms N": how long the load took, the notification's
// request included.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "app/windows.h"
#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "platform/notifier.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

using namespace tolvek;

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: notification_driver FOLDER edit-return|activate\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string mode = argv[2];
  WriteFileBytes(folder + "/Tolvek.Dat",
                 EncodeRecords({MakeRecord(3, 10, 0, "Water the plants", "A "),
                                MakeRecord(3, 10, 5, "Mother's birthday", "A ", 1951),
                                MakeRecord(3, 12, 5, "Dentist", "A ")}));
  FolderServices seams(folder, kTestNow);
  DesktopNotifier notifier("Tolvek", QString::fromStdString(folder + "/tolvek.png"));
  seams.services.notifier = &notifier;
  App app(seams.services);
  RegisterWindows(app);

  QElapsedTimer load;
  load.start();
  app.forms.Show(FormId::Calendar);
  std::printf("load_ms %lld\n", static_cast<long long>(load.elapsed()));
  std::fflush(stdout);
  auto* main = app.forms.As<CalendarForm>(FormId::Calendar);
  if (!main) return 1;

  if (mode == "edit-return") {
    main->edit_button_->click();
    auto* editor = app.forms.As<EditorForm>(FormId::Editor);
    if (!editor) return 1;
    editor->return_button_->click();
    QTest::qWait(1500);
    std::printf("board %s\n", app.forms.IsShown(FormId::Calendar) ? "shown" : "gone");
  } else {
    QWidget other;
    other.setWindowTitle("another window");
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    // The action must raise the main window from behind another, active one.
    if (!QTest::qWaitForWindowActive(&other)) std::printf("another window never became active\n");
    std::printf("ready\n");
    std::fflush(stdout);
    main = app.forms.As<CalendarForm>(FormId::Calendar);
    const bool front = QTest::qWaitFor([&] { return main->isActiveWindow(); }, 10000);
    std::printf("%s\n", front ? "main window in front" : "main window not in front");
  }
  std::fflush(stdout);
  app.forms.DestroyAll();
  app.files.CloseAll();
  std::_Exit(0);  // a call's thread may still wait for a service that hangs
}
