// The flow among the program's three windows, in one place: the main window
// (board/calendar_form.h), the record editor (editor/editor_form.h) and the
// help window (help/about_form.h). The windows only ask to go somewhere
// ("Edit", "Help", "Return", "OK"); the navigator loads, shows, hides and
// unloads them, and so this file reads as the flow table:
//
//   main window "Edit"    hourglass; the editor loads and shows; the main window goes
//   main window "Help"    the main window hides (stays as it is); the help window shows
//   main window "EXIT"    the program ends at once
//   editor "Return"       (change stored, files closed) the main window loads afresh;
//                         just before it shows, the editor goes
//   editor "Help"         the help window shows (or comes to the front); the editor stays
//   help "OK"             the help window goes; the main window shows: as it was when
//                         it was hidden (refreshed if the day changed meanwhile), loaded
//                         afresh when it was not loaded (the editor goes)
//
// Closing a window through its frame unloads it (platform/forms.h).
#pragma once

#include "board/due_announcement.h"
#include "platform/forms.h"

namespace tolvek {

class Navigator {
 public:
  explicit Navigator(App& app);
  Navigator(const Navigator&) = delete;
  Navigator& operator=(const Navigator&) = delete;

  // Makes the window id, its requests answered here: the window registry's
  // maker of every window (app/windows.h).
  Form* Make(FormId id);

 private:
  Form* MakeMain();
  Form* MakeEditor();
  Form* MakeHelp();

  // The main window's requests.
  void Edit();
  void HelpFromMain();
  void Exit();
  void MainBoardBuilt();
  // The editor's.
  void Return();
  void HelpFromEditor();
  // The help window's.
  void HelpOk();

  App& app_;
  Forms& forms_;
  // What the desktop was told is due today; kept across the main window's loads.
  DueAnnouncements announcements_;
};

}  // namespace tolvek
