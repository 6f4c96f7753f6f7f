// The baseline of the start-up measure: a bare Qt Widgets window of the main
// window's size (8880 x 5730 twips, 592 x 382 pixels) and back colour,
// centred, shown, and then the event loop. Everything the program does on
// top of this is its own start-up cost.
//
// With the argument --text it also shows one line of text in the main
// window's font, which makes Qt load its font database: the part of the
// program's start-up that any window with text pays.
#include <QApplication>
#include <QLabel>
#include <cstring>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QWidget window;
  window.setWindowTitle(" Tolvek V3.6");
  window.setFixedSize(592, 382);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));  // pale yellow
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    auto* label = new QLabel("Important Dates", &window);
    QFont font("Liberation Sans");
    font.setPointSizeF(18);
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(0, 0, 593, 33);
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    window.move(area.x() + (area.width() - 592) / 2, area.y() + (area.height() - 382) / 2);
  }
  window.show();
  return QApplication::exec();
}
