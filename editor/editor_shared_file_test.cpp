// Another program changes "Tolvek.Dat" while the editor is open: rewrites it
// in place, or renames a new file over it. A command that would write over a
// stored record, or delete one, finds the file no longer as listed: it writes
// nothing, says so, lists the file as it is and keeps what the boxes show as
// a new entry. Appending a new reminder writes over nothing and goes ahead.
#include <QtTest>

#include <filesystem>

#include "tests/support/editor_world.h"

using namespace tolvek;
using namespace tolvek::editor_test;

namespace {

using Events_ = std::vector<std::string>;

std::vector<ReminderRecord> Abcd() {
  return {DatedRecord(1, 1, 0, "A"), DatedRecord(2, 1, 0, "B"), DatedRecord(3, 1, 0, "C"),
          DatedRecord(4, 1, 0, "D")};
}

// How the other program puts its records in the file.
enum class How { InPlace, Renamed };

void OtherProgramWrites(EditorWorld& w, How how, const std::vector<ReminderRecord>& records) {
  if (how == How::InPlace) {
    // The same file, cut and written again.
    WriteFileBytes(w.DataPath(), EncodeRecords(records));
  } else {
    const std::string other = w.world.PathOf("other.tmp");
    WriteFileBytes(other, EncodeRecords(records));
    std::filesystem::rename(other, w.DataPath());
  }
}

QStringList GridEvents(EditorForm* e) {
  QStringList out;
  for (int r = 1; r < e->record_grid_->Rows(); ++r) {
    const QString text = e->record_grid_->CellText(r, 3);
    if (r > e->record_count_ && text.isEmpty()) break;
    out << text;
  }
  return out;
}

void Pick(EditorForm* e, int row) {
  e->record_grid_->SetRow(row);
  e->record_grid_->on_click();
}

}  // namespace

class EditorSharedFileTest : public QObject {
  Q_OBJECT

 private slots:
  void aChangedFileIsNeverWrittenOver_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("command");
    for (const How how : {How::InPlace, How::Renamed}) {
      const char* h = how == How::InPlace ? "in place" : "renamed over";
      for (const char* command : {"Next", "Previous", "Add", "Sort", "Return"})
        QTest::newRow(qPrintable(QString("%1, store by %2").arg(h, command))) << int(how) << QString(command);
    }
  }

  // Row 1 picked, its Warn changed; the other program writes three other
  // records; then a command that would store the change.
  void aChangedFileIsNeverWrittenOver() {
    QFETCH(int, how);
    QFETCH(QString, command);
    EditorWorld w(Abcd());
    EditorForm* e = w.Open();
    Pick(e, 1);
    e->field_boxes_[3]->setText("7");
    const std::vector<ReminderRecord> theirs = {DatedRecord(5, 5, 0, "X"), DatedRecord(6, 6, 0, "Y"),
                                                DatedRecord(7, 7, 0, "Z")};
    OtherProgramWrites(w, How(how), theirs);
    const std::string their_bytes = ReadFileBytes(w.DataPath());

    Button* button = command == "Next"       ? e->next_button_
                     : command == "Previous" ? e->previous_button_
                     : command == "Add"      ? e->add_button_
                     : command == "Sort"     ? e->sort_button_
                                             : e->return_button_;
    button->click();

    QCOMPARE(ReadFileBytes(w.DataPath()), their_bytes);
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    const ShownMessage& m = w.world.messages.shown[0];
    QCOMPARE(m.text, std::string("Another program changed \"Tolvek.Dat\" while the editor was open, so "
                                 "nothing was stored. The list now shows the file as it is.\n\nWhat "
                                 "the boxes show is kept as a new entry: \"Add\" adds it as a new "
                                 "reminder. To change a reminder, pick it in the list and type the "
                                 "change again."));
    QCOMPARE(m.icon, MessageIcon::Warning);
    // The editor stays, listing the file as it is, the typing kept.
    QVERIFY(w.app().forms.IsShown(FormId::Editor));
    QVERIFY(!w.app().forms.IsLoaded(FormId::Calendar));
    QVERIFY(!e->Hourglass());
    QCOMPARE(e->record_count_, 3);
    QCOMPARE(GridEvents(e), (QStringList{"X", "Y", "Z"}));
    QCOMPARE(w.Boxes(), (QStringList{"1", "1", "7", "A", "", "0"}));
    QCOMPARE(e->record_no_, 4);

    // As a new entry, "Add" adds it to the file as it now is.
    e->add_button_->click();
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    QCOMPARE(Events(w.Stored()), (Events_{"A", "X", "Y", "Z"}));
    QCOMPARE(w.Stored()[0].warn, std::int16_t(7));
  }

  void deleteTakesOnlyTheRecordPicked_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("in place") << int(How::InPlace);
    QTest::newRow("renamed over") << int(How::Renamed);
  }

  // "B" picked; the other program writes the records in reverse order.
  void deleteTakesOnlyTheRecordPicked() {
    QFETCH(int, how);
    EditorWorld w(Abcd());
    EditorForm* e = w.Open();
    Pick(e, 2);
    QCOMPARE(w.Boxes()[3], QString("B"));
    std::vector<ReminderRecord> reversed = Abcd();
    std::reverse(reversed.begin(), reversed.end());
    OtherProgramWrites(w, How(how), reversed);
    const std::string their_bytes = ReadFileBytes(w.DataPath());

    e->delete_button_->click();
    QCOMPARE(ReadFileBytes(w.DataPath()), their_bytes);
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    QCOMPARE(w.world.messages.shown[0].text,
             std::string("Another program changed \"Tolvek.Dat\" while the editor was open, so nothing "
                         "was deleted. The list now shows the file as it is.\n\nWhat the boxes show "
                         "is kept as a new entry: \"Add\" adds it as a new reminder. To delete a "
                         "reminder, pick it in the list and press \"Delete\" again."));
    QCOMPARE(GridEvents(e), (QStringList{"D", "C", "B", "A"}));
    QVERIFY(w.app().forms.IsShown(FormId::Editor));

    // Picked again in the list as it is now, "B" goes, and only "B".
    Pick(e, 3);
    e->delete_button_->click();
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    QCOMPARE(Events(w.Stored()), (Events_{"A", "C", "D"}));
  }

  // The only record listed; the other program has since written more.
  void deletingTheOnlyRecordDestroysNothingItDidNotList() {
    EditorWorld w({DatedRecord(5, 1, 0, "May")});
    EditorForm* e = w.Open();
    Pick(e, 1);
    OtherProgramWrites(w, How::Renamed, {DatedRecord(5, 1, 0, "May"), DatedRecord(6, 1, 0, "June")});
    const std::string their_bytes = ReadFileBytes(w.DataPath());
    e->delete_button_->click();
    QCOMPARE(ReadFileBytes(w.DataPath()), their_bytes);
    QCOMPARE(w.world.end.ended, 0);
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));  // no question to destroy the file
    QVERIFY(w.world.messages.shown[0].text.find("nothing was deleted") != std::string::npos);
    QCOMPARE(GridEvents(e), (QStringList{"May", "June"}));
  }

  // A new entry stored by Previous is appended to the file as it now is: it
  // writes over nothing, and the list then shows the whole file.
  void aNewEntryIsAddedToTheFileAsItIs() {
    EditorWorld w(Abcd());
    EditorForm* e = w.Open();
    w.Type({"8", "8", "0", "New", "", "0"});
    OtherProgramWrites(w, How::InPlace, {DatedRecord(5, 5, 0, "X")});
    e->previous_button_->click();
    QVERIFY(w.world.messages.shown.empty());
    QCOMPARE(Events(w.Stored()), (Events_{"X", "New"}));
    QCOMPARE(GridEvents(e), (QStringList{"X", "New"}));
    QCOMPARE(w.Boxes()[3], QString("X"));
  }

  // Without a change to store, nothing stands in the way: the other
  // program's records are what the next list shows.
  void aChangeOfTheEditorsOwnIsNoChangeByAnother() {
    EditorWorld w(Abcd());
    EditorForm* e = w.Open();
    Pick(e, 2);
    e->field_boxes_[4]->setText("B changed");
    e->next_button_->click();  // stores it, loads C
    e->field_boxes_[4]->setText("C changed");
    e->previous_button_->click();  // stores it, loads B
    QVERIFY(w.world.messages.shown.empty());
    QCOMPARE(Events(w.Stored()), (Events_{"A", "B changed", "C changed", "D"}));
    QCOMPARE(w.Boxes()[3], QString("B changed"));
  }
};

QTEST_MAIN(EditorSharedFileTest)
#include "editor_shared_file_test.moc"
