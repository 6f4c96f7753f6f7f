#include "help/about_form.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "platform/look.h"
#include "platform/palette.h"

namespace tolvek {

namespace {

// Enter, Return and Esc without Ctrl or Alt close the window as "OK" does.
bool IsOkKey(const QKeyEvent* key) {
  const auto mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (mods != Qt::NoModifier) return false;
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
         key->key() == Qt::Key_Escape;
}

}  // namespace

QString BuildHelpText() {
  const QString kBreak = QStringLiteral("\r\n");
  const QString kPara = kBreak + kBreak;
  // Piece by piece, each with the breaks that follow it.
  const QString pieces[] = {
      // The copyright line.
      QStringLiteral(u"Copyright \u00A9 1996-2026 Tolvek developers.  All rights reserved.") + kPara,
      // The disclaimer.
      QStringLiteral("This program is provided as is, without any warranty, given or implied.  "
                     "It is protected by copyright law.") +
          kPara,
      // How the program is used, one paragraph a topic.
      QStringLiteral("This program was written to provide a small reminder program of upcoming "
                     "events when starting windows.  This can be done by putting the icon for "
                     "Tolvek in the Start-up windows group.") +
          kPara,
      QStringLiteral("The program automatically displays any events that are due or upcoming "
                     "dependent on how they are input to the database.  Depending on the date, "
                     "and how many days in advance you asked to be warned of something there "
                     "could be a few, or no reminders given.  Use the scroll bar to view your "
                     "reminders if they exceed the space provided in the window.") +
          kPara,
      QStringLiteral("Sound is available for any reminder that has a caption of 'Today'.  You "
                     "can select a wav file to be played by copying an existing wav file to "
                     "'Tolvek.wav'.  If you do not have sound capability, simply remove the "
                     "'Tolvek.wav' file supplied.  The program works fine without sound.") +
          kPara,
      QStringLiteral("To edit the dates, simply click on the edit button and the list of current "
                     "stored dates are displayed.  Using the scroll bar and clicking the grid on "
                     "the selected date automatically moves that date to the edit window.  Edit "
                     "the information as you wish and then click the Sort button to redisplay "
                     "the screen and save the entry.") +
          kPara,
      QStringLiteral("To add dates, type in your reminder, completing all fields.  Use tab to "
                     "move to different fields. Input into the column labeled (Warn) the number "
                     "of days in advance you want to be reminded of the event.  For repeating "
                     "reminders put a capital D, W, M, or A for Daily, Weekly, Monthly or Annual "
                     "reminders in the repeat column.  If you put a year in the column marked "
                     "{Ann} the program will display the number of years anniversary for the "
                     "date.  If you do not put in the year, just input a 0 (zero).   At the end "
                     "of each line of input, simply click on the Add button to store your "
                     "reminder.  Click on the Return button when finished editing to return to "
                     "the Tolvek screen.") +
          kPara,
      QStringLiteral("To delete a reminder, click on Next or Previous until the selection is in "
                     "the edit box or use the scroll bar and click on the grid to select the "
                     "event.  Then click on delete to remove that reminder.") +
          kPara,
      QStringLiteral("The complete database can be printed by clicking on the Print button in "
                     "the Tolvek Change Form pane.") +
          kPara,
      // The credits.
      QStringLiteral("The Tolvek developers - program") + kBreak,
      QStringLiteral("The Tolvek developers - artwork") + kPara,
      // Where new versions are published, and where to write.
      QStringLiteral("New versions are published at https://tolvek.example.org") + kBreak,
      QStringLiteral("Write to the authors at tolvek@example.org"),
  };
  QString text;
  for (const QString& piece : pieces) text += piece;
  return text;
}

AboutForm::AboutForm(App& app)
    : Form(app, FormId::About, "About Tolvek", 8535, 5595, kPaleYellow, kWindowText,
           FontOf("MS Sans Serif", 8.25, true)) {
  // No control box: a title bar only, no system menu, no close, minimise or
  // maximise buttons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetKind(Kind::Dialog);

  // Created first, so it comes first in the tab order and holds the focus.
  ok_button = new Button(this, "OK", 3480, 4920, 1455, 495,
                        Style{kWindowBackground, kWindowText, "MS Sans Serif", 8.25, true});
  ok_button->setObjectName("ok_button");
  ok_button->setDefault(true);
  ok_button->on_click = [this] { Ok(); };

  help_text = new QPlainTextEdit(this);
  help_text->setObjectName("help_text");
  PlaceTwips(help_text, 120, 120, 8295, 4575);
  help_text->setFont(FontOf("MS Sans Serif", 9.75, true));
  SetColors(help_text, kWindowBackground, kWindowText);
  help_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  help_text->setWordWrapMode(QTextOption::WordWrap);
  help_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  help_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Read, not typed into; the caret and selection still move by keys.
  help_text->setReadOnly(true);
  help_text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  help_text->setAccessibleName("Help");
  setAccessibleDescription(kSpokenOnOpen);
  help_text->setTabChangesFocus(true);
  help_text->installEventFilter(this);

  setTabOrder(ok_button, help_text);
  ok_button->setFocus();
}

void AboutForm::Load() {
  CentreOnScreen();
  help_text->setPlainText(BuildHelpText());
  // The box shows the text from its beginning.
  help_text->moveCursor(QTextCursor::Start);
  help_text->verticalScrollBar()->setValue(0);
  ok_button->setFocus();
}

void AboutForm::Ok() {
  App& a = app();
  // A key or close request still queued after "OK" finds the window going.
  if (leaving_ || a.forms.Get(FormId::About) != this) return;
  leaving_ = true;
  if (ok_requested) ok_requested();
}

void AboutForm::CloseRequested() { Ok(); }

void AboutForm::keyPressEvent(QKeyEvent* event) {
  if (IsOkKey(event)) {
    event->accept();
    Ok();
    return;
  }
  Form::keyPressEvent(event);
}

bool AboutForm::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the text box answers the default button, as everywhere in the
  // window; Esc the cancel button.
  if (watched == help_text && event->type() == QEvent::KeyPress &&
      IsOkKey(static_cast<QKeyEvent*>(event))) {
    Ok();
    return true;
  }
  return Form::eventFilter(watched, event);
}


}  // namespace tolvek
