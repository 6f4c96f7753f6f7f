// The flow among the three windows: which window is loaded, hidden or shown
// after each click or key, which load sequences run, and which file number
// each load of the main window takes. The real windows are driven through
// the platform like a user's input, at the controls' positions.
#include <QtTest>

#include <QPlainTextEdit>
#include <QScreen>
#include <cstdio>

#include "app/windows.h"
#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "help/about_form.h"
#include "store/record.h"
#include "store/text.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {

// The state of the three windows, e.g. "Calendar shown, Editor -, About hidden".
QString Windows(const App& app) {
  QStringList parts;
  for (auto [id, name] : {std::pair{FormId::Calendar, "Calendar"}, {FormId::Editor, "Editor"},
                          {FormId::About, "About"}}) {
    const char* state = !app.forms.IsLoaded(id) ? "-" : app.forms.IsShown(id) ? "shown" : "hidden";
    parts << QString("%1 %2").arg(name, state);
  }
  return parts.join(", ");
}

}  // namespace

class WindowFlowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestWorld> world_;
  App* app_ = nullptr;

  CalendarForm* Main() const { return app_->forms.As<CalendarForm>(FormId::Calendar); }
  EditorForm* Editor() const { return app_->forms.As<EditorForm>(FormId::Editor); }
  AboutForm* About() const { return app_->forms.As<AboutForm>(FormId::About); }
  int Loads(FormId id) const { return app_->forms.LoadCount(id); }
  std::string DataPath() const { return world_->PathOf("Tolvek.Dat"); }

  // Lets windows unloaded by a handler go, as the event loop would.
  static void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A left click on a control, delivered to its window at the control's
  // place, as a user's click would be; fails when something else is there.
  static void Click(QWidget* control) {
    QVERIFY(control);
    QWidget* window = control->window();
    QVERIFY2(window->isVisible(), "the control's window is not shown");
    const QPoint at = control->mapTo(window, control->rect().center());
    QWidget* hit = window->childAt(at);
    QVERIFY2(hit == control || control->isAncestorOf(hit), "the control is covered");
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    Settle();
  }

  static void Key(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
    Settle();
  }

  // Starts the program: the main window is loaded and shows itself.
  void Start() {
    app_->forms.Show(FormId::Calendar);
    Settle();
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
  }

  QStringList Board() const {
    QStringList rows;
    Grid* grid = Main()->Grid1;
    for (int r = 0; r < grid->Rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < grid->Cols(); ++c) cells << grid->CellText(r, c);
      rows << cells.join('|');
    }
    return rows;
  }

  static bool Centred(QWidget* window) {
    const QRect screen = window->screen()->geometry();
    const QPoint c = window->frameGeometry().center();
    return qAbs(c.x() - screen.center().x()) <= 3 && qAbs(c.y() - screen.center().y()) <= 3;
  }

 private slots:
  void init() {
    world_ = std::make_unique<TestWorld>(kTestNow);
    app_ = world_->app.get();
    RegisterWindows(*app_);
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(3, 10, 0, "Water the plants", "A "),
                                              MakeRecord(3, 14, 7, "Dentist", "A "),
                                              MakeRecord(12, 25, 30, "Winter feast", "A ")}));
  }
  void cleanup() {
    world_.reset();
    Settle();
  }

  void startLoadsTheMainWindowOnTheLowestFreeFileNumber() {
    Start();
    QCOMPARE(Loads(FormId::Calendar), 1);
    QCOMPARE(app_->data.FileNo(), std::int16_t(1));
    QVERIFY(app_->files.IsOpen(1));
  }

  void editLoadsTheEditorWhichUnloadsTheMainWindow() {
    Start();
    Click(Main()->GotoEdit);
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor shown, About -"));
    QCOMPARE(Loads(FormId::Editor), 1);
    QCOMPARE(Loads(FormId::Calendar), 1);
    QVERIFY(!Editor()->Hourglass());
    QCOMPARE(Editor()->RecCount, 3);
  }

  // "OK", its keys, and any other close request (which counts as "OK").
  void helpAndOkFromTheMainWindowLeaveItAsItWas_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"OK", "Enter", "Esc", "close request"}) QTest::newRow(way) << way;
  }
  void helpAndOkFromTheMainWindowLeaveItAsItWas() {
    QFETCH(QString, way);
    Start();
    CalendarForm* main = Main();
    // Move the window, another month and another day highlighted.
    main->move(main->pos() + QPoint(40, 30));
    const QPoint where = main->pos();
    Click(main->Month().month_buttons[6]);  // July
    Click(main->Month().day_cells[20]);
    const int month = main->Month().ShownMonth();
    const auto highlight = app_->RunState<MonthHighlight>().HighlightIndex;
    QCOMPARE(month, 7);
    QCOMPARE(highlight, std::int16_t(20));
    const QStringList board = Board();

    Click(main->frmAbout);
    QCOMPARE(Windows(*app_), QString("Calendar hidden, Editor -, About shown"));
    QCOMPARE(Loads(FormId::About), 1);
    QVERIFY(main->Timer1->isActive());  // the clock keeps ticking while hidden

    // The file changes behind the hidden window: nothing reads it again.
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(3, 10, 0, "Something new today", "A ")}));
    const std::size_t played = world_->sound.played.size();
    if (way == "OK") Click(About()->ok_button);
    else if (way == "Enter") Key(About(), Qt::Key_Return);
    else if (way == "Esc") Key(About(), Qt::Key_Escape);
    else {
      QVERIFY(!About()->close());  // the window manager's close request
      Settle();
    }

    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Main(), main);  // the same window, not loaded again
    QCOMPARE(Loads(FormId::Calendar), 1);
    QCOMPARE(Board(), board);
    QCOMPARE(main->Month().ShownMonth(), month);
    QCOMPARE(app_->RunState<MonthHighlight>().HighlightIndex, highlight);
    QCOMPARE(main->pos(), where);
    QCOMPARE(world_->sound.played.size(), played);
  }

  void exitEndsTheProgramAtOnce() {
    Start();
    Click(Main()->Command2);
    QCOMPARE(world_->end.ended, 1);
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor -, About -"));
    QVERIFY(!app_->files.IsOpen(1));
  }

  void closingTheMainWindowThroughItsFrameEndsTheProgram() {
    Start();
    QVERIFY(!Main()->close());
    Settle();
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor -, About -"));
    QCOMPARE(world_->end.quits, 1);
  }

  void returnLoadsTheMainWindowAfreshOnFileNumberOne() {
    Start();
    Click(Main()->GotoEdit);
    Click(Editor()->return_button_);
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Loads(FormId::Calendar), 2);
    QCOMPARE(app_->data.FileNo(), std::int16_t(1));  // every file was closed first
    QVERIFY(Centred(Main()));
  }

  void helpFromTheEditorThenOkReloadsTheMainWindowAndDropsTyping() {
    Start();
    Click(Main()->GotoEdit);
    EditorForm* editor = Editor();
    const std::int16_t editorFile = app_->data.FileNo();
    const std::string before = ReadFileBytes(DataPath());
    // Typing into the new entry, not stored.
    editor->field_boxes_[4]->setFocus();
    QTest::keyClicks(editor->field_boxes_[4], "Never stored");
    editor->move(10, 10);

    Click(editor->help_button_);
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor shown, About shown"));
    QCOMPARE(Loads(FormId::About), 1);

    const std::int16_t expected = app_->files.FreeFile();
    QVERIFY(app_->files.IsOpen(editorFile));  // the editor still holds the file open
    QVERIFY(expected != editorFile);
    Click(About()->ok_button);
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Loads(FormId::Calendar), 2);
    QCOMPARE(app_->data.FileNo(), expected);  // the next free number
    QVERIFY(Centred(Main()));
    QCOMPARE(ReadFileBytes(DataPath()).find("Never stored"), std::string::npos);
    QCOMPARE(ReadFileBytes(DataPath()).size(), before.size());

    // The number the file was last opened on is the one used from then on:
    // Edit and Return work on it, and Return closes every file.
    Click(Main()->GotoEdit);
    QCOMPARE(Editor()->RecCount, 3);
    Click(Editor()->return_button_);
    QCOMPARE(app_->data.FileNo(), std::int16_t(1));
  }

  void returnWhileTheHelpWindowIsOpenLeavesItOpen() {
    Start();
    Click(Main()->GotoEdit);
    Click(Editor()->help_button_);
    AboutForm* about = About();
    Click(Editor()->return_button_);
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About shown"));
    QCOMPARE(About(), about);
    QCOMPARE(Loads(FormId::Calendar), 2);

    Click(about->ok_button);  // only closes it
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Loads(FormId::Calendar), 2);
  }

  void helpTwiceInTheEditorBringsTheOneWindowForward() {
    Start();
    Click(Main()->GotoEdit);
    EditorForm* editor = Editor();
    Click(editor->help_button_);
    AboutForm* about = About();
    about->help_text->setFocus();
    QTest::keyClick(about->help_text, Qt::Key_End, Qt::ControlModifier);
    const int caret = about->help_text->textCursor().position();
    QVERIFY(caret > 0);

    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    Click(editor->help_button_);
    QCOMPARE(About(), about);  // one help window
    QCOMPARE(Loads(FormId::About), 1);
    QCOMPARE(about->help_text->textCursor().position(), caret);  // text not rebuilt
    QVERIFY(QTest::qWaitForWindowActive(about));  // brought to the front
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor shown, About shown"));
  }

  void closingTheEditorThroughItsFrame_data() {
    QTest::addColumn<bool>("helpOpen");
    QTest::newRow("no help window") << false;
    QTest::newRow("help window open") << true;
  }
  void closingTheEditorThroughItsFrame() {
    QFETCH(bool, helpOpen);
    Start();
    Click(Main()->GotoEdit);
    EditorForm* editor = Editor();
    if (helpOpen) Click(editor->help_button_);
    const std::string before = ReadFileBytes(DataPath());
    // A change in the boxes that is never stored.
    editor->field_boxes_[4]->setFocus();
    QTest::keyClicks(editor->field_boxes_[4], "Changed, not stored");

    QVERIFY(!editor->close());
    Settle();
    QCOMPARE(ReadFileBytes(DataPath()), before);
    if (!helpOpen) {
      QCOMPARE(Windows(*app_), QString("Calendar -, Editor -, About -"));
      QCOMPARE(world_->end.quits, 1);
      return;
    }
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor -, About shown"));
    QCOMPARE(world_->end.quits, 0);
    const std::int16_t expected = app_->files.FreeFile();
    Key(About(), Qt::Key_Escape);
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Loads(FormId::Calendar), 2);
    QCOMPARE(app_->data.FileNo(), expected);
    QCOMPARE(world_->end.quits, 0);
  }

  void closingTheMainWindowWithTheHelpWindowOpenKeepsTheProgram() {
    Start();
    Click(Main()->GotoEdit);
    Click(Editor()->help_button_);
    Click(Editor()->return_button_);
    QVERIFY(!Main()->close());
    Settle();
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor -, About shown"));
    QCOMPARE(world_->end.quits, 0);
    // Unloading closed nothing: the reload takes the next free number.
    QVERIFY(app_->files.IsOpen(1));
    Key(About(), Qt::Key_Return);  // brings the main window back, loaded afresh
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Loads(FormId::Calendar), 3);
    QCOMPARE(app_->data.FileNo(), std::int16_t(2));
  }

  // The events the editor lists, row by row.
  QStringList Listed() const {
    QStringList events;
    for (int r = 1; r <= Editor()->RecCount; ++r) events << Editor()->record_grid_->CellText(r, 3);
    return events;
  }
  QStringList StoredEvents() const {
    QStringList events;
    for (const ReminderRecord& r : ReadRecords(DataPath()))
      events << QString::fromStdString(Trim(FieldText(r.Event)));
    return events;
  }

  // Another program puts records into the data file: in place, as
  // `cat other > Tolvek.Dat` does, or as a new file renamed over it.
  void OtherProgramWrites(bool in_place, const std::vector<ReminderRecord>& records) {
    if (in_place) {
      WriteFileBytes(DataPath(), EncodeRecords(records));
    } else {
      const std::string other = world_->PathOf("other.dat");
      WriteFileBytes(other, EncodeRecords(records));
      QVERIFY(std::rename(other.c_str(), DataPath().c_str()) == 0);
    }
  }

  void recordsWrittenByAnotherProgramAreWhatEveryCommandWorksOn_data() {
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("rewritten in place") << true;
    QTest::newRow("replaced by rename") << false;
  }
  void recordsWrittenByAnotherProgramAreWhatEveryCommandWorksOn() {
    QFETCH(bool, inPlace);
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(8, 1, 0, "Old one", "A "), MakeRecord(8, 2, 0, "Old two", "A "),
                                              MakeRecord(8, 3, 0, "Old three", "A ")}));
    Start();
    // While the main window is open.
    OtherProgramWrites(inPlace, {MakeRecord(9, 4, 0, "New D", "A "), MakeRecord(9, 1, 0, "New A", "A "),
                                 MakeRecord(9, 3, 0, "New C", "A "), MakeRecord(9, 2, 0, "New B", "A ")});
    Click(Main()->GotoEdit);
    QCOMPARE(Listed(), (QStringList{"New D", "New A", "New C", "New B"}));
    // While the editor is open.
    OtherProgramWrites(inPlace, {MakeRecord(9, 4, 0, "New D", "A "), MakeRecord(9, 1, 0, "New A", "A "),
                                 MakeRecord(9, 3, 0, "New C", "A "), MakeRecord(9, 2, 0, "New B", "A "),
                                 MakeRecord(9, 5, 0, "New E", "A ")});
    Click(Editor()->sort_button_);
    QCOMPARE(Listed(), (QStringList{"New A", "New B", "New C", "New D", "New E"}));
    QCOMPARE(StoredEvents(), Listed());
    OtherProgramWrites(inPlace, {MakeRecord(9, 1, 0, "New A", "A "), MakeRecord(9, 2, 0, "New B", "A "),
                                 MakeRecord(9, 3, 0, "New C", "A "), MakeRecord(9, 4, 0, "New D", "A "),
                                 MakeRecord(9, 5, 0, "New E", "A "), MakeRecord(9, 6, 0, "New F", "A ")});
    for (auto [box, text] : {std::pair{1, "9"}, {2, "7"}, {3, "0"}, {4, "Added"}, {5, "A"}, {6, "0"}})
      Editor()->field_boxes_[box]->setText(text);
    Click(Editor()->add_button_);
    QCOMPARE(Listed(), (QStringList{"New A", "New B", "New C", "New D", "New E", "New F", "Added"}));
    QCOMPARE(StoredEvents(), Listed());
    OtherProgramWrites(inPlace, {MakeRecord(9, 1, 0, "Last A", "A "), MakeRecord(3, 10, 0, "Last today", "A ")});
    Click(Editor()->return_button_);
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Main()->Grid1->CellText(1, 4), QString("Last today"));
    QCOMPARE(StoredEvents(), (QStringList{"Last A", "Last today"}));
    QVERIFY(world_->messages.shown.empty());
  }

  void aDataFileDeletedUnderTheEditorIsReportedAndTheTypingKept() {
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(8, 1, 0, "Kept", "A ")}));
    Start();
    Click(Main()->GotoEdit);
    for (auto [box, text] : {std::pair{1, "9"}, {2, "7"}, {3, "0"}, {4, "Typed"}, {5, "A"}, {6, "0"}})
      Editor()->field_boxes_[box]->setText(text);
    QVERIFY(std::remove(DataPath().c_str()) == 0);
    // "Return" starts a new file instead (see the editor's session test).
    for (QWidget* command : std::initializer_list<QWidget*>{Editor()->add_button_, Editor()->sort_button_, Editor()->previous_button_}) {
      world_->messages.shown.clear();
      Click(command);
      QCOMPARE(world_->messages.shown.size(), std::size_t(1));
      const std::string text = world_->messages.shown[0].text;
      QVERIFY2(text.find("Another program has deleted \"Tolvek.Dat\"") != std::string::npos, text.c_str());
      QVERIFY2(text.find("What you typed is still in the boxes.") != std::string::npos, text.c_str());
      QCOMPARE(Windows(*app_), QString("Calendar -, Editor shown, About -"));
      QCOMPARE(Editor()->field_boxes_[4]->text(), QString("Typed"));
      QVERIFY(!QFile::exists(QString::fromStdString(DataPath())));
      QVERIFY(!Editor()->Hourglass());
    }
  }

  void deletingTheOnlyRecordEndsTheProgram_data() {
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("OK: the file is deleted") << true;
    QTest::newRow("Cancel: the file stays") << false;
  }
  void deletingTheOnlyRecordEndsTheProgram() {
    QFETCH(bool, answerOk);
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(6, 1, 3, "Only one", "A ")}));
    Start();
    Click(Main()->GotoEdit);
    Click(Editor()->previous_button_);  // from the new entry to the one stored record
    world_->messages.answers = {answerOk ? MessageAnswer::Ok : MessageAnswer::Cancel};
    Click(Editor()->delete_button_);
    QCOMPARE(world_->end.ended, 1);
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor -, About -"));
    QCOMPARE(QFile::exists(QString::fromStdString(DataPath())), !answerOk);
  }
};

QTEST_MAIN(WindowFlowTest)
#include "window_flow_test.moc"
