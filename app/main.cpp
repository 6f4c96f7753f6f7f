// Tolvek: starts the main window, whose load sequence does the rest.
#include <QApplication>
#include <cstdlib>

#include "app/caret_blink.h"
#include "app/command_line.h"
#include "app/windows.h"
#include "platform/real_services.h"

int main(int argc, char** argv) {
  // --help, --version, --list, --export-ics: decided before any window
  // application exists, since they must run without a display.
  if (tolvek::WantsTerminal(argc, argv)) return tolvek::RunTerminal(argc, argv);

  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the window registry decides
  QApplication::setApplicationName("Tolvek");

  const tolvek::CaretBlinkLimit caret;
  tolvek::RealServices real;
  tolvek::App app(real.services());
  tolvek::RegisterWindows(app);
  app.forms.Show(tolvek::FormId::Calendar);
  const int code = app.forms.IsLoaded(tolvek::FormId::Calendar) ? QApplication::exec() : 0;
  app.files.CloseAll();
  // A sound thread may still sit in a blocked audio call: leave without waiting.
  std::_Exit(code);
}
