// Adding, deleting and sorting records through the editor's commands, and
// what the user sees when a file operation fails on the way.
#include <QtTest>

#include "tests/support/editor_world.h"

using namespace tolvek;
using namespace tolvek::editor_test;

namespace {

using Events_ = std::vector<std::string>;

std::vector<ReminderRecord> Five() {
  return {DatedRecord(1, 10, 0, "A"), DatedRecord(2, 10, 0, "B"), DatedRecord(3, 10, 0, "C"),
          DatedRecord(4, 10, 0, "D"), DatedRecord(5, 10, 0, "E")};
}

// The records with these day numbers (as stored) and events "s1", "s2", ...
std::vector<ReminderRecord> WithDayNos(const std::vector<int>& day_nos) {
  std::vector<ReminderRecord> out;
  for (std::size_t i = 0; i < day_nos.size(); ++i)
    out.push_back(MakeRecord(0, 0, 0, "s" + std::to_string(i + 1), "  ", 0, day_nos[i]));
  return out;
}

// A record whose month and day give the day number (January, so no leap day).
ReminderRecord Jan(int day, const std::string& event) { return DatedRecord(1, day, 0, event); }

}  // namespace

class EditorRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  void addStoresTheNewEntryInDayOrder() {
    EditorWorld w({DatedRecord(6, 1, 0, "June"), DatedRecord(1, 20, 0, "January")});
    EditorForm* e = w.Open();
    w.Type({"3", "15", "4", "Ides", "A", "0"});
    e->add_button_->click();
    QCOMPARE(Events(w.Stored()), (Events_{"January", "Ides", "June"}));
    QCOMPARE(e->record_count_, 3);
    QCOMPARE(e->record_no_, 4);
    QCOMPARE(e->record_grid_->CellText(2, 3), QString("Ides"));
    QCOMPARE(e->record_grid_->CellText(3, 3), QString("June"));
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    QVERIFY(!e->Hourglass());
    QCOMPARE(w.Stored()[1].day_no, std::int16_t(74));
  }

  void addFromTheNewEntryFurtherOnStoresItOnce() {
    EditorWorld w({DatedRecord(6, 1, 0, "June")});
    EditorForm* e = w.Open();
    e->next_button_->click();
    e->next_button_->click();  // slot 4
    w.Type({"2", "1", "0", "Feb", "", "0"});
    e->add_button_->click();
    QCOMPARE(Events(w.Stored()), (Events_{"Feb", "June"}));
    QCOMPARE(e->record_count_, 2);
  }

  void addOnAChangedRecordStoresTheChangeAndACopy() {
    EditorWorld w({DatedRecord(6, 1, 0, "June"), DatedRecord(7, 1, 0, "July")});
    EditorForm* e = w.Open();
    e->previous_button_->click();  // record 2
    e->field_boxes_[4]->setText("Holiday");
    e->add_button_->click();
    QCOMPARE(Events(w.Stored()), (Events_{"June", "Holiday", "Holiday"}));
  }

  void addOnAnUnchangedRecordCopiesIt() {
    EditorWorld w({DatedRecord(6, 1, 0, "June"), DatedRecord(7, 1, 0, "July")});
    EditorForm* e = w.Open();
    e->previous_button_->click();
    e->previous_button_->click();  // record 1
    e->add_button_->click();
    const auto stored = w.Stored();
    QCOMPARE(Events(stored), (Events_{"June", "June", "July"}));
    QVERIFY(stored[0] == stored[1]);
  }

  void addOnTheEmptyEntryStoresAnEmptyRecordFirst() {
    EditorWorld w({DatedRecord(6, 1, 0, "June")});
    EditorForm* e = w.Open();
    e->add_button_->click();
    const auto stored = w.Stored();
    QCOMPARE(stored.size(), std::size_t(2));
    ReminderRecord blank;
    blank.event.fill(' ');
    blank.repeat.fill(' ');
    QVERIFY(stored[0] == blank);
    QCOMPARE(EventOf(stored[1]), std::string("June"));
  }

  void deleteMovesTheLaterRecordsDown_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("first") << 1 << QStringList{"B", "C", "D", "E"};
    QTest::newRow("middle") << 2 << QStringList{"A", "C", "D", "E"};
    QTest::newRow("last") << 5 << QStringList{"A", "B", "C", "D"};
  }

  void deleteMovesTheLaterRecordsDown() {
    QFETCH(int, slot);
    QFETCH(QStringList, left);
    EditorWorld w(Five());
    EditorForm* e = w.Open();
    e->record_grid_->SetRow(slot);
    e->record_grid_->on_click();
    e->field_boxes_[4]->setText("typing goes with the record");
    e->delete_button_->click();
    QStringList stored;
    for (const std::string& s : Events(w.Stored())) stored << QString::fromStdString(s);
    QCOMPARE(stored, left);
    QCOMPARE(std::filesystem::file_size(w.DataPath()), std::uintmax_t(4 * 42));
    QCOMPARE(e->record_count_, 4);
    QCOMPARE(e->record_no_, 5);
    for (int r = 1; r <= 4; ++r) QCOMPARE(e->record_grid_->CellText(r, 3), left[r - 1]);
    for (int c = 0; c < 6; ++c) QCOMPARE(e->record_grid_->CellText(5, c), QString());
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    QVERIFY(w.world.messages.shown.empty());
    QVERIFY(!e->Hourglass());
  }

  void deleteOnTheNewEntryDeletesNothingAndSaysSo() {
    EditorWorld w(Five());
    EditorForm* e = w.Open();
    const std::string before = ReadFileBytes(w.DataPath());
    w.Type({"8", "8", "0", "typed", "", "0"});
    e->delete_button_->click();
    QCOMPARE(ReadFileBytes(w.DataPath()), before);
    QCOMPARE(e->record_count_, 5);
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    QVERIFY(w.world.messages.shown[0].text.find("nothing was deleted") != std::string::npos);
    QCOMPARE(w.world.end.ended, 0);
    QCOMPARE(w.Boxes()[3], QString("typed"));  // the typing stays to be stored
    QVERIFY(!e->Hourglass());
  }

  void deletingTheOnlyRecordAsksAndEndsTheProgram_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }

  void deletingTheOnlyRecordAsksAndEndsTheProgram() {
    QFETCH(bool, ok);
    EditorWorld w({DatedRecord(6, 1, 0, "June")});
    EditorForm* e = w.Open();
    const std::string before = ReadFileBytes(w.DataPath());
    e->previous_button_->click();  // record 1
    w.world.messages.answers.push_back(ok ? MessageAnswer::Ok : MessageAnswer::Cancel);
    e->delete_button_->click();
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    const ShownMessage m = w.world.messages.shown[0];
    QCOMPARE(m.title, std::string("About to DELETE file!"));
    QCOMPARE(m.text, std::string("This is the last record in the file.  Deleting it will DESTROY the "
                                 "whole file. Record Editor will also be closed. Choose OK to "
                                 "DESTROY file!"));
    QCOMPARE(m.buttons, MessageButtons::OkCancel);
    QCOMPARE(m.icon, MessageIcon::Information);
    QCOMPARE(w.world.end.ended, 1);
    QVERIFY(!w.app().forms.IsLoaded(FormId::Editor));
    if (ok) QVERIFY(!std::filesystem::exists(w.DataPath()));
    else QCOMPARE(ReadFileBytes(w.DataPath()), before);
  }

  void sortOrdersByDayNumberTiesReversed() {
    EditorWorld w({Jan(20, "a"), Jan(10, "b"), Jan(25, "c"), Jan(40, "d"), Jan(10, "e")});
    EditorForm* e = w.Open();
    e->sort_button_->click();
    QCOMPARE(Events(w.Stored()), (Events_{"e", "b", "a", "c", "d"}));
    e->sort_button_->click();  // the tie turns round again
    QCOMPARE(Events(w.Stored()), (Events_{"b", "e", "a", "c", "d"}));
    QCOMPARE(e->record_no_, 6);
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    QCOMPARE(e->record_grid_->CellText(1, 3), QString("b"));
  }

  void sortKeepsZerosInOrderAndTakesNegativesAfterThem() {
    // Months outside 1..13 keep their stored day numbers.
    EditorWorld w(WithDayNos({0, 5, 0, -3, 0, 2}));
    EditorForm* e = w.Open();
    e->sort_button_->click();
    // A pass that meets a 0 looks no further: the zeros come out in slot
    // order, and -3 in slot 4 only after the zeros in front of it.
    QCOMPARE(Events(w.Stored()), (Events_{"s1", "s3", "s4", "s5", "s6", "s2"}));
  }

  void sortRecomputesDayNumbersWithThisYearsLeapDay() {
    // Day numbers as a common year left them; the clock says 2024.
    EditorWorld w({MakeRecord(3, 1, 0, "March", "  ", 0, 60), MakeRecord(2, 29, 0, "Leap", "  ", 0, 60),
                   MakeRecord(13, 5, 0, "Thirteen", "  ", 0, 400),
                   MakeRecord(12, 31, 0, "End", "  ", 0, 365)},
                  DateTime{2024, 6, 1, 12, 0, 0});
    EditorForm* e = w.Open();
    e->sort_button_->click();
    const auto stored = w.Stored();
    QCOMPARE(Events(stored), (Events_{"Thirteen", "Leap", "March", "End"}));
    QCOMPARE(stored[0].month, std::int16_t(1));
    QCOMPARE(stored[0].day_no, std::int16_t(5));
    QCOMPARE(stored[1].day_no, std::int16_t(60));
    QCOMPARE(stored[2].day_no, std::int16_t(61));
    QCOMPARE(stored[3].day_no, std::int16_t(366));
  }

  void sortWritesDayNumbersAbove998OnceAfterTheOthersInSlotOrder() {
    // Day 900 of December and a stored 999 on a month the rules leave alone.
    EditorWorld w({DatedRecord(12, 900, 0, "far"), Jan(3, "x"), MakeRecord(0, 0, 0, "mark", "  ", 0, 999),
                   Jan(2, "y"), MakeRecord(0, 0, 0, "high", "  ", 0, 5000), DatedRecord(1, 998, 0, "edge")});
    EditorForm* e = w.Open();
    e->sort_button_->click();
    const auto stored = w.Stored();
    QCOMPARE(Events(stored), (Events_{"y", "x", "edge", "far", "mark", "high"}));
    QCOMPARE(stored[3].day_no, std::int16_t(1234));
    QCOMPARE(stored[4].day_no, std::int16_t(999));
    QCOMPARE(e->record_count_, 6);
  }

  void sortLeavesTmpTmpAndNoWorkingFile() {
    EditorWorld w({Jan(9, "nine"), Jan(3, "three"), Jan(6, "six")});
    // A longer "Tmp.Tmp" from an earlier sort, a leftover working file, and a
    // few stray bytes after the last record of the data file.
    const std::vector<ReminderRecord> old_tmp = {Jan(1, "o1"), Jan(2, "o2"), Jan(3, "o3"),
                                                 Jan(4, "o4"), Jan(5, "o5")};
    WriteFileBytes(w.TempFile(), EncodeRecords(old_tmp));
    WriteFileBytes(w.world.PathOf(kSortWorkName), std::string(84, 'z'));
    WriteFileBytes(w.DataPath(), ReadFileBytes(w.DataPath()) + "0123456789");
    EditorForm* e = w.Open();
    QCOMPARE(e->record_count_, 3);
    e->sort_button_->click();
    QCOMPARE(Events(w.Stored()), (Events_{"three", "six", "nine"}));
    QCOMPARE(std::filesystem::file_size(w.DataPath()), std::uintmax_t(3 * 42));
    const auto tmp = ReadRecords(w.TempFile());
    QCOMPARE(tmp.size(), std::size_t(5));
    QCOMPARE(Events(tmp), (Events_{"three", "six", "nine", "o4", "o5"}));
    QVERIFY(!std::filesystem::exists(w.world.PathOf(kSortWorkName)));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(w.world.folder()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (std::vector<std::string>{"Tmp.Tmp", "Tolvek.Dat"}));
    // The editor goes on with the new file.
    e->previous_button_->click();
    QCOMPARE(w.Boxes()[3], QString("nine"));
  }

  void aFailedFileOperationIsReportedAndLosesNothing_data() {
    QTest::addColumn<unsigned>("op");
    QTest::newRow("create the working file") << unsigned(FileOp::Create);
    QTest::newRow("write") << unsigned(FileOp::Write);
    QTest::newRow("flush") << unsigned(FileOp::Sync);
    QTest::newRow("replace") << unsigned(FileOp::Rename);
  }

  // Whichever file the failure met, the user hears of the folder and the
  // disk, never of a working file.
  void aFailedFileOperationIsReportedAndLosesNothing() {
    QFETCH(unsigned, op);
    EditorWorld w({Jan(9, "nine"), Jan(3, "three")});
    EditorForm* e = w.Open();
    w.Type({"1", "5", "0", "five", "", "0"});
    w.fault.FailAt(op, 1, ENOSPC);
    e->add_button_->click();
    QVERIFY(w.fault.fired());
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    QCOMPARE(w.world.messages.shown[0].text,
             "The disk that holds Tolvek's folder \"" + w.world.folder() +
                 "\" is full.\n\nReason: No space left on device.\n\nNothing was stored. Make room "
                 "on that disk, then try again.");
    QCOMPARE(w.world.messages.shown[0].icon, MessageIcon::Critical);
    QVERIFY(!e->Hourglass());
    QVERIFY(!std::filesystem::exists(w.world.PathOf(kSortWorkName)));
    w.fault.Disarm();
    // Add stores all or nothing: the file is as it was, and the typing is
    // still in the boxes to try again; the next sort stores it.
    QCOMPARE(Events(w.Stored()), (Events_{"nine", "three"}));
    QCOMPARE(e->record_count_, 2);
    QCOMPARE(w.Boxes()[3], QString("five"));
    e->sort_button_->click();
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    QCOMPARE(Events(w.Stored()), (Events_{"three", "five", "nine"}));
    QVERIFY(!std::filesystem::exists(w.world.PathOf(kSortWorkName)));
  }
};

QTEST_MAIN(EditorRecordsTest)
#include "editor_records_test.moc"
