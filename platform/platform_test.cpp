// The window layer: scroll-bar change notifications, the window registry's
// load, show, hide and unload, and layout in twips.
#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/guard.h"
#include "platform/look.h"
#include "store/text.h"
#include "tests/support/test_world.h"

using namespace tolvek;

class PlatformTest : public QObject {
  Q_OBJECT

 private slots:
  void scrollBarChangeRunsInsideTheAssignmentOnlyOnARealChange() {
    QWidget host;
    ScrollBar bar(&host, Qt::Vertical, 0, 0, 270, 1335, 1753, 2078, 1, 10, 1753);
    QList<int> seen;
    bar.on_change = [&] { seen << bar.value(); };
    bar.setValue(2026);
    QCOMPARE(seen, QList<int>{2026});  // ran before setValue returned
    bar.setValue(2026);
    QCOMPARE(seen.size(), 1);          // same value: nothing
    bar.setValue(3000);                // clamped to the maximum
    QCOMPARE(seen, (QList<int>{2026, 2078}));
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // at the end: no change
    QCOMPARE(seen.size(), 2);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(seen.last(), 2068);
  }

  void twipsBecomeLogicalPixels() {
    QWidget host;
    Label label(&host, "x", 240, 3480, 255, 225, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 8.25});
    QCOMPARE(label.geometry(), QRect(16, 232, 17, 15));
    QCOMPARE(ColorOf(0x000000FF), QColor(255, 0, 0));
    QCOMPARE(ColorOf(0x00FF0000), QColor(0, 0, 255));
  }

  void registryLoadsOnShowAndEndsWhenTheLastWindowGoes() {
    TestWorld world;
    App& app = *world.app;
    int loads = 0;
    RegisterProbe(app, FormId::Calendar, [&](App&) { ++loads; });
    RegisterProbe(app, FormId::About, [&](App&) { ++loads; });
    app.forms.Show(FormId::Calendar);
    QCOMPARE(loads, 1);
    QVERIFY(app.forms.IsShown(FormId::Calendar));
    app.forms.Hide(FormId::Calendar);
    app.forms.Show(FormId::About);
    app.forms.Show(FormId::Calendar);  // loaded already: no load sequence
    QCOMPARE(loads, 2);
    app.forms.Unload(FormId::Calendar);
    QCOMPARE(world.end.quits, 0);      // the help window is still loaded
    app.forms.Get(FormId::About)->close();  // through its frame
    QVERIFY(!app.forms.IsLoaded(FormId::About));
    QCOMPARE(world.end.quits, 1);
  }

  void labelDoubleClickIsOneClickAndOneDoubleClick() {
    QWidget host;
    Label label(&host, "7", 0, 0, 600, 600, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 8.25});
    QStringList events;
    label.on_click = [&] { events << "click"; };
    label.on_double_click = [&] { events << "dblclick"; };
    host.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseDClick(&label, Qt::LeftButton);
    QCOMPARE(events, (QStringList{"click", "dblclick"}));
    label.setEnabled(false);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(events.size(), 2);  // a disabled label raises nothing
  }

  void gridCurrentCellAndClick() {
    QWidget host;
    Grid grid(&host, 0, 0, 3000, 2000, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 9.75}, 5, 3);
    grid.SetRow(2);
    grid.SetCol(1);
    grid.SetText("hello");
    QCOMPARE(grid.CellText(2, 1), QString("hello"));
    grid.SetRow(0);
    QCOMPARE(grid.Text(), QString());
    int clicks = 0;
    grid.on_click = [&] { ++clicks; QCOMPARE(grid.Row(), 3); };
    host.show();
    const QRect cell = grid.visualRect(grid.model()->index(3, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(clicks, 1);
  }

  // Cells set in a batch are told to the view once, as the rows between the
  // first and the last that changed; a cell set to what it holds is no change.
  void gridBatchTellsTheViewOnceOfTheRowsThatChanged() {
    QWidget host;
    Grid grid(&host, 0, 0, 3000, 2000, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 9.75}, 8, 3);
    grid.SetRow(4);
    grid.SetCol(2);
    grid.SetText("kept");
    QList<std::pair<QModelIndex, QModelIndex>> told;
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) { told.append({from, to}); });
    const auto set = [&](int row, int col, const char* text) {
      grid.SetRow(row);
      grid.SetCol(col);
      grid.SetText(text);
    };
    {
      const Grid::BatchChange batch(grid);
      set(5, 1, "b");
      {
        const Grid::BatchChange inner(grid);
        set(3, 0, "a");
      }
      set(4, 2, "kept");
      QCOMPARE(told.size(), 0);
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].first, grid.model()->index(3, 0));
    QCOMPARE(told[0].second, grid.model()->index(5, 2));
    QCOMPARE(grid.CellText(3, 0), QString("a"));
    {
      const Grid::BatchChange batch(grid);
      set(5, 1, "b");
    }
    QCOMPARE(told.size(), 1);
    set(6, 1, "c");  // outside a batch: at once
    QCOMPARE(told.size(), 2);
  }

  // Every byte of a record's text becomes the one character it stands for.
  void recordTextBecomesItsCharacters() {
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const std::string_view one(&byte, 1);
      QCOMPARE(FromRecordText(one), QString::fromStdString(Cp1252ToUtf8(one)));
    }
    QCOMPARE(FromRecordText("Caf\xE9 \x80"), QString::fromUtf8("Caf\u00e9 \u20ac"));
  }

  void gridKeysMoveTheCurrentRowAndEnterOrSpaceClickIt() {
    QWidget host;
    Grid grid(&host, 0, 0, 3000, 2000, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 9.75}, 5, 3);
    QList<int> clicked;
    grid.on_click = [&] { clicked << grid.Row(); };
    // Rows 1 to 3 hold text, row 4 takes a new entry: the keys reach those.
    for (int row = 1; row <= 3; ++row) {
      grid.SetRow(row);
      grid.SetCol(1);
      grid.SetText(QString::number(row));
    }
    grid.SetEntryRows(1);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    grid.setCurrentIndex(grid.model()->index(0, 1));
    const struct {
      QList<Qt::Key> keys;
      Qt::KeyboardModifiers modifiers;
      QList<int> clicked;  // rows clicked so far
    } steps[] = {
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, Qt::NoModifier, {2}},
        {{Qt::Key_Down, Qt::Key_Space}, Qt::NoModifier, {2, 3}},
        {{Qt::Key_Up, Qt::Key_Enter}, Qt::KeypadModifier, {2, 3, 2}},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, Qt::NoModifier, {2, 3, 2, 4}},
        {{Qt::Key_Return}, Qt::ControlModifier, {2, 3, 2, 4}},  // not a plain Enter
        {{Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Return}, Qt::NoModifier,
         {2, 3, 2, 4, 4}},  // no further than the entry row
        {{Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Return}, Qt::NoModifier, {2, 3, 2, 4, 4, 1}},
    };
    for (const auto& step : steps) {
      for (Qt::Key key : step.keys) QTest::keyClick(&grid, key, step.modifiers);
      QCOMPARE(clicked, step.clicked);
    }
    // The clicked cell's column comes along too.
    QCOMPARE(grid.Col(), 1);

    // A grid nobody clicks leaves Enter to the window.
    Grid board(&host, 0, 0, 3000, 2000, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 9.75}, 5, 3);
    board.setCurrentIndex(board.model()->index(1, 1));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&board, &enter);
    QVERIFY(!enter.isAccepted());
  }

  // What a reader is told of a grid: the rows from 1 to the last that holds
  // text, plus the entry rows asked for, never the heading band or the empty
  // rows drawn below; the named columns from the first one asked for.
  void gridTellsAReaderTheRowsThatHoldSomething() {
    QWidget host;
    Grid grid(&host, 0, 0, 3000, 2000, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 9.75}, 10, 4);
    auto write = [&](int row, const QString& text) {
      grid.SetRow(row);
      grid.SetCol(2);
      grid.SetText(text);
    };
    QCOMPARE(grid.ReaderRows(), 0);
    QCOMPARE(grid.ReaderCols(), 4);
    write(0, "band");  // the heading band counts for nothing
    QCOMPARE(grid.ReaderRows(), 0);
    write(3, "c");
    QCOMPARE(grid.ReaderRows(), 3);
    write(1, "a");
    QCOMPARE(grid.ReaderRows(), 3);
    grid.SetEntryRows(1);
    QCOMPARE(grid.ReaderRows(), 4);
    write(3, "");
    QCOMPARE(grid.ReaderRows(), 2);
    write(9, "last");  // the last row: no entry row after it
    QCOMPARE(grid.ReaderRows(), 9);
    grid.SetColumnNames(1, {"One", "Two"});
    QCOMPARE(grid.FirstReaderCol(), 1);
    QCOMPARE(grid.ReaderCols(), 2);
    QCOMPARE(grid.ColumnName(2), QString("Two"));
    QCOMPARE(grid.ColumnName(0), QString());
    QCOMPARE(grid.ColumnName(3), QString());
  }

  // The cell the keys stand on wears a plain dark frame while the grid has
  // the focus (on the pale yellow of the board), and none without it.
  void gridFramesItsCurrentCellWhileFocused() {
    QWidget host;
    Grid grid(&host, 0, 0, 3000, 2000, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 9.75}, 5, 3);
    QLineEdit other(&host);
    other.move(0, 200);
    grid.SetColWidth(1, 1200);
    grid.SetColumnNames(1, {"One", "Two"});  // column 0 is no stop, as on the board
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetText("x");
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    grid.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(grid.hasFocus());
    QCOMPARE(grid.currentIndex(), grid.model()->index(1, 1));  // the first row that holds text
    const QRect cell = grid.visualRect(grid.currentIndex());
    auto edge = [&] {
      const QImage shot = grid.viewport()->grab().toImage();
      return shot.pixelColor(cell.center().x(), cell.top() + 1).lightness();
    };
    QVERIFY2(edge() < 60, qPrintable(QString::number(edge())));
    other.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!grid.hasFocus());
    QVERIFY2(edge() > 180, qPrintable(QString::number(edge())));
  }

  void gridMarksOneWholeRowAndOnlyTheProgramChangesIt() {
    QWidget host;
    Grid grid(&host, 0, 0, 3000, 2000, Style{0x0080FFFF, kWindowText, "MS Sans Serif", 9.75}, 5, 3);
    grid.on_click = [] {};
    for (int row = 1; row <= 4; ++row) {
      grid.SetRow(row);
      grid.SetText("x");
    }
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    auto marked = [&] {
      QList<int> rows;
      for (const QModelIndex& i : grid.selectionModel()->selectedRows()) rows << i.row();
      return rows;
    };
    grid.MarkRow(2);
    QCOMPARE(marked(), QList<int>{2});
    QCOMPARE(grid.currentIndex().row(), 2);  // the arrow keys go on from the marked row
    // A click or a key moves the current cell, never the mark.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(3, 1)).center());
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Space);
    QCOMPARE(marked(), QList<int>{2});
    QCOMPARE(grid.currentIndex().row(), 4);
    for (int none : {0, -1, 5}) {
      grid.MarkRow(3);
      grid.MarkRow(none);
      QVERIFY2(marked().isEmpty(), qPrintable(QString::number(none)));
    }
  }

  void formsReadAsFramesOrDialogsNamedByTheirCaption() {
    TestWorld world;
    struct Probe : Form {
      Probe(App& a, FormId id, Kind kind) : Form(a, id, "Caption here", 1500, 1500, 0, 0, QFont()) {
        SetKind(kind);
      }
    };
    const struct {
      Form::Kind kind;
      QAccessible::Role role;
    } table[] = {{Form::Kind::Frame, QAccessible::Window}, {Form::Kind::Dialog, QAccessible::Dialog}};
    for (const auto& row : table) {
      Probe form(*world.app, FormId::Calendar, row.kind);
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&form);
      QVERIFY(iface);
      QCOMPARE(iface->role(), row.role);
      QCOMPARE(iface->text(QAccessible::Name), QString("Caption here"));
    }
  }

  // Messages of failed file operations speak of the data file and its
  // folder, never of a working file the user never heard of.
  void fileMessagesNameTheDataFileOrTheFolder() {
    using Kind = FileError::Kind;
    const struct {
      FileError error;
      const char* text;
    } cases[] = {
        {FileError(Kind::Write, "/r/Tolvek.Dat", ENOSPC),
         "Tolvek could not write the file \"/r/Tolvek.Dat\".\n\nReason: No space left on device."},
        {FileError(Kind::Create, "/r/Tolvek.Dat.new", EACCES),
         "Tolvek could not write in its folder \"/r\".\n\nReason: Permission denied."},
        {FileError(Kind::Open, "/r/Tmp.Tmp", EROFS),
         "Tolvek could not write in its folder \"/r\".\n\nReason: Read-only file system."},
        {FileError(Kind::SyncFolder, "/r", EIO),
         "Tolvek could not flush the folder \"/r\".\n\nReason: Input/output error."},
        {FileError(Kind::Missing, "/r/Tolvek.Dat", ENOENT),
         "Tolvek could not find the file \"/r/Tolvek.Dat\".\n\nReason: No such file or "
         "directory.\n\nAnother program has moved or deleted it since Tolvek opened it."},
    };
    for (const auto& c : cases) QCOMPARE(FileErrorMessage(c.error), std::string(c.text));
    // A store names the data file only where the data file itself refused.
    QCOMPARE(StoreFailedMessage(FileError(Kind::Replace, "/r/Tolvek.Dat", EACCES), "/r", StoreKind::Store, false),
             std::string("Tolvek cannot write in its folder \"/r\".\n\nReason: Permission denied.\n\n"
                         "Nothing was stored. Make this folder writable for you, or move Tolvek with "
                         "its files into a folder you can write to, then try again."));
    QCOMPARE(StoreFailedMessage(FileError(Kind::Write, "/r/Tmp.Tmp", EIO), "/r", StoreKind::Delete, false),
             std::string("Tolvek could not store the reminders in its folder \"/r\".\n\nReason: "
                         "Input/output error.\n\nNothing was stored. The reminder was not deleted. "
                         "Check the disk, then try again."));
  }
};

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
