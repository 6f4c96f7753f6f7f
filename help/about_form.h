// The help window "About Tolvek": the help text in a scrollable box, named
// "Help" and read-only (its caret and selection work, so that a screen
// reader can walk it), and "OK", which leads back to the main window. A
// screen reader is told, as the window opens, where the text is.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <functional>

#include "platform/controls.h"
#include "platform/forms.h"

namespace tolvek {

// The help text: thirteen pieces joined by CR LF line breaks, no break at
// the end.
QString BuildHelpText();

class AboutForm : public Form {
 public:
  explicit AboutForm(App& app);

  // Centres the window, then builds the help text into the box.
  void Load() override;

  // "OK", Enter and Esc: asks to leave, once.
  void Ok();
  // The request to leave, answered by the navigator: this window goes, and
  // the main window is shown.
  std::function<void()> ok_requested;

  Button* ok_button;
  QPlainTextEdit* help_text;

  // What a screen reader says of the window as it opens, after its title.
  static constexpr const char* kSpokenOnOpen =
      "The help text follows OK: press Tab to read it. Enter or Esc closes this window.";

 protected:
  // Any other request to close (a keyboard close command, the window
  // manager) counts as "OK", so the main window is never left hidden.
  void CloseRequested() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool leaving_ = false;
};

}  // namespace tolvek
