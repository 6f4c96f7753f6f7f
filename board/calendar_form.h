// The main window (class CalendarForm, caption " Tolvek V3.6"): the board of
// due reminders under "Important Dates", the month view, the clock, the
// picture, the credits and the commands Help, Edit and EXIT. Its load
// sequence is the program's start: it opens the data file, moves repeating
// reminders on, builds the board, plays the sound when something is due
// today and announces what is due on the desktop.
//
// A program that runs for days keeps its board current: while the window is
// shown, a new day (midnight, a resume, a change of the clock or of the time
// zone), seen at the clock's minute tick, and another program's change of the
// data file, seen through the file system's notification, each refresh it
// as a load does, where the window stands.
//
// Where the commands lead is not the window's business: Help, Edit and EXIT
// only ask, through the requests below, and the program's navigator
// (app/navigator.h) decides.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <functional>
#include <memory>

#include "board/due_announcement.h"
#include "board/due_board.h"
#include "calendar/month_view.h"
#include "platform/controls.h"
#include "platform/file_watch.h"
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

  // Whether the clock's date is no longer the date the board was built for.
  bool DayChanged() const;
  // Builds the window afresh as its load does, where it stands and without
  // showing it: the month view goes to today, the data file is opened
  // afresh, the roll-forward runs, the board is rebuilt, the sound plays when
  // the first row is for today and what is newly due today is announced. Not
  // while the data file is missing: a refresh does not create again a file
  // that another program deleted; the board stays until it comes back.
  void Refresh();
  // How many refreshes have run, for tests and diagnostics.
  int RefreshCount() const { return refresh_count_; }

  // --- requests, answered by the navigator ---
  std::function<void()> help_requested;  // "Help"
  std::function<void()> edit_requested;  // "Edit"
  std::function<void()> exit_requested;  // "EXIT"
  // The load has built the board and is about to show the window.
  std::function<void()> board_built;
  // Where the reminders announced today are remembered, for the whole run;
  // null: nothing is announced.
  DueAnnouncements* announcements = nullptr;

  // --- controls ---
  Label* title_label_ = nullptr;     // "Important Dates"
  Label* clock_label_ = nullptr;     // "h:nn AM/PM"
  PictureBox* picture_ = nullptr;
  Label* credits_label_ = nullptr;
  Button* help_button_ = nullptr;    // "Help"
  Button* edit_button_ = nullptr;    // "Edit"
  Button* exit_button_ = nullptr;    // "EXIT"
  QTimer* clock_timer_ = nullptr;    // the clock's minute tick
  Grid* board_grid_ = nullptr;       // the board

  MonthView& Month() { return *month_; }

  // The credits: three texts, each beginning with four blanks.
  static QString CreditsText();
  // The artwork: the window icon and the picture in picture_.
  static QPixmap IconPixmap();
  static void PaintPicture(QPainter& painter);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Tick();
  // What the load and a refresh share: the month view on today, then the
  // folder, lock, data file, roll-forward and board. False when the program
  // was ended because of a failure.
  bool BuildFromFile(BoardRows& rows);
  bool OpenAndBuildBoard(BoardRows& rows);
  // What follows the window's showing: the sound, and the desktop notification.
  void TellWhatIsDue(const BoardRows& rows);
  // The watched folder changed: a refresh when the data file is another.
  void FileSettled();
  void Fail(const std::string& text);

  std::unique_ptr<MonthView> month_;
  std::unique_ptr<FileWatch> watch_;
  std::string data_path_;  // the data file's full path
  DateTime board_day_;     // the clock's reading when the board was built
  FileStamp board_file_;   // the data file as the board was built from it
  bool refreshing_ = false;
  int refresh_count_ = 0;
};

Form* MakeCalendarForm(App& app);

}  // namespace tolvek
