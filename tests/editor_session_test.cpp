// Whole visits to the editor through the real windows, by mouse clicks and
// key presses delivered to the windows at the controls' places: "Edit" in
// the main window, a reminder typed into the boxes, "Add", "Return", and the
// main window lists the new reminder; and the same road when another program
// has deleted "Tolvek.Dat" on the way.
#include <QtTest>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/windows.h"
#include "board/calendar_form.h"
#include "tests/support/editor_world.h"

using namespace tolvek;
using namespace tolvek::editor_test;

namespace {

// A click at the middle of a control, delivered to its window as a user's is.
void ClickOn(QWidget* control) {
  QWidget* window = control->window();
  // The event goes to the top-level window, so the point must be in that window's coordinates. Qt
  // then finds the control under it, and a control covered by another would not get the click.
  const QPoint at = control->mapTo(window, control->rect().center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

void TypeInto(QWidget* window, const QString& text) {
  // The keys reach whichever control has the focus, so the caller must see to that first.
  // Characters outside Latin-1 have no key here; the texts typed are plain ASCII.
  for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
}

void Tab(QWidget* window) { QTest::keyClick(window->windowHandle(), Qt::Key_Tab); }

bool BoardLists(Grid* grid, const QString& text) {
  // The search starts at row 0 and accepts a match on part of a cell, so a reminder is found
  // whatever else its cell shows.
  for (int r = 0; r < grid->Rows(); ++r)
    for (int c = 0; c < grid->Cols(); ++c)
      if (grid->CellText(r, c).contains(text)) return true;
  return false;
}

// The main window of a world holding records, shown and active.
CalendarForm* ShowMain(TestWorld& world, const std::vector<ReminderRecord>& records) {
  // The records must be on disk before the window is shown, since the tests expect them on the
  // board straight away.
  WriteFileBytes(world.PathOf("Tolvek.Dat"), EncodeRecords(records));
  App& app = *world.app;
  RegisterWindows(app);
  app.forms.Show(FormId::Calendar);
  auto* main = app.forms.As<CalendarForm>(FormId::Calendar);
  // A warning and not QVERIFY, which returns without a value and so cannot stand in a function
  // that returns one. A null result is left to the caller to check.
  if (main && !QTest::qWaitForWindowActive(main)) qWarning("the main window never became active");
  return main;
}

EditorForm* Edit(App& app, CalendarForm* main) {
  // When the editor opens, the main window is unloaded, so the caller's pointer to it must not be
  // used again until it is fetched anew. When the editor does not open, null is returned and the
  // main window stays.
  ClickOn(main->edit_button_);
  auto* editor = app.forms.As<EditorForm>(FormId::Editor);
  if (editor && !QTest::qWaitForWindowActive(editor)) qWarning("the editor never became active");
  return editor;
}

// What the board shows when it has no reminder to list.
const QString kNoEventsText = "No Events Scheduled.";

// What a folder or the data file is made read-only as.
enum class ReadOnly { Folder, DataFile };

// Takes the write permission away; back when the object goes, so that the
// folder can be removed.
class WriteDenied {
 public:
  // Declare this object after the world it works on: locals are destroyed in reverse order, so the
  // permission is back before the world goes.
  WriteDenied(const TestWorld& world, ReadOnly what)
      : path_(what == ReadOnly::Folder ? world.folder() : world.PathOf("Tolvek.Dat")) {
    namespace fs = std::filesystem;
    // Write permission goes for owner, group and others alike, while the read and search bits
    // stay, so the tests can still read the file and list the folder.
    fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // Only the owner's permission comes back, which is enough for the process that made the folder
  // to clear it away.
  ~WriteDenied() {
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  // Whether the permission bits stop this process (they do not stop root).
  bool Applies() const { return ::access(path_.c_str(), W_OK) != 0; }

 private:
  std::string path_;
};

// The sentence "Nothing was stored." must stay word for word here and in FileMessage: the test of
// "Delete" looks it up to insert one more sentence behind it.
std::string FolderMessage(const std::string& folder) {
  return "Tolvek cannot write in its folder \"" + folder +
         "\".\n\nReason: Permission denied.\n\nNothing was stored. Make this folder writable for "
         "you, or move Tolvek with its files into a folder you can write to, then try again.";
}

std::string FileMessage(const std::string& folder) {
  return "Tolvek cannot write its reminder file \"Tolvek.Dat\" in the folder \"" + folder +
         "\".\n\nReason: Permission denied.\n\nNothing was stored. Make \"Tolvek.Dat\" writable "
         "for you (it may be marked read-only), then try again.";
}

}  // namespace

// Each test builds its own TestWorld with its own folder, messages and record of the program's
// end, so no test depends on another. Message boxes are recorded in world.messages and do not wait
// for a user. Window pointers hold only until the next change of window.
class EditorSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void editTypeAddReturnAndTheBoardListsIt() {
    TestWorld world(kTestNow);
    WriteFileBytes(world.PathOf("Tolvek.Dat"), EncodeRecords({DatedRecord(8, 1, 0, "Summer")}));
    App& app = *world.app;
    RegisterWindows(app);
    app.forms.Show(FormId::Calendar);
    auto* main = app.forms.As<CalendarForm>(FormId::Calendar);
    QVERIFY(main);
    QVERIFY(QTest::qWaitForWindowActive(main));
    QVERIFY(!BoardLists(main->board_grid_, "Dentist"));

    ClickOn(main->edit_button_);
    QTRY_VERIFY(app.forms.IsShown(FormId::Editor));
    // From here the pointer in main is stale; it is fetched again after the return from the
    // editor.
    QVERIFY(!app.forms.IsLoaded(FormId::Calendar));
    auto* editor = app.forms.As<EditorForm>(FormId::Editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // Row 1 is the first record and column 3 its event. The boxes count from 1, so the same field
    // is field_boxes_[4].
    QCOMPARE(editor->record_grid_->CellText(1, 3), QString("Summer"));
    // The typing below goes to the focused control, so it must wait until the Month box has the
    // focus.
    QTRY_COMPARE(QApplication::focusWidget(), editor->field_boxes_[1]);

    // Month, Day, Warn, Event, Repeat, Ann: each box's "0" is selected on
    // the way in, so typing replaces it.
    TypeInto(editor, "3");
    Tab(editor);
    TypeInto(editor, "12");
    Tab(editor);
    TypeInto(editor, "5");
    Tab(editor);
    TypeInto(editor, "Dentist");
    Tab(editor);
    TypeInto(editor, "A");
    Tab(editor);
    TypeInto(editor, "0");
    QCOMPARE(editor->field_boxes_[4]->text(), QString("Dentist"));
    QCOMPARE(editor->field_boxes_[2]->text(), QString("12"));

    ClickOn(editor->add_button_);
    // The new record is counted and listed at once, ahead of "Summer": March comes before August.
    // The empty event box shows that the boxes are ready for another reminder.
    QCOMPARE(editor->record_count_, 2);
    QCOMPARE(editor->record_grid_->CellText(1, 3), QString("Dentist"));
    QCOMPARE(editor->field_boxes_[4]->text(), QString());

    ClickOn(editor->return_button_);
    // The main window is shown first and the editor unloaded afterwards, so each is waited for by
    // itself. The editor's pointer is not used beyond this point.
    QTRY_VERIFY(app.forms.IsShown(FormId::Calendar));
    QTRY_VERIFY(!app.forms.IsLoaded(FormId::Editor));
    main = app.forms.As<CalendarForm>(FormId::Calendar);
    QVERIFY(BoardLists(main->board_grid_, "Dentist"));
    QVERIFY(!BoardLists(main->board_grid_, "Summer"));  // not within its warning days

    const auto stored = ReadRecords(world.PathOf("Tolvek.Dat"));
    QCOMPARE(Events(stored), (std::vector<std::string>{"Dentist", "Summer"}));
    // March 12 as a day of the year: 31 + 28 + 12 = 71, without a leap day.
    QCOMPARE(stored[0].day_no, std::int16_t(71));
    // The one letter typed is stored padded to the two characters of the field. The length is
    // given, as the field has no room for an ending NUL.
    QCOMPARE(std::string(stored[0].repeat.data(), 2), std::string("A "));
  }

  // Deleted while the main window showed: "Edit" says so once, over the
  // main window, which stays as it was; no editor shows at all.
  void editWithTheFileDeletedKeepsTheMainWindow() {
    TestWorld world(kTestNow);
    App& app = *world.app;
    CalendarForm* main = ShowMain(world, {DatedRecord(3, 12, 5, "Dentist")});
    QVERIFY(main);
    QVERIFY(BoardLists(main->board_grid_, "Dentist"));
    // Only now, after the board has listed the reminder: the message under test is the one for a
    // file that vanished after it was read.
    std::filesystem::remove(world.PathOf("Tolvek.Dat"));

    ClickOn(main->edit_button_);
    // No wait is needed, as the message is given while the click is being handled.
    QCOMPARE(world.messages.shown.size(), std::size_t(1));
    const ShownMessage& m = world.messages.shown[0];
    QCOMPARE(m.text, "Another program has deleted \"Tolvek.Dat\" from the folder \"" + world.folder() +
                         "\" since Tolvek listed its reminders, so the editor cannot open.\n\nPut the "
                         "file back and press \"Edit\" again, or press \"EXIT\" and start Tolvek again "
                         "to begin with a new, empty \"Tolvek.Dat\".");
    QVERIFY(m.parent == main);
    // Leaves time for a window that opens or closes late, which the checks below would otherwise
    // miss.
    QTest::qWait(50);
    QVERIFY(!app.forms.IsLoaded(FormId::Editor));
    // The same pointer shows that the window was kept, not unloaded and loaded again.
    QCOMPARE(app.forms.As<CalendarForm>(FormId::Calendar), main);
    QVERIFY(main->isVisible());
    QVERIFY(!main->Hourglass());
    QVERIFY(BoardLists(main->board_grid_, "Dentist"));
    // The refused "Edit" must not leave a new file behind in place of the deleted one.
    QVERIFY(!std::filesystem::exists(world.PathOf("Tolvek.Dat")));
    // Hidden top-level widgets are let pass; what counts is that the user sees no window but the
    // main one.
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!w->isVisible() || w == main, qPrintable(w->windowTitle()));

    // Put back, the file opens in the editor as before.
    WriteFileBytes(world.PathOf("Tolvek.Dat"), EncodeRecords({DatedRecord(3, 12, 5, "Dentist")}));
    EditorForm* editor = Edit(app, main);
    QVERIFY(editor);
    QCOMPARE(editor->record_grid_->CellText(1, 3), QString("Dentist"));
    // Still the one message from before: this opening gave none.
    QCOMPARE(world.messages.shown.size(), std::size_t(1));
  }

  void returnWithTheFileDeletedStartsANewOne_data() {
    // Qt runs the test of the same name once for each row added here.
    QTest::addColumn<bool>("typed");
    QTest::newRow("nothing typed") << false;
    QTest::newRow("a reminder typed") << true;
  }

  // Deleted while the editor was open: "Return" says so, and that a new file
  // is started, before the main window shows it.
  void returnWithTheFileDeletedStartsANewOne() {
    QFETCH(bool, typed);
    TestWorld world(kTestNow);
    App& app = *world.app;
    CalendarForm* main = ShowMain(world, {DatedRecord(3, 12, 5, "Dentist")});
    EditorForm* editor = Edit(app, main);
    QVERIFY(editor);
    if (typed) {
      const QStringList texts{"3", "11", "2", "Plumber", "", "0"};
      // The six texts are Month, Day, Warn, Event, Repeat and Ann, going into boxes 1 to 6. They
      // are set directly, since key presses are not what is tested here.
      for (int i = 0; i < 6; ++i) editor->field_boxes_[i + 1]->setText(texts[i]);
    }
    std::filesystem::remove(world.PathOf("Tolvek.Dat"));
    // The board as it stands when the message shows.
    QString board_at_message = "not shown";
    // Three outcomes can be told apart afterwards: "not shown" when no message came, an empty text
    // when it came before the main window was visible, and the board's first event when it came
    // too late.
    world.messages.on_show = [&] {
      const auto* now = app.forms.As<CalendarForm>(FormId::Calendar);
      board_at_message = now && now->isVisible() ? now->board_grid_->CellText(1, 3) : QString();
    };

    ClickOn(editor->return_button_);
    QTRY_VERIFY(app.forms.IsShown(FormId::Calendar));
    QCOMPARE(world.messages.shown.size(), std::size_t(1));
    const ShownMessage& m = world.messages.shown[0];
    const std::string start = "Another program deleted \"Tolvek.Dat\" from the folder \"" + world.folder() +
                              "\" while the editor was open. Tolvek starts a new ";
    QCOMPARE(m.text, start + (typed ? "\"Tolvek.Dat\" there, holding the reminder in the boxes."
                                    : "empty \"Tolvek.Dat\" there."));
    QCOMPARE(board_at_message, QString());  // the editor still showed, the board not yet
    main = app.forms.As<CalendarForm>(FormId::Calendar);
    QTRY_VERIFY(!app.forms.IsLoaded(FormId::Editor));
    if (typed) {
      ReminderRecord plumber = DatedRecord(3, 11, 2, "Plumber");
      // The whole file is compared, so the new one must hold the typed reminder and nothing of the
      // deleted "Dentist".
      QCOMPARE(ReadFileBytes(world.PathOf("Tolvek.Dat")), EncodeRecords({plumber}));
      QVERIFY(BoardLists(main->board_grid_, "Plumber"));
    } else {
      // With nothing typed the new file has no bytes at all, not even a header.
      QCOMPARE(ReadFileBytes(world.PathOf("Tolvek.Dat")), std::string());
      QVERIFY(BoardLists(main->board_grid_, kNoEventsText));
    }
  }

  void aReadOnlyFolderOrFileAtStartEndsWithTheFolderMessage_data() {
    // The enum travels through the table as an int and is cast back where it is used.
    QTest::addColumn<int>("what");
    QTest::newRow("folder") << int(ReadOnly::Folder);
    QTest::newRow("data file") << int(ReadOnly::DataFile);
  }

  // Made read-only after an earlier start, whose lock file stands.
  void aReadOnlyFolderOrFileAtStartEndsWithTheFolderMessage() {
    QFETCH(int, what);
    TestWorld world(kTestNow);
    App& app = *world.app;
    const std::string records = EncodeRecords({DatedRecord(3, 12, 5, "Dentist", "W ")});
    WriteFileBytes(world.PathOf("Tolvek.Dat"), records);
    // The lock file has to be made before the permission goes, because nothing can be created in a
    // read-only folder.
    WriteFileBytes(world.PathOf("Tolvek.lck"), "");
    WriteDenied denied(world, ReadOnly(what));
    // QSKIP returns from the test, and the destructor of denied still gives the permission back.
    if (!denied.Applies()) QSKIP("permission bits do not stop this user; run through ctest");
    RegisterWindows(app);
    app.forms.Show(FormId::Calendar);
    // Show comes back here even though the program is to end: the test world counts the request in
    // end.ended and the process runs on, so what was left behind can be checked.
    QCOMPARE(world.messages.shown.size(), std::size_t(1));
    const std::string expected =
        ReadOnly(what) == ReadOnly::Folder
            ? "Tolvek cannot write in its folder \"" + world.folder() +
                  "\".\n\nReason: Permission denied.\n\nTolvek keeps its reminders in the folder it "
                  "runs from, which must be writable. Make this folder writable for you, or move "
                  "Tolvek with its files into a folder you can write to, and start it again."
            : "Tolvek cannot write its reminder file \"" + world.folder() +
                  "/Tolvek.Dat\".\n\nReason: Permission denied.\n\nTolvek keeps its reminders in "
                  "this file, which must be writable. Make the file writable for you (it may be "
                  "marked read-only), and start Tolvek again.";
    QCOMPARE(world.messages.shown[0].text, expected);
    QCOMPARE(world.messages.shown[0].icon, MessageIcon::Critical);
    QCOMPARE(world.end.ended, 1);
    QVERIFY(!app.forms.IsLoaded(FormId::Calendar));
    QVERIFY(!app.forms.IsLoaded(FormId::Editor));
    // The failed start must leave the reminders byte for byte as they were.
    QCOMPARE(ReadFileBytes(world.PathOf("Tolvek.Dat")), records);
  }

  void aStoreIntoAReadOnlyFolderOrFileStoresNothingAndSaysWhy_data() {
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("command");
    // Two places times four commands make eight rows, named like "folder, Next" so that one can be
    // run by itself.
    for (const ReadOnly what : {ReadOnly::Folder, ReadOnly::DataFile})
      for (const char* command : {"Next", "Add", "Delete", "Sort"})
        QTest::newRow(qPrintable(QString("%1, %2").arg(what == ReadOnly::Folder ? "folder" : "data file", command)))
            << int(what) << QString(command);
  }

  // Made read-only while the editor is open, a change typed into record 1.
  void aStoreIntoAReadOnlyFolderOrFileStoresNothingAndSaysWhy() {
    QFETCH(int, what);
    QFETCH(QString, command);
    TestWorld world(kTestNow);
    App& app = *world.app;
    CalendarForm* main = ShowMain(world, {DatedRecord(3, 12, 5, "Dentist"), DatedRecord(8, 1, 0, "Summer")});
    EditorForm* editor = Edit(app, main);
    QVERIFY(editor);
    const std::string before = ReadFileBytes(world.PathOf("Tolvek.Dat"));
    // The editor opens on the empty record behind the last one. With two records that is number 3,
    // so two steps back lead to record 1.
    ClickOn(editor->previous_button_);
    ClickOn(editor->previous_button_);  // record 1
    // Box 3 is Warn. The change stays in the box until a command stores it, which is what each of
    // the four commands then tries.
    editor->field_boxes_[3]->setText("9");
    // Taken away only after the moves above, so the one message counted below belongs to the
    // command under test.
    WriteDenied denied(world, ReadOnly(what));
    if (!denied.Applies()) QSKIP("permission bits do not stop this user; run through ctest");

    ClickOn(command == "Next"     ? editor->next_button_
            : command == "Add"    ? editor->add_button_
            : command == "Delete" ? editor->delete_button_
                                  : editor->sort_button_);
    QCOMPARE(world.messages.shown.size(), std::size_t(1));
    const ShownMessage& m = world.messages.shown[0];
    std::string expected = ReadOnly(what) == ReadOnly::Folder ? FolderMessage(world.folder())
                                                              : FileMessage(world.folder());
    if (command == "Delete")
      expected.replace(expected.find("Nothing was stored.") + 19, 0, " The reminder was not deleted.");
    QCOMPARE(m.text, expected);
    QCOMPARE(m.icon, MessageIcon::Critical);
    QVERIFY(m.parent == editor);
    QCOMPARE(ReadFileBytes(world.PathOf("Tolvek.Dat")), before);
    QVERIFY(app.forms.IsShown(FormId::Editor));
    QVERIFY(!editor->Hourglass());
    // The typed value is still in the box, so the user can mend the permission and try again
    // without typing it anew.
    QCOMPARE(editor->field_boxes_[3]->text(), QString("9"));
    std::vector<std::string> names;
    // The folder may hold the data file and the lock file only, so a temporary file left by the
    // failed store would show. The names are sorted because a directory is listed in no fixed
    // order.
    for (const auto& entry : std::filesystem::directory_iterator(world.folder()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (std::vector<std::string>{"Tolvek.Dat", "Tolvek.lck"}));
  }

  void returnWithAnUnstorableChangeOffersAWayOut_data() {
    QTest::addColumn<bool>("go_back");
    QTest::newRow("back without storing") << true;
    QTest::newRow("stay") << false;
  }

  void returnWithAnUnstorableChangeOffersAWayOut() {
    QFETCH(bool, go_back);
    TestWorld world(kTestNow);
    App& app = *world.app;
    CalendarForm* main = ShowMain(world, {DatedRecord(3, 12, 5, "Dentist")});
    EditorForm* editor = Edit(app, main);
    QVERIFY(editor);
    const std::string before = ReadFileBytes(world.PathOf("Tolvek.Dat"));
    const QStringList typed{"3", "11", "2", "Plumber", "", "0"};
    // These values differ from the stored "Dentist", so the checks below can tell whether anything
    // typed was kept.
    for (int i = 0; i < 6; ++i) editor->field_boxes_[i + 1]->setText(typed[i]);
    WriteDenied denied(world, ReadOnly::Folder);
    if (!denied.Applies()) QSKIP("permission bits do not stop this user; run through ctest");
    // The answer must be in place before the click, since the message is answered while the click
    // is handled.
    world.messages.answers = {go_back ? MessageAnswer::Ok : MessageAnswer::Cancel};

    ClickOn(editor->return_button_);
    QCOMPARE(world.messages.shown.size(), std::size_t(1));
    const ShownMessage& m = world.messages.shown[0];
    QCOMPARE(m.text, FolderMessage(world.folder()) +
                         "\n\nChoose OK to go back to the main window without storing: what you "
                         "typed is then lost. Choose Cancel to stay in the editor.");
    QCOMPARE(m.buttons, MessageButtons::OkCancel);
    // Holds for both answers: neither OK nor Cancel writes anything.
    QCOMPARE(ReadFileBytes(world.PathOf("Tolvek.Dat")), before);
    if (go_back) {
      QTRY_VERIFY(app.forms.IsShown(FormId::Calendar));
      QTRY_VERIFY(!app.forms.IsLoaded(FormId::Editor));
      QVERIFY(BoardLists(app.forms.As<CalendarForm>(FormId::Calendar)->board_grid_, "Dentist"));
      QVERIFY(!BoardLists(app.forms.As<CalendarForm>(FormId::Calendar)->board_grid_, "Plumber"));
      // Going back without storing leads to the main window and does not end the program.
      QCOMPARE(world.end.ended, 0);
    } else {
      // The main window would come with a delay, so its absence is checked only after a short
      // wait.
      QTest::qWait(50);
      QVERIFY(app.forms.IsShown(FormId::Editor));
      QVERIFY(!app.forms.IsLoaded(FormId::Calendar));
      QVERIFY(!editor->Hourglass());
      QCOMPARE(editor->field_boxes_[4]->text(), QString("Plumber"));
    }
  }
};

// Supplies main with a QApplication and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(EditorSessionTest)
#include "editor_session_test.moc"
