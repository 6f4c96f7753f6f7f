// A whole visit to the editor through the real windows, by mouse clicks and
// key presses delivered to the windows at the controls' places: "Edit" in
// the main window, a reminder typed into the boxes, "Add", "Return", and the
// main window lists the new reminder.
#include <QtTest>

#include "app/windows.h"
#include "board/calendar_form.h"
#include "tests/support/editor_world.h"

using namespace tolvek;
using namespace tolvek::editor_test;

namespace {

// A click at the middle of a control, delivered to its window as a user's is.
void ClickOn(QWidget* control) {
  QWidget* window = control->window();
  const QPoint at = control->mapTo(window, control->rect().center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

void TypeInto(QWidget* window, const QString& text) {
  for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
}

void Tab(QWidget* window) { QTest::keyClick(window->windowHandle(), Qt::Key_Tab); }

bool BoardLists(Grid* grid, const QString& text) {
  for (int r = 0; r < grid->Rows(); ++r)
    for (int c = 0; c < grid->Cols(); ++c)
      if (grid->CellText(r, c).contains(text)) return true;
  return false;
}

}  // namespace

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
    QVERIFY(!app.forms.IsLoaded(FormId::Calendar));
    auto* editor = app.forms.As<EditorForm>(FormId::Editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QCOMPARE(editor->Grid1->CellText(1, 3), QString("Summer"));
    QTRY_COMPARE(QApplication::focusWidget(), editor->Fieldboxes[1]);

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
    QCOMPARE(editor->Fieldboxes[4]->text(), QString("Dentist"));
    QCOMPARE(editor->Fieldboxes[2]->text(), QString("12"));

    ClickOn(editor->AddRecord);
    QCOMPARE(editor->RecCount, 2);
    QCOMPARE(editor->Grid1->CellText(1, 3), QString("Dentist"));
    QCOMPARE(editor->Fieldboxes[4]->text(), QString());

    ClickOn(editor->ExitButton);
    QTRY_VERIFY(app.forms.IsShown(FormId::Calendar));
    QTRY_VERIFY(!app.forms.IsLoaded(FormId::Editor));
    main = app.forms.As<CalendarForm>(FormId::Calendar);
    QVERIFY(BoardLists(main->board_grid_, "Dentist"));
    QVERIFY(!BoardLists(main->board_grid_, "Summer"));  // not within its warning days

    const auto stored = ReadRecords(world.PathOf("Tolvek.Dat"));
    QCOMPARE(Events(stored), (std::vector<std::string>{"Dentist", "Summer"}));
    QCOMPARE(stored[0].DayNo, std::int16_t(71));
    QCOMPARE(std::string(stored[0].Repeat.data(), 2), std::string("A "));
  }
};

QTEST_MAIN(EditorSessionTest)
#include "editor_session_test.moc"
