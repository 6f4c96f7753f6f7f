#include "app/caret_blink.h"

#include <QApplication>
#include <QEvent>

namespace tolvek {

CaretBlinkLimit::CaretBlinkLimit(int still_after_ms) : flash_ms_(QApplication::cursorFlashTime()) {
  still_.setSingleShot(true);
  still_.setInterval(still_after_ms);
  // Line edits take a change of the flash time at once: a period of 0 stops
  // their blink timer and leaves the caret drawn.
  connect(&still_, &QTimer::timeout, this, [] { QApplication::setCursorFlashTime(0); });
  qApp->installEventFilter(this);
  still_.start();
}

CaretBlinkLimit::~CaretBlinkLimit() {
  qApp->removeEventFilter(this);
  QApplication::setCursorFlashTime(flash_ms_);
}

bool CaretBlinkLimit::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
    case QEvent::Wheel:
      if (QApplication::cursorFlashTime() != flash_ms_) QApplication::setCursorFlashTime(flash_ms_);
      still_.start();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tolvek
