// The text caret stops blinking after some seconds without input, as
// desktops do: a window left with a box focused then rests instead of waking
// the program twice a second all day. The next key press or click makes it
// blink again. The caret stays shown while it does not blink.
#pragma once

#include <QObject>
#include <QTimer>

namespace tolvek {

class CaretBlinkLimit : public QObject {
 public:
  // Watches the input of the whole application from now on.
  explicit CaretBlinkLimit(int still_after_ms = 10000);
  ~CaretBlinkLimit() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTimer still_;
  int flash_ms_;  // the blink period the platform gives
};

}  // namespace tolvek
