// The help window: its layout, the focus on "OK", the help text, and every
// way out of it leading back to the main window.
#include <QtTest>

#include <QPlainTextEdit>
#include <QScreen>

#include "help/about_form.h"
#include "platform/look.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {

const QString kBreak = "\r\n";

// The seven help paragraphs, word for word.
const QStringList kHelpParagraphs = {
    "This program was written to provide a small reminder program of upcoming events when "
    "starting windows.  This can be done by putting the icon for Tolvek in the Start-up windows "
    "group.",
    "The program automatically displays any events that are due or upcoming dependent on how "
    "they are input to the database.  Depending on the date, and how many days in advance you "
    "asked to be warned of something there could be a few, or no reminders given.  Use the "
    "scroll bar to view your reminders if they exceed the space provided in the window.",
    "Sound is available for any reminder that has a caption of 'Today'.  You can select a wav "
    "file to be played by copying an existing wav file to 'Tolvek.wav'.  If you do not have "
    "sound capability, simply remove the 'Tolvek.wav' file supplied.  The program works fine "
    "without sound.",
    "To edit the dates, simply click on the edit button and the list of current stored dates are "
    "displayed.  Using the scroll bar and clicking the grid on the selected date automatically "
    "moves that date to the edit window.  Edit the information as you wish and then click the "
    "Sort button to redisplay the screen and save the entry.",
    "To add dates, type in your reminder, completing all fields.  Use tab to move to different "
    "fields. Input into the column labeled (Warn) the number of days in advance you want to be "
    "reminded of the event.  For repeating reminders put a capital D, W, M, or A for Daily, "
    "Weekly, Monthly or Annual reminders in the repeat column.  If you put a year in the column "
    "marked {Ann} the program will display the number of years anniversary for the date.  If "
    "you do not put in the year, just input a 0 (zero).   At the end of each line of input, "
    "simply click on the Add button to store your reminder.  Click on the Return button when "
    "finished editing to return to the Tolvek screen.",
    "To delete a reminder, click on Next or Previous until the selection is in the edit box or "
    "use the scroll bar and click on the grid to select the event.  Then click on delete to "
    "remove that reminder.",
    "The complete database can be printed by clicking on the Print button in the Tolvek Change "
    "Form pane.",
};

}  // namespace

// Qt Test runs the private slots as tests, apart from init() and cleanup(), which it calls around
// each test and each data row, and the slot ending in _data, which supplies the rows for its
// namesake. No state therefore passes from one row to the next.
class AboutFormTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestWorld> world_;
  // Borrowed from world_, so valid only between init() and cleanup().
  App* app_ = nullptr;

  // Looked up afresh on each call, because leaving and reopening the window creates another
  // AboutForm and an old pointer would dangle.
  AboutForm* About() const { return app_->forms.As<AboutForm>(FormId::About); }
  // Deletions asked for with deleteLater() normally wait for the event loop, which a test body
  // does not return to between its steps. This delivers those events, and no other kind, at once.
  void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

 private slots:
  void init() {
    world_ = std::make_unique<TestWorld>();
    app_ = world_->app.get();
    RegisterProbe(*app_, FormId::Calendar);
    // "OK" leads where the program's navigator leads it.
    app_->forms.Register(FormId::About, [](App& a) {
      auto* about = new AboutForm(a);
      // Ok() does nothing but set its flag when this callback is empty, so without it no way out
      // would lead anywhere.
      about->ok_requested = [&a] {
        a.forms.Hide(FormId::About);
        a.forms.Show(FormId::Calendar);
        // Unloading comes last because the running callback belongs to the window being unloaded;
        // neither it nor Ok() uses the window afterwards.
        a.forms.Unload(FormId::About);
      };
      return about;
    });
  }
  void cleanup() {
    // The world goes first, so that deletions posted while it is torn down are delivered too and
    // do not leak into the next test.
    world_.reset();
    Settle();
  }

  void layoutFollowsTheTable() {
    app_->forms.Show(FormId::About);
    AboutForm* about = About();
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QString("About Tolvek"));
    // Expected sizes are written in twips, as in the form's constructor, and turned into pixels by
    // Px.
    QCOMPARE(about->size(), QSize(Px(8535), Px(5595)));
    QCOMPARE(about->minimumSize(), about->maximumSize());  // fixed single border
    // Written as a number rather than as kPaleYellow, so a change to that constant fails here.
    QCOMPARE(about->palette().color(QPalette::Window), ColorOf(0x0080FFFF));
    // The form asks for "MS Sans Serif"; this is the face that FontOf puts in its place.
    QCOMPARE(about->font().family(), QString("Liberation Sans"));
    QCOMPARE(about->font().pointSizeF(), 8.25);
    QVERIFY(about->font().bold());

    // No control box: a title only.
    const Qt::WindowFlags flags = about->windowFlags();
    // Without this flag Qt gives a plain window its default title bar buttons.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
      QVERIFY(!(flags & hint));

    QPlainTextEdit* box = about->findChild<QPlainTextEdit*>("help_text");
    // Finding the box by object name and comparing it with the member checks both the name and the
    // pointer.
    QCOMPARE(box, about->help_text);
    QCOMPARE(box->geometry(), QRect(Px(120), Px(120), Px(8295), Px(4575)));
    QCOMPARE(box->font().pointSizeF(), 9.75);
    QVERIFY(box->font().bold());
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->wordWrapMode(), QTextOption::WordWrap);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->accessibleName(), QString("Help"));
    QCOMPARE(about->accessibleDescription(), QString(AboutForm::kSpokenOnOpen));
    QCOMPARE(box->palette().color(QPalette::Base), ColorOf(kWindowBackground));

    QPushButton* ok = about->findChild<QPushButton*>("ok_button");
    QCOMPARE(ok, about->ok_button);
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(ok->geometry(), QRect(Px(3480), Px(4920), Px(1455), Px(495)));
    QCOMPARE(ok->font().pointSizeF(), 8.25);  // the window's font

    // Centred on the screen; the frame, known only once the window is shown,
    // may shift it by its border width.
    const QRect screen = about->screen()->geometry();
    const QRect outer = about->frameGeometry();
    QVERIFY(qAbs(outer.center().x() - screen.center().x()) <= 3);
    QVERIFY(qAbs(outer.center().y() - screen.center().y()) <= 3);
  }

  void okHoldsTheFocusAndComesFirstInTheTabOrder() {
    app_->forms.Show(FormId::About);
    AboutForm* about = About();
    // Qt reports no focus widget until the window is active, so the checks below would fail
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(about));
    QCOMPARE(QApplication::focusWidget(), about->ok_button);
    QTest::keyClick(about->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), about->help_text);
    QTest::keyClick(about->windowHandle(), Qt::Key_Tab);  // round again
    QCOMPARE(QApplication::focusWidget(), about->ok_button);
  }

  void helpTextIsThirteenPiecesJoinedByLineBreaks() {
    const QString text = BuildHelpText();
    // Nine pieces end in a double break (18), piece 10 in one, piece 11 in two, piece 12 in one
    // and piece 13 in none: 18 + 1 + 2 + 1 = 22.
    QCOMPARE(text.count(kBreak), 22);
    QCOMPARE(text.count('\r'), 22);  // no stray carriage return or line feed
    QCOMPARE(text.count('\n'), 22);
    QVERIFY(!text.endsWith('\n') && !text.endsWith('\r'));

    // Double breaks everywhere except after pieces 10 and 12.
    const QStringList blocks = text.split(kBreak + kBreak);
    // The double breaks after pieces 1 to 9 and after piece 11 make ten separators, hence eleven
    // blocks; the last two blocks hold two pieces each.
    QCOMPARE(blocks.size(), 11);
    for (int i = 0; i < 9; ++i) QVERIFY2(!blocks[i].contains(kBreak), qPrintable(blocks[i]));
    const QStringList credits = blocks[9].split(kBreak);
    const QStringList home = blocks[10].split(kBreak);
    QCOMPARE(credits.size(), 2);
    QCOMPARE(home.size(), 2);
    QStringList pieces = blocks.mid(0, 9);
    pieces << credits << home;
    QCOMPARE(pieces.size(), 13);
    for (const QString& piece : pieces) QVERIFY(!piece.trimmed().isEmpty());

    QCOMPARE(pieces.mid(2, 7), kHelpParagraphs);
    QVERIFY(pieces[0].startsWith("Copyright"));
    QVERIFY(pieces[11].contains(".example.org"));
    QVERIFY(pieces[12].contains("@example.org"));
  }

  void boxShowsTheTextFromItsStartAndEachLoadBuildsItAfresh() {
    app_->forms.Show(FormId::About);
    QPlainTextEdit* box = About()->help_text;
    // The box takes CR LF as one line end and gives it back as a bare line feed.
    const QString shown = QString(BuildHelpText()).replace(kBreak, "\n");
    QCOMPARE(box->toPlainText(), shown);
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    QVERIFY(box->verticalScrollBar()->maximum() > 0);  // the text needs its scroll bar

    // Read-only: typing changes nothing, while the caret and the selection
    // move by keys, so that a screen reader can walk the text.
    box->setFocus();
    QTest::keyClicks(box, "typed by the user");
    QCOMPARE(box->toPlainText(), shown);
    // The caret starts at 0, so Shift+Down both moves it and leaves a selection behind.
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    const int caret = box->textCursor().position();
    QVERIFY(caret > 0);
    QVERIFY(box->textCursor().hasSelection());
    app_->forms.Show(FormId::About);  // open already: brought forward only
    // Another Load() would have put the caret back to 0.
    QCOMPARE(box->textCursor().position(), caret);
    QCOMPARE(app_->forms.LoadCount(FormId::About), 1);

    About()->Ok();
    // The first window is gone after this, and box with it, so the lines below ask About() again.
    Settle();
    app_->forms.Show(FormId::About);
    QCOMPARE(About()->help_text->toPlainText(), shown);
    QCOMPARE(About()->help_text->textCursor().position(), 0);
  }

  // Every way out: the main window is shown, loaded only when it was not.
  void everyWayOutActsAsOk_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("mainLoaded");
    for (const char* how : {"click OK", "Enter", "Return in the text box", "Esc in the text box",
                            "Esc", "close request"}) {
      QTest::addRow("%s, main window hidden", how) << QString(how) << true;
      QTest::addRow("%s, main window not loaded", how) << QString(how) << false;
    }
  }
  void everyWayOutActsAsOk() {
    QFETCH(QString, how);
    QFETCH(bool, mainLoaded);
    // Loading and then hiding the main window leaves its load count at 1 before the help window
    // opens.
    if (mainLoaded) {
      app_->forms.Show(FormId::Calendar);
      app_->forms.Hide(FormId::Calendar);
    }
    app_->forms.Show(FormId::About);
    AboutForm* about = About();
    QVERIFY(QTest::qWaitForWindowActive(about));
    QWindow* window = about->windowHandle();
    if (how == "click OK") {
      // The button is a direct child of the window, so its geometry is already in the window's
      // coordinates.
      QTest::mouseClick(window, Qt::LeftButton, {}, about->ok_button->geometry().center());
    } else if (how == "Enter") {
      // The focused button takes this key and clicks itself. The keypad modifier is what a real
      // keypad Enter carries.
      QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (how == "Return in the text box" || how == "Esc in the text box") {
      // With the focus here the key meets the form's event filter before the box handles it.
      about->help_text->setFocus();
      QTest::keyClick(window, how.startsWith("Esc") ? Qt::Key_Escape : Qt::Key_Return);
    } else if (how == "Esc") {
      // The focused button ignores Esc, so it passes up to the form's keyPressEvent().
      QTest::keyClick(window, Qt::Key_Escape);
    } else {
      QVERIFY(!about->close());  // the registry decides the window's fate
    }
    Settle();
    QVERIFY(!app_->forms.IsLoaded(FormId::About));
    QVERIFY(app_->forms.IsShown(FormId::Calendar));
    // One load in both cases: the hidden window is shown again without loading, the missing one is
    // loaded for the first time.
    QCOMPARE(app_->forms.LoadCount(FormId::Calendar), 1);
    // Leaving the help window must not end the program.
    QCOMPARE(world_->end.quits, 0);
  }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AboutFormTest)
#include "about_form_test.moc"
