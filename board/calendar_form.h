// The main window "Calendar": the board of due reminders under "Important
// Dates", the month view, the clock, the picture, the credits and the
// commands Help, Edit and EXIT. Its load sequence is the program's start:
// it opens the data file, moves repeating reminders on, builds the board and
// plays the sound when something is due today.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <memory>

#include "board/due_board.h"
#include "calendar/month_view.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"

namespace tolvek {

// Held by the running program so that a second copy leaves the data file alone.
inline constexpr const char* kLockFile = "Tolvek.lck";

class CalendarForm : public Form {
 public:
  explicit CalendarForm(App& app);
  ~CalendarForm() override;

  void Load() override;

  // The window's controls, by their names in the layout.
  Label* Label4 = nullptr;     // "Important Dates" title band
  Label* Label5 = nullptr;     // the clock
  PictureBox* Picture1 = nullptr;
  Label* Credits = nullptr;
  Button* frmAbout = nullptr;  // "Help"
  Button* GotoEdit = nullptr;  // "Edit"
  Button* Command2 = nullptr;  // "EXIT"
  QTimer* Timer1 = nullptr;
  Grid* Grid1 = nullptr;       // the board

  MonthView& Month() { return *month_; }

  // The credits: three texts, each beginning with four blanks.
  static QString CreditsText();
  // The artwork: the window icon and the picture in Picture1.
  static QPixmap IconPixmap();
  static void PaintPicture(QPainter& painter);

 private:
  void Tick();
  // The middle of the load: folder, lock, data file, roll-forward, board.
  // False when the program was ended because of a failure.
  bool OpenAndBuildBoard(BoardRows& rows);
  void Fail(const std::string& text);

  std::unique_ptr<MonthView> month_;
};

Form* MakeCalendarForm(App& app);

}  // namespace tolvek
