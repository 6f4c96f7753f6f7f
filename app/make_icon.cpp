// Writes the program's icon, as the main window draws it, to a PNG file for
// the desktop entry.
#include <QGuiApplication>
#include <QPixmap>

#include "board/calendar_form.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QPixmap icon = tolvek::CalendarForm::IconPixmap().scaled(64, 64, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation);
  return icon.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
