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
#include "platform/file_watch.h"
#include "platform/notifier.h"
#include "store/record.h"
#include "store/text.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

using namespace tolvek;

Q_DECLARE_METATYPE(tolvek::DateTime)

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

// Keeps the notifications it was asked for.
class RecordingNotifier : public Notifier {
 public:
  struct Shown {
    QString summary;
    QString body;
    std::function<void()> activated;
  };
  void Notify(const QString& summary, const QString& body, std::function<void()> activated) override {
    shown.push_back({summary, body, std::move(activated)});
  }
  std::vector<Shown> shown;
};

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
    Grid* grid = Main()->board_grid_;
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

  // The clock's minute tick, as its timer gives it.
  void Tick() {
    QMetaObject::invokeMethod(Main()->clock_timer_, "timeout");
    Settle();
  }
  // The board's first row, cells 1 to 5 (row 0 and column 0 are the grid's margins).
  QString FirstRow() const { return Board().value(1).mid(1); }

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
    Click(Main()->edit_button_);
    QCOMPARE(Windows(*app_), QString("Calendar -, Editor shown, About -"));
    QCOMPARE(Loads(FormId::Editor), 1);
    QCOMPARE(Loads(FormId::Calendar), 1);
    QVERIFY(!Editor()->Hourglass());
    QCOMPARE(Editor()->record_count_, 3);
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
    const auto highlight = main->Month().Highlight().highlight_index;
    QCOMPARE(month, 7);
    QCOMPARE(highlight, std::int16_t(20));
    const QStringList board = Board();

    Click(main->help_button_);
    QCOMPARE(Windows(*app_), QString("Calendar hidden, Editor -, About shown"));
    QCOMPARE(Loads(FormId::About), 1);
    QVERIFY(main->clock_timer_->isActive());  // the clock keeps ticking while hidden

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
    QCOMPARE(main->Month().Highlight().highlight_index, highlight);
    QCOMPARE(main->pos(), where);
    QCOMPARE(world_->sound.played.size(), played);
    QCOMPARE(main->RefreshCount(), 0);
  }

  void exitEndsTheProgramAtOnce() {
    Start();
    Click(Main()->exit_button_);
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
    Click(Main()->edit_button_);
    Click(Editor()->return_button_);
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Loads(FormId::Calendar), 2);
    QCOMPARE(app_->data.FileNo(), std::int16_t(1));  // every file was closed first
    QVERIFY(Centred(Main()));
  }

  void helpFromTheEditorThenOkReloadsTheMainWindowAndDropsTyping() {
    Start();
    Click(Main()->edit_button_);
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
    Click(Main()->edit_button_);
    QCOMPARE(Editor()->record_count_, 3);
    Click(Editor()->return_button_);
    QCOMPARE(app_->data.FileNo(), std::int16_t(1));
  }

  void returnWhileTheHelpWindowIsOpenLeavesItOpen() {
    Start();
    Click(Main()->edit_button_);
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
    Click(Main()->edit_button_);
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
    Click(Main()->edit_button_);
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
    Click(Main()->edit_button_);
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
    for (int r = 1; r <= Editor()->record_count_; ++r) events << Editor()->record_grid_->CellText(r, 3);
    return events;
  }
  QStringList StoredEvents() const {
    QStringList events;
    for (const ReminderRecord& r : ReadRecords(DataPath()))
      events << QString::fromStdString(Trim(FieldText(r.event)));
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
    Click(Main()->edit_button_);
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
    QCOMPARE(Main()->board_grid_->CellText(1, 4), QString("Last today"));
    QCOMPARE(StoredEvents(), (QStringList{"Last A", "Last today"}));
    QVERIFY(world_->messages.shown.empty());
  }

  void aDataFileDeletedUnderTheEditorIsReportedAndTheTypingKept() {
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(8, 1, 0, "Kept", "A ")}));
    Start();
    Click(Main()->edit_button_);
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

  // --- a program that runs for days ---

  void aNewDayRefreshesTheShownMainWindowAtTheTick_data() {
    QTest::addColumn<DateTime>("from");
    QTest::addColumn<DateTime>("to");
    QTest::addColumn<bool>("refreshes");
    QTest::newRow("midnight, 31 December to 1 January")
        << DateTime{2026, 12, 31, 23, 59} << DateTime{2027, 1, 1, 0, 0} << true;
    QTest::newRow("midnight, 28 to 29 February of a leap year")
        << DateTime{2028, 2, 28, 23, 59} << DateTime{2028, 2, 29, 0, 0} << true;
    QTest::newRow("midnight, 29 February to 1 March of a leap year")
        << DateTime{2028, 2, 29, 23, 59} << DateTime{2028, 3, 1, 0, 0} << true;
    QTest::newRow("two days forward (a resume)")
        << DateTime{2026, 3, 10, 23, 10} << DateTime{2026, 3, 12, 7, 0} << true;
    QTest::newRow("an hour back, the same date")
        << DateTime{2026, 3, 10, 9, 5} << DateTime{2026, 3, 10, 8, 5} << false;
    QTest::newRow("a time zone westwards, the day before")
        << DateTime{2026, 3, 11, 0, 30} << DateTime{2026, 3, 10, 23, 30} << true;
  }
  void aNewDayRefreshesTheShownMainWindowAtTheTick() {
    QFETCH(DateTime, from);
    QFETCH(DateTime, to);
    QFETCH(bool, refreshes);
    // On the same date the later record comes first: the old day's.
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(to.month, to.day, 0, "New day", "A ", 1990),
                                              MakeRecord(from.month, from.day, 0, "Old day", "A ")}));
    world_->clock.Set(from);
    Start();
    CalendarForm* main = Main();
    QVERIFY(FirstRow().startsWith(" Today|"));
    QVERIFY(FirstRow().contains("|Old day|"));
    main->move(main->pos() + QPoint(40, 30));  // where the user put it
    const QPoint where = main->pos();
    const std::size_t played = world_->sound.played.size();

    world_->clock.Set(to);
    Tick();
    QCOMPARE(main->RefreshCount(), refreshes ? 1 : 0);
    QCOMPARE(Loads(FormId::Calendar), 1);
    QCOMPARE(main->pos(), where);
    QVERIFY(main->isVisible());
    const DateTime shown = refreshes ? to : from;
    QCOMPARE(main->Month().ShownYear(), shown.year);
    QCOMPARE(main->Month().ShownMonth(), shown.month);
    QVERIFY2(FirstRow().startsWith(" Today|"), qPrintable(FirstRow()));
    QVERIFY2(FirstRow().contains(refreshes ? "|New day|" : "|Old day|"), qPrintable(FirstRow()));
    QCOMPARE(world_->sound.played.size(), played + (refreshes ? 1 : 0));
    // The next tick on the same day refreshes nothing more.
    Tick();
    QCOMPARE(main->RefreshCount(), refreshes ? 1 : 0);
  }

  void aNewDayBehindTheHelpWindowRefreshesWhenOkShowsIt() {
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(1, 1, 0, "New year", "A ")}));
    world_->clock.Set({2026, 12, 31, 23, 59});
    Start();
    CalendarForm* main = Main();
    Click(main->help_button_);
    world_->clock.Set({2027, 1, 1, 0, 0});
    const std::size_t played = world_->sound.played.size();
    Tick();  // hidden: nothing yet
    QCOMPARE(main->RefreshCount(), 0);
    QCOMPARE(world_->sound.played.size(), played);
    Click(About()->ok_button);
    QCOMPARE(Windows(*app_), QString("Calendar shown, Editor -, About -"));
    QCOMPARE(Main(), main);
    QCOMPARE(Loads(FormId::Calendar), 1);
    QCOMPARE(main->RefreshCount(), 1);
    QVERIFY2(FirstRow().startsWith(" Today|Jan. |01|New year|"), qPrintable(FirstRow()));
    QCOMPARE(main->Month().ShownYear(), 2027);
    QCOMPARE(world_->sound.played.size(), played + 1);
  }

  // Another program changes the data file while the main window shows.
  void anotherProgramsChangeRefreshesTheBoardOnce_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"in place", "by rename", "deleted and created again", "in two pieces"})
      QTest::newRow(way) << way;
  }
  void anotherProgramsChangeRefreshesTheBoardOnce() {
    QFETCH(QString, way);
    Start();
    CalendarForm* main = Main();
    const std::size_t played = world_->sound.played.size();
    // A daily reminder behind its date: the refresh moves it on, and so
    // writes the file itself.
    const std::string bytes = EncodeRecords({MakeRecord(3, 1, 0, "Every day", "D "),
                                             MakeRecord(3, 10, 0, "Fresh today", "A "),
                                             MakeRecord(3, 11, 0, "Fresh tomorrow", "A ")});
    QElapsedTimer since;
    since.start();
    if (way == "in place") {
      WriteFileBytes(DataPath(), bytes);
    } else if (way == "by rename") {
      OtherProgramWrites(false, DecodeRecords(bytes));
    } else if (way == "deleted and created again") {
      QVERIFY(std::remove(DataPath().c_str()) == 0);
      QTest::qWait(50);
      WriteFileBytes(DataPath(), bytes);
    } else {
      QFile file(QString::fromStdString(DataPath()));
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(bytes.data(), 42 * 2 - 10);
      file.flush();
      QTest::qWait(100);
      file.write(bytes.data() + 42 * 2 - 10, qint64(bytes.size()) - (42 * 2 - 10));
      file.close();
      since.start();
    }
    QTRY_COMPARE_WITH_TIMEOUT(main->RefreshCount(), 1, 5000);
    qInfo("refreshed %lld ms after the change", static_cast<long long>(since.elapsed()));
    QCOMPARE(Board().mid(1, 3), (QStringList{"| Today|Mar. |10|Fresh today|", "| Today|Mar. |10|Every day|",
                                             "| Tomorrow|Mar. |11|Fresh tomorrow|"}));
    QCOMPARE(world_->sound.played.size(), played + 1);
    // The refresh's own write of the daily reminder starts no other.
    QTest::qWait(FileWatch::kQuietMs * 3);
    QCOMPARE(main->RefreshCount(), 1);
    QCOMPARE(Loads(FormId::Calendar), 1);
    QCOMPARE(ReadRecords(DataPath())[0].day, std::int16_t(10));
  }

  void aDeletedDataFileIsNotCreatedAgainUntilItComesBack() {
    Start();
    CalendarForm* main = Main();
    const QStringList board = Board();
    QVERIFY(std::remove(DataPath().c_str()) == 0);
    QTest::qWait(FileWatch::kQuietMs * 3);
    world_->clock.Set({2026, 3, 11, 0, 1});  // and a new day on top
    Tick();
    QCOMPARE(main->RefreshCount(), 0);
    QVERIFY(!QFile::exists(QString::fromStdString(DataPath())));
    QCOMPARE(Board(), board);
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(3, 11, 0, "Back again", "A ")}));
    QTRY_COMPARE_WITH_TIMEOUT(main->RefreshCount(), 1, 5000);
    QCOMPARE(FirstRow(), QString(" Today|Mar. |11|Back again|"));
  }

  void aChangeBehindTheHelpWindowIsSeenOnceTheMainWindowShowsAgain() {
    Start();
    CalendarForm* main = Main();
    Click(main->help_button_);
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(3, 10, 0, "Written meanwhile", "A ")}));
    QTest::qWait(FileWatch::kQuietMs * 3);
    QCOMPARE(main->RefreshCount(), 0);  // hidden: nothing read
    Click(About()->ok_button);
    QCOMPARE(main->RefreshCount(), 0);  // "OK" shows it as it was
    QTRY_COMPARE_WITH_TIMEOUT(main->RefreshCount(), 1, 5000);
    QCOMPARE(FirstRow(), QString(" Today|Mar. |10|Written meanwhile|"));
    QCOMPARE(Loads(FormId::Calendar), 1);
  }

  void whatIsDueTodayIsAnnouncedOnceADay() {
    RecordingNotifier notifier;
    world_->services.notifier = &notifier;
    WriteFileBytes(DataPath(), EncodeRecords({MakeRecord(3, 10, 0, "Water the plants", "A "),
                                              MakeRecord(3, 10, 5, "Mother's birthday", "A ", 1951),
                                              MakeRecord(3, 11, 0, "Dentist", "A ")}));
    Start();
    QCOMPARE(notifier.shown.size(), std::size_t(1));
    QCOMPARE(notifier.shown[0].summary, QString("Due today"));
    QCOMPARE(notifier.shown[0].body, QString("Mother's birthday, 75 Years\nWater the plants"));

    // Edit and Return: loaded afresh, nothing new to tell.
    Click(Main()->edit_button_);
    Click(Editor()->return_button_);
    QCOMPARE(notifier.shown.size(), std::size_t(1));
    // A reminder added for today is told of, alone.
    Click(Main()->edit_button_);
    for (auto [box, text] : {std::pair{1, "3"}, {2, "10"}, {3, "0"}, {4, "Call the bank"}, {5, "A"}, {6, "0"}})
      Editor()->field_boxes_[box]->setText(text);
    Click(Editor()->add_button_);
    Click(Editor()->return_button_);
    QCOMPARE(notifier.shown.size(), std::size_t(2));
    QCOMPARE(notifier.shown[1].body, QString("Call the bank"));
    // Help and OK: as it was.
    Click(Main()->help_button_);
    Click(About()->ok_button);
    QCOMPARE(notifier.shown.size(), std::size_t(2));
    // The next day what is due is told again.
    world_->clock.Set({2026, 3, 11, 0, 0});
    Tick();
    QCOMPARE(notifier.shown.size(), std::size_t(3));
    QCOMPARE(notifier.shown[2].body, QString("Dentist"));

    // Activating a notification brings the main window to the front.
    CalendarForm* main = Main();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    notifier.shown[0].activated();
    QVERIFY(QTest::qWaitForWindowActive(main));
  }

  void withoutANotificationServiceNothingIsAnnounced() {
    // The real notifier on a bus that is not there: nothing shown, nothing
    // said. (A real server, and one that hangs: tests/notification_test.sh.)
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tolvek-test-bus");
    DesktopNotifier notifier("Tolvek", "");
    world_->services.notifier = &notifier;
    Start();
    QVERIFY(world_->messages.shown.empty());
    QTest::qWait(200);
    world_->services.notifier = nullptr;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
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
    Click(Main()->edit_button_);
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
