// The editor window: its layout, tab order and focus, opening on a file,
// moving between records, storing changes, and boxes that hold no number.
#include <QtTest>

#include "platform/clock_timer.h"
#include "platform/look.h"
#include "tests/support/editor_world.h"

using namespace tolvek;
using namespace tolvek::editor_test;

namespace {

// Records 1, 2 and 3 of most tests, with month, day and warn first in each call. Their dates, Jan
// 5, Feb 14 and Jul 4, already stand in calendar order, and the tests rely on this order: changing
// a record breaks expected texts, record numbers and sort results further down.
std::vector<ReminderRecord> Three() {
  return {DatedRecord(1, 5, 3, "New year party"), DatedRecord(2, 14, 7, "Valentine", "A "),
          DatedRecord(7, 4, 10, "Picnic", "M ", 1990)};
}

// Left, top, width and height are each converted on their own, in the order QRect takes them. The
// size is therefore Px(width), not the difference of two converted edges.
QRect Twips(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace

// QtTest runs each private slot as a test, while a slot ending in _data fills the table for its
// namesake. Each test builds its own EditorWorld, so no records or messages carry over. Record
// numbers start at 1, but Stored() is indexed from 0, so record 3 is Stored()[2]. Box 0 is hidden
// and boxes 1 to 6 are Month, Day, Warn, Event, Repeat and Ann. Boxes() leaves out box 0, so
// Boxes()[3] is the Event text in field_boxes_[4]. A record_no_ above record_count_ means a new
// entry.
class EditorFormTest : public QObject {
  Q_OBJECT

 private slots:
  void windowAndControlsStandAsLaidOut() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    QCOMPARE(e->windowTitle(), QString("Tolvek Change Form"));
    QCOMPARE(e->size(), QSize(Px(8310), Px(4785)));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(e->minimumSize(), e->maximumSize());
    QVERIFY(!(e->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(e->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(e->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(e->palette().color(QPalette::Window), ColorOf(0x0080FFFF));
    QCOMPARE(e->palette().color(QPalette::WindowText), ColorOf(0x00FF0000));
    QCOMPARE(e->font().pointSizeF(), 24.0);
    QVERIFY(e->font().bold());

    const std::string heading = e->heading_label_->text().toStdString();
    // The parts add up to 3+4+3+3+4+27+5+30+6+3+4 = 92 characters. The blanks place each word over
    // its column, so losing one shifts the words after it.
    QCOMPARE(heading.size(), std::size_t(92));
    QCOMPARE(heading, " Mo" + std::string(4, ' ') + "Day" + std::string(3, ' ') + "Warn" +
                          std::string(27, ' ') + "Event" + std::string(30, ' ') + "Repeat" +
                          std::string(3, ' ') + "Ann ");
    QCOMPARE(e->heading_label_->palette().color(QPalette::Window), ColorOf(0x00C00000));

    // A caption is given only for push buttons. The check below casts the widget to QPushButton
    // whenever a caption is present, so a row for a label, a box or the grid must keep nullptr.
    const struct {
      QWidget* w;
      QRect at;
      const char* caption;
    } table[] = {
        {e->heading_label_, Twips(480, 120, 7455, 255), nullptr},
        {e->record_grid_, Twips(120, 480, 7935, 2055), nullptr},
        {e->field_boxes_[0], Twips(120, 2880, 240, 360), nullptr},
        {e->field_boxes_[1], Twips(480, 2880, 495, 360), nullptr},
        {e->field_boxes_[2], Twips(1080, 2880, 495, 360), nullptr},
        {e->field_boxes_[3], Twips(1680, 2880, 495, 360), nullptr},
        {e->field_boxes_[4], Twips(2280, 2880, 3975, 360), nullptr},
        {e->field_boxes_[5], Twips(6360, 2880, 615, 360), nullptr},
        {e->field_boxes_[6], Twips(7080, 2880, 615, 360), nullptr},
        {e->add_button_, Twips(360, 3480, 855, 375), "Add"},
        {e->delete_button_, Twips(1560, 3480, 855, 375), "Delete"},
        {e->sort_button_, Twips(2760, 3480, 855, 375), "Sort"},
        {e->clock_label_, Twips(4200, 3480, 2055, 375), nullptr},
        {e->return_button_, Twips(6480, 3480, 1455, 1095), "Return"},
        {e->next_button_, Twips(360, 4200, 855, 375), "Next"},
        {e->previous_button_, Twips(1560, 4200, 855, 375), "Previous"},
        {e->print_button_, Twips(2760, 4200, 855, 375), "Print"},
        {e->help_button_, Twips(4080, 4200, 855, 375), "Help"},
    };
    for (const auto& row : table) {
      QCOMPARE(row.w->geometry(), row.at);
      if (row.caption) QCOMPARE(static_cast<QPushButton*>(row.w)->text(), QString(row.caption));
    }
    QCOMPARE(e->return_button_->palette().color(QPalette::Button), ColorOf(0x000000FF));
    QCOMPARE(e->return_button_->font().pointSizeF(), 18.0);
    QCOMPARE(e->previous_button_->font().family(), FontOf("MS Serif", 8.25, true).family());
    QCOMPARE(e->clock_label_->palette().color(QPalette::WindowText), ColorOf(0x000000FF));
    QCOMPARE(e->clock_label_->alignment(), Qt::AlignCenter);

    // Box 0 exists but must be neither seen nor reached by the user, which is why the loop over
    // the boxes below starts at 1.
    QVERIFY(!e->field_boxes_[0]->isVisible() && !e->field_boxes_[0]->isEnabled());
    // Every control of the window shows: no hidden button stands in for a
    // routine.
    for (QPushButton* b : e->findChildren<QPushButton*>()) QVERIFY(b->isVisible());
    const char* names[] = {"Month", "Day", "Warn", "Event", "Repeat", "Ann"};
    for (int i = 1; i < 7; ++i) {
      QVERIFY(e->field_boxes_[i]->isVisible());
      // The names start at index 0 and the visible boxes at 1, hence i - 1. The accessible name
      // also matters to the error messages: the number test expects it, followed by " box", in the
      // refusal.
      QCOMPARE(e->field_boxes_[i]->accessibleName(), QString(names[i - 1]));
      QCOMPARE(e->field_boxes_[i]->palette().color(QPalette::Base), ColorOf(0x00FFFFFF));
    }
    QVERIFY(qobject_cast<QTableView*>(e->record_grid_));
    QCOMPARE(e->record_grid_->Rows(), 300);
    QCOMPARE(e->record_grid_->Cols(), 6);
    const int widths[] = {600, 575, 575, 4050, 665, 665};
    for (int c = 0; c < 6; ++c) QCOMPARE(e->record_grid_->columnWidth(c), Px(widths[c]));
    // The clock's first tick comes right after the load and shows the time;
    // the next one when the minute changes.
    QVERIFY(e->clock_timer_->isActive());
    // The first tick needs the event loop, so the check keeps retrying until the label has its
    // text. The interval is read only afterwards, because the first tick is set for right after
    // the load and the next one for the minute change.
    QTRY_COMPARE(e->clock_label_->text(), QString("9:05 AM"));
    QCOMPARE(e->clock_timer_->interval(), 60000 + kClockTickLateMs);
    QVERIFY(e->clock_timer_->isActive());
  }

  void tabGoesThroughBoxesThenCommandsThenGridAndFocusSelectsAll() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    // Without an active window QApplication::focusWidget() may be null, and the focus checks below
    // would fail for a reason that has nothing to do with the tab order.
    QVERIFY(QTest::qWaitForWindowActive(e));
    QCOMPARE(QApplication::focusWidget(), e->field_boxes_[1]);
    // The focus starts in Month, so the list begins with Day and ends with Month, which proves
    // that the order closes into a ring. Return comes before Add although it stands to the right
    // of it, and one Tab is enough to leave the grid.
    QWidget* expected[] = {e->field_boxes_[2], e->field_boxes_[3], e->field_boxes_[4],
                           e->field_boxes_[5], e->field_boxes_[6], e->return_button_,
                           e->add_button_,     e->delete_button_,  e->next_button_,
                           e->previous_button_,      e->print_button_,         e->sort_button_,
                           e->help_button_,      e->record_grid_,         e->field_boxes_[1]};
    for (QWidget* next : expected) {
      // The key goes to the window rather than to a named widget, so Qt hands it to whichever
      // widget has the focus at that moment.
      QTest::keyClick(e->windowHandle(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // Coming back into a box selects all it holds: typing replaces it.
    e->field_boxes_[4]->setText("Dentist");
    QTest::keyClick(e->windowHandle(), Qt::Key_Tab);  // Day
    QTest::keyClick(e->windowHandle(), Qt::Key_Tab);  // Warn
    QTest::keyClick(e->windowHandle(), Qt::Key_Tab);  // Event
    QCOMPARE(e->field_boxes_[4]->selectedText(), QString("Dentist"));
    // A plain Key_X types a small x. Had the text not been selected on entry, the box would now
    // hold the old text with an x in it.
    QTest::keyClick(e->windowHandle(), Qt::Key_X);
    QCOMPARE(e->field_boxes_[4]->text(), QString("x"));
  }

  // Each field as its cell shows it: numbers in full, texts up to a NUL and
  // without the blanks around them, each byte the character it stands for.
  void gridCellsShowTheFieldsAsStored() {
    // MakeRecord takes the numbers as they are, so these include impossible dates and both ends of
    // the 16-bit range, 32767 and -32768. The cells must show them unchanged. The byte E9 has to
    // come out as one é.
    std::vector<ReminderRecord> records = {
        MakeRecord(-1, 32767, 2099, "  Caf\xE9  ", "W ", 2100),
        MakeRecord(12, -32768, 0, "", "  ", -5),
    };
    records[1].event = {'a', ' ', 'b', '\0', 'c'};  // a NUL ends the text
    // The NUL comes first, so the cell is empty even though a D follows it. In the event above, "a
    // b" is shown, with its inner blank kept, and the c after the NUL is left out.
    records[1].repeat = {'\0', 'D'};
    EditorWorld w(records);
    EditorForm* e = w.Open();
    const QStringList rows[] = {{"-1", "32767", "2099", QString::fromUtf8("Caf\u00e9"), "W", "2100"},
                                {"12", "-32768", "0", "a b", "", "-5"}};
    // Grid row 0 belongs to no record, so record r + 1 is read from row r + 1.
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 6; ++c) QCOMPARE(e->record_grid_->CellText(r + 1, c), rows[r][c]);
  }

  void opensOnTheNewEntryWithEveryRecordListed() {
    EditorWorld w(Three());
    RegisterProbeMain(w.app());
    // The main window is open when "Edit" is pressed; the editor closes it.
    w.app().forms.Show(FormId::Calendar);
    // With the files closed beforehand, the three records listed below must come from a file
    // opened after this point.
    w.app().files.CloseAll();
    EditorForm* e = w.Open();
    QVERIFY(!w.app().forms.IsLoaded(FormId::Calendar));
    QVERIFY(e->isVisible());
    QVERIFY(!e->Hourglass());
    QCOMPARE(e->record_count_, 3);
    // The new entry is one past the last record: 3 + 1 = 4. No record is picked in the grid, so
    // its row stays at 0, and row 4 is still empty.
    QCOMPARE(e->record_no_, 4);
    QCOMPARE(e->record_grid_->Row(), 0);
    QCOMPARE(e->record_grid_->CellText(1, 3), QString("New year party"));
    // The stored repeat is "A " with a filling blank, which the cell drops.
    QCOMPARE(e->record_grid_->CellText(2, 4), QString("A"));
    const QStringList row3 = {"7", "4", "10", "Picnic", "M", "1990"};
    for (int c = 0; c < 6; ++c) QCOMPARE(e->record_grid_->CellText(3, c), row3[c]);
    QCOMPARE(e->record_grid_->CellText(4, 3), QString());
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    QCOMPARE(e->field_boxes_[0]->text(), QString("0"));
    QVERIFY(e->field_boxes_[1]->hasFocus());
  }

  void nextAndPreviousWalkTheRecordsAndSayWhereTheyEnd() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    // Counting starts after the window has opened, so the final zero speaks for the moves alone.
    w.CountWrites();
    e->next_button_->click();  // new entry: further on, no message
    // Next from a new entry just counts on, from 4 to 5, and shows empty boxes. Only Next on the
    // last real record, or a move that lands there after storing, gives the message.
    QCOMPARE(e->record_no_, 5);
    QVERIFY(w.world.messages.shown.empty());
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    e->previous_button_->click();
    e->previous_button_->click();
    // Two steps back from 5 pass the new entry at 4 and reach the last record, 3.
    QCOMPARE(e->record_no_, 3);
    QCOMPARE(w.Boxes(), (QStringList{"7", "4", "10", "Picnic", "M", "1990"}));
    e->next_button_->click();  // on the last record
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    const ShownMessage m = w.world.messages.shown[0];
    // There are two blanks before the number here but only one in the message for the lower end.
    // The texts are compared exactly, so both spacings must stay.
    QCOMPARE(m.text, std::string("There are no records greater than  3."));
    QCOMPARE(m.title, std::string("Tolvek"));
    QCOMPARE(m.buttons, MessageButtons::Ok);
    QCOMPARE(m.icon, MessageIcon::None);
    QCOMPARE(e->record_no_, 3);
    QCOMPARE(w.Boxes()[3], QString("Picnic"));
    e->previous_button_->click();
    e->previous_button_->click();
    e->previous_button_->click();
    // Three clicks from record 3 go to 2, then to 1, and the third gives the message and stays on
    // 1.
    QCOMPARE(e->record_no_, 1);
    QCOMPARE(w.world.messages.shown.size(), std::size_t(2));
    QCOMPARE(w.world.messages.shown[1].text, std::string("There are no records less than 1."));
    QCOMPARE(w.world.messages.shown[1].title, std::string("Tolvek"));
    QCOMPARE(w.world.messages.shown[1].icon, MessageIcon::None);
    QCOMPARE(w.Boxes()[3], QString("New year party"));
    QCOMPARE(w.Writes(), 0);  // nothing typed, nothing written
  }

  void aMoveStoresTheTypingAGridClickDropsIt() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->previous_button_->click();  // record 3
    e->previous_button_->click();  // record 2
    e->field_boxes_[4]->setText("VALENTINE");  // only the letter case
    e->next_button_->click();
    // The comparison that decides whether a box was changed must respect letter case. If it
    // ignored case, "Valentine" and "VALENTINE" would count as equal and nothing would be written.
    QCOMPARE(EventOf(w.Stored()[1]), std::string("VALENTINE"));
    QCOMPARE(e->record_grid_->CellText(2, 3), QString("VALENTINE"));
    QCOMPARE(e->record_no_, 3);

    // A click on another row loads it and drops what was typed.
    w.CountWrites();
    // Record 3 is on show, so this typing would go to Stored()[2] if the click stored it. That
    // record is checked below and must still read Picnic.
    e->field_boxes_[4]->setText("Lost typing");
    // visualRect gives coordinates of the viewport, not of the grid widget, so the click is sent
    // to the viewport. Model row 1 is record 1, and column 3 is its event.
    const QRect cell = e->record_grid_->visualRect(e->record_grid_->model()->index(1, 3));
    QTest::mouseClick(e->record_grid_->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(e->record_no_, 1);
    QCOMPARE(w.Boxes()[3], QString("New year party"));
    QCOMPARE(w.Writes(), 0);
    QCOMPARE(EventOf(w.Stored()[2]), std::string("Picnic"));
    QVERIFY(e->field_boxes_[1]->hasFocus());

    // Row 0 loads record 1; a row below the last record is a new entry.
    e->record_grid_->SetRow(0);
    // Setting the row and calling the handler stands for a click, and also reaches rows that need
    // not be in view.
    e->record_grid_->on_click();
    QCOMPARE(e->record_no_, 1);
    e->record_grid_->SetRow(10);
    e->record_grid_->on_click();
    // The row number is taken as it is, so row 10 gives record_no_ 10 although only three records
    // exist. The number is not pulled back to 4.
    QCOMPARE(e->record_no_, 10);
    QCOMPARE(w.Boxes()[3], QString());
  }

  void storedTextsAreCutAndFilledAndMonth13BecomesJanuary() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->previous_button_->click();  // record 3
    // The event is longer than its 30 characters, the repeat is shorter than its 2, and 13 lies
    // one past the last month. One move back has to settle all three.
    w.Type({"13", "6", "2", "An event text longer than thirty characters", "D", "0"});
    e->previous_button_->click();
    const ReminderRecord r = w.Stored()[2];
    QCOMPARE(std::string(r.event.data(), 30), std::string("An event text longer than thir"));
    QCOMPARE(std::string(r.repeat.data(), 2), std::string("D "));
    // Month 13 is stored as 1, and day_no follows the corrected month: January 6 gives 6. Going
    // back to the record then shows 1 in the Month box, not the 13 that was typed.
    QCOMPARE(r.month, std::int16_t(1));
    QCOMPARE(r.day_no, std::int16_t(6));
    e->next_button_->click();
    QCOMPARE(w.Boxes()[0], QString("1"));
    w.Type({"3", "1", "0", "x", "Weekly", "0"});
    e->previous_button_->click();
    QCOMPARE(std::string(w.Stored()[2].repeat.data(), 2), std::string("We"));
    // March 1 is day 31 + 28 + 1 = 60, so February counts 28 days.
    QCOMPARE(w.Stored()[2].day_no, std::int16_t(60));
    // Blanks added at the end, or typing past the 30th character, change nothing.
    e->next_button_->click();  // record 3
    w.CountWrites();
    // The record holds "x" followed by 29 filling blanks. "x   " filled to 30 characters is the
    // same text, so the move finds no change and writes nothing.
    e->field_boxes_[4]->setText("x   ");
    e->previous_button_->click();
    QCOMPARE(w.Writes(), 0);
  }

  void numberBoxesConvertStrictly_data() {
    QTest::addColumn<QString>("typed");
    // The marker lies outside the 16-bit range, so it can never be mistaken for a value that was
    // really stored.
    QTest::addColumn<int>("stored");  // -100000: the conversion fails
    QTest::newRow("blanks around") << "  12 " << 12;
    // A half goes to the even neighbour: 7.5 becomes 8 but 6.5 becomes 6. Rounding halves up would
    // give 7 for the second.
    QTest::newRow("half up to even") << "7.5" << 8;
    QTest::newRow("half down to even") << "6.5" << 6;
    QTest::newRow("fraction") << "2.7" << 3;
    QTest::newRow("negative") << "-4" << -4;
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("empty") << "" << -100000;
    QTest::newRow("blank") << "   " << -100000;
    QTest::newRow("letters") << "ten" << -100000;
    QTest::newRow("number then letters") << "12a" << -100000;
    QTest::newRow("too large") << "32768" << -100000;
    QTest::newRow("too small") << "-32769" << -100000;
    // Common conversion routines accept an exponent or a hexadecimal prefix. Here such texts are
    // refused, so a general parser cannot be used without a check of the characters first.
    QTest::newRow("exponent") << "1e3" << -100000;
    QTest::newRow("hexadecimal") << "0x10" << -100000;
    QTest::newRow("two signs") << "--1" << -100000;
    QTest::newRow("plus and minus") << "+-1" << -100000;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("blank inside") << "1 000" << -100000;
    QTest::newRow("comma") << "1,5" << -100000;
    // Only blanks may surround the number. A tab does not count as one, so a general trim of white
    // space would wrongly let this through.
    QTest::newRow("tab around") << "\t12" << -100000;
    QTest::newRow("point alone") << "." << -100000;
    QTest::newRow("fraction only") << ".5" << 0;
    QTest::newRow("point at the end") << "12." << 12;
    QTest::newRow("half below zero") << "-0.5" << 0;
    // Rounding comes before the range check. 32767.4 rounds to 32767 and fits, 32767.5 rounds to
    // the even 32768 and is refused, and -32768.5 rounds to the even -32768 and fits.
    QTest::newRow("rounds into range") << "32767.4" << 32767;
    QTest::newRow("rounds out of range") << "32767.5" << -100000;
    QTest::newRow("smallest half") << "-32768.5" << -32768;
    QTest::newRow("smallest") << "-32768" << -32768;
    // The length of the text is no reason to refuse it: 300 zeros and a 7 are still 7. The 300
    // nines below fail because of their value.
    QTest::newRow("many leading zeros") << QString(300, '0') + "7" << 7;
    QTest::newRow("many digits") << QString(300, '9') << -100000;
    // These count as digits in Unicode, but only 0 to 9 are accepted, so a test such as
    // QChar::isDigit would be too wide.
    QTest::newRow("full-width digits") << QString::fromUtf8("\xef\xbc\x91\xef\xbc\x92") << -100000;
    QTest::newRow("Arabic-Indic digit") << QString::fromUtf8("\xd9\xa3") << -100000;
  }

  // Every number box: Month, Day, Warn and Ann.
  void numberBoxesConvertStrictly() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // Boxes 4 and 5 hold text and have their own test. Each of the four number boxes gets a fresh
    // world, so a value stored for one cannot affect the next.
    for (const int box : {1, 2, 3, 6}) {
      const QString where = QString("box %1").arg(box);
      auto field = [box](const ReminderRecord& r) {
        return box == 1 ? r.month : box == 2 ? r.day : box == 3 ? r.warn : r.ann;
      };
      EditorWorld w(Three());
      EditorForm* e = w.Open();
      e->previous_button_->click();  // record 3
      w.world.messages.shown.clear();
      const ReminderRecord before = w.Stored()[2];
      w.CountWrites();
      e->field_boxes_[box]->setText(typed);
      // Next on the last record gives one message either way: the end-of-records message when the
      // number is stored, the refusal when it is not. The count cannot tell them apart, so the
      // refused case also checks the text.
      e->next_button_->click();
      if (stored != -100000) {
        // A month of 13 would become 1; the table has none.
        QCOMPARE(int(field(w.Stored()[2])), stored);
        QVERIFY2(w.world.messages.shown.size() == 1, qPrintable(where));  // only "no records greater than"
        continue;
      }
      // A clear message, nothing written, the command stopped where it was,
      // and the box holds the typing with the focus in it.
      QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
      const ShownMessage m = w.world.messages.shown[0];
      const std::string name = e->field_boxes_[box]->accessibleName().toStdString() + " box";
      QVERIFY2(m.text.find(name) != std::string::npos, m.text.c_str());
      QVERIFY2(m.text.find("-32768 to 32767") != std::string::npos, m.text.c_str());
      QCOMPARE(m.title, std::string("Tolvek"));
      QCOMPARE(w.Writes(), 0);
      // The whole record is compared, so a partial store, with the other fields updated and only
      // the bad one left out, would be caught too.
      QVERIFY(w.Stored()[2] == before);
      QCOMPARE(e->record_no_, 3);
      QCOMPARE(e->field_boxes_[box]->text(), typed);
      QCOMPARE(QApplication::focusWidget(), e->field_boxes_[box]);
      QVERIFY(!e->Hourglass());
    }
  }

  // Event and Repeat take no more than their widths. A character the
  // record's character set lacks is refused with a message that names it:
  // nothing is stored, the box keeps the typing and gets the focus.
  void textBoxesStoreWhatTheRecordHolds_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    // The expected bytes have the full width of the field, blanks included: 30 for Event and 2 for
    // Repeat. The test copies exactly that many from them, so a shorter value would be read past
    // its end.
    QTest::addColumn<QByteArray>("stored");   // empty: refused
    QTest::addColumn<QString>("shown");       // the box after the record is loaded again
    QTest::addColumn<QStringList>("named");   // the characters the refusal names
    const QString long_text = QString("x").repeated(5000);
    const QString cake = QString::fromUtf8("\xf0\x9f\x8e\x82");
    QTest::newRow("very long event") << 4 << long_text << QByteArray(30, 'x') << QString(30, 'x') << QStringList{};
    // Each character takes one byte in the record, though several bytes in UTF-8. The text has 11
    // characters, so 19 blanks fill it to 30.
    QTest::newRow("Windows-1252 letters")
        << 4 << QString::fromUtf8("\xe2\x82\xac 5 \xc3\xa9t\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d")
        << QByteArray("\x80 5 \xe9t\xe9 \x93q\x94") + QByteArray(19, ' ')
        << QString::fromUtf8("\xe2\x82\xac 5 \xc3\xa9t\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d") << QStringList{};
    // The literal is split before the c because c is a hexadecimal digit and would otherwise
    // become part of the \x01 escape. The five characters need 25 blanks to reach 30.
    QTest::newRow("control characters") << 4 << QString("a\tb\x01" "c") << QByteArray("a\tb\x01" "c") + QByteArray(25, ' ')
                                        << QString("a\tb\x01" "c") << QStringList{};
    QTest::newRow("repeat cut") << 5 << QString("Daily") << QByteArray("Da") << QString("Da") << QStringList{};
    // The first word has four letters but only three different ones, so three are expected in the
    // message.
    QTest::newRow("Cyrillic") << 4 << QString::fromUtf8("\xd0\x9c\xd0\xb0\xd0\xbc\xd0\xb0 birthday") << QByteArray()
                              << QString() << QStringList{QString::fromUtf8("\xd0\x9c"), QString::fromUtf8("\xd0\xb0"),
                                                          QString::fromUtf8("\xd0\xbc")};
    QTest::newRow("emoji") << 4 << "Party " + cake + cake << QByteArray() << QString() << QStringList{cake};
    QTest::newRow("CJK") << 4 << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac trip") << QByteArray() << QString()
                         << QStringList{QString::fromUtf8("\xe6\x97\xa5"), QString::fromUtf8("\xe6\x9c\xac")};
    // One emoji is two QChar units. The box cuts 200 units to 30, which is 15 whole emoji, so the
    // cut leaves no half of a pair to be named.
    QTest::newRow("long text of emoji") << 4 << cake.repeated(100) << QByteArray() << QString() << QStringList{cake};
    QTest::newRow("repeat emoji") << 5 << cake << QByteArray() << QString() << QStringList{cake};
  }

  void textBoxesStoreWhatTheRecordHolds() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(QStringList, named);
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->previous_button_->click();  // record 3
    w.world.messages.shown.clear();
    ReminderRecord expected = w.Stored()[2];
    const std::string before = ReadFileBytes(w.DataPath());
    e->field_boxes_[box]->setText(typed);
    // Read back after setText, because the box itself cuts the text to its width. A refusal must
    // keep this shortened text, not the typed one.
    const QString in_box = e->field_boxes_[box]->text();
    QVERIFY(in_box.size() <= (box == 4 ? 30 : 2));
    // Previous is used because record 2 exists, so a successful store gives no message at all.
    // Next would add the end-of-records message and spoil the count.
    e->previous_button_->click();
    if (stored.isEmpty()) {
      QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
      const ShownMessage m = w.world.messages.shown[0];
      QVERIFY2(m.text.find(box == 4 ? "Event box" : "Repeat box") != std::string::npos, m.text.c_str());
      // Each character is looked for within quotation marks, so a letter that merely occurs in the
      // wording of the message does not count as named.
      for (const QString& c : named)
        QVERIFY2(m.text.find("\"" + c.toStdString() + "\"") != std::string::npos, m.text.c_str());
      QVERIFY2(m.text.find("Nothing was stored") != std::string::npos, m.text.c_str());
      QCOMPARE(m.icon, MessageIcon::Warning);
      QCOMPARE(ReadFileBytes(w.DataPath()), before);
      QCOMPARE(e->record_no_, 3);
      QCOMPARE(e->field_boxes_[box]->text(), in_box);
      QCOMPARE(QApplication::focusWidget(), e->field_boxes_[box]);
      return;
    }
    QVERIFY(w.world.messages.shown.empty());
    const ReminderRecord r = w.Stored()[2];
    if (box == 4) {
      QCOMPARE(QByteArray(r.event.data(), 30), stored);
      // Only the field under test is changed in the expected copy. The comparison of whole records
      // below then shows that the other fields kept their values.
      std::copy_n(stored.constData(), 30, expected.event.begin());
    } else {
      QCOMPARE(QByteArray(r.repeat.data(), 2), stored);
      std::copy_n(stored.constData(), 2, expected.repeat.begin());
    }
    QVERIFY(r == expected);  // no other field touched
    // A record takes 42 bytes: 30 for the event, 2 for the repeat and 2 for each of the five
    // numbers month, day, warn, ann and day_no. The size stays at three records because the store
    // replaces one in place.
    QCOMPARE(std::filesystem::file_size(w.DataPath()), std::uintmax_t(3 * 42));
    e->next_button_->click();  // record 3 again
    QCOMPARE(e->field_boxes_[box]->text(), shown);
  }

  // Typing stops at the field's width: what the box shows is what is stored.
  void typingStopsAtTheFieldWidth() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    for (const auto& [box, width] : {std::pair{4, 30}, std::pair{5, 2}}) {
      e->field_boxes_[box]->setFocus();
      e->field_boxes_[box]->clear();
      // Forty key presses are more than either box takes, so both must stop early, at 30 and at 2.
      QTest::keyClicks(e->field_boxes_[box], QString("abcdefghij").repeated(4));
      QCOMPARE(e->field_boxes_[box]->text().size(), width);
    }
  }

  void aBoxWithoutANumberStopsEveryCommandThatStores() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    const std::string before = ReadFileBytes(w.DataPath());
    w.Type({"4", "x", "1", "Dentist", "", "0"});  // Day holds no number
    // The loop works with the same typing throughout, because each refused command must leave
    // record 4, its boxes and the count as they were. Return comes last, since it would close the
    // window if it went through.
    for (QPushButton* b : {static_cast<QPushButton*>(e->add_button_), static_cast<QPushButton*>(e->sort_button_),
                           static_cast<QPushButton*>(e->previous_button_),
                           static_cast<QPushButton*>(e->return_button_)}) {
      w.world.messages.shown.clear();
      b->click();
      QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
      QVERIFY(w.world.messages.shown[0].text.find("Day box") != std::string::npos);
      QCOMPARE(e->record_no_, 4);
      QCOMPARE(e->record_count_, 3);
      QCOMPARE(e->field_boxes_[2]->text(), QString("x"));
      QVERIFY(!e->Hourglass());
    }
    QVERIFY(w.app().forms.IsLoaded(FormId::Editor));
    QVERIFY(!w.app().forms.IsLoaded(FormId::Calendar));
    QCOMPARE(ReadFileBytes(w.DataPath()), before);
    // The refused Sort must not leave its temporary file behind either.
    QVERIFY(!std::filesystem::exists(w.TempFile()));
  }

  void aNewEntryStoredByAMoveIsCountedAsTheNextRecord() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->next_button_->click();
    e->next_button_->click();  // slot 6, well past the last record
    w.Type({"5", "1", "2", "May day", "", "0"});
    e->previous_button_->click();
    // The entry typed at slot 6 is stored as record 3 + 1 = 4, and Previous then steps back from
    // 4, not from 6, so it lands on 3.
    QCOMPARE(e->record_count_, 4);
    QCOMPARE(e->record_no_, 3);
    QCOMPARE(w.Stored().size(), std::size_t(4));  // no empty records in between
    QCOMPARE(EventOf(w.Stored()[3]), std::string("May day"));
    // The first four months have 31 + 28 + 31 + 30 = 120 days, so May 1 is day 121.
    QCOMPARE(w.Stored()[3].day_no, std::int16_t(121));
    QCOMPARE(e->record_grid_->CellText(4, 3), QString("May day"));
    // Stored by Next from the new entry, then kept by a sort.
    e->record_grid_->SetRow(7);  // a row below the last record: a new entry
    e->record_grid_->on_click();
    QCOMPARE(e->record_no_, 7);
    w.Type({"1", "2", "0", "Second", "", "0"});
    e->next_button_->click();
    QCOMPARE(e->record_count_, 5);
    // The entry from slot 7 becomes record 5. Next then looks for record 6, finds none, and stays
    // on the record just stored, whose text the boxes show.
    QCOMPARE(w.world.messages.shown.back().text, std::string("There are no records greater than  5."));
    QCOMPARE(w.Boxes()[3], QString("Second"));
    e->sort_button_->click();
    // Sorted by day of the year: January 2, January 5, February 14, May 1, July 4, or days 2, 5,
    // 45, 121 and 185.
    QCOMPARE(Events(w.Stored()), (std::vector<std::string>{"Second", "New year party", "Valentine",
                                                            "May day", "Picnic"}));
  }

  void returnStoresTheNewEntryClosesTheFilesAndOpensTheMainWindow() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    QVERIFY(e->field_boxes_[1]->hasFocus());
    w.Type({"12", "24", "5", "Christmas eve", "A", "0"});
    e->return_button_->click();
    QVERIFY(w.app().forms.IsLoaded(FormId::Calendar));
    QVERIFY(!w.app().forms.IsLoaded(FormId::Editor));
    QCOMPARE(w.Stored().size(), std::size_t(4));
    // December 24 is day 334 + 24 = 358.
    QCOMPARE(w.Stored()[3].day_no, std::int16_t(358));
    QCOMPARE(std::string(w.Stored()[3].repeat.data(), 2), std::string("A "));
    // The main window's load opened the file on the lowest number again.
    QCOMPARE(w.app().data.FileNo(), std::int16_t(1));
  }

  void returnWithNothingTypedWritesNothing() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->previous_button_->click();
    // Record 3 is on show with its boxes untouched, so Return has nothing to store but must still
    // open the main window.
    w.CountWrites();
    e->return_button_->click();
    QCOMPARE(w.Writes(), 0);
    QVERIFY(w.app().forms.IsLoaded(FormId::Calendar));
  }

  void helpShowsTheHelpWindowAndTheEditorStays() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->help_button_->click();
    QVERIFY(w.app().forms.IsShown(FormId::About));
    // The editor has to stay on show, not merely loaded, beside the help window.
    QVERIFY(w.app().forms.IsShown(FormId::Editor));
  }

  void closingThroughTheFrameStoresNothing() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->previous_button_->click();
    const std::string before = ReadFileBytes(w.DataPath());
    e->field_boxes_[4]->setText("Typed, never stored");
    e->close();
    QVERIFY(!w.app().forms.IsLoaded(FormId::Editor));
    // Closing by the frame ends the program, while Return opens the main window instead. It also
    // skips the store, so the bytes of the file stay the same.
    QCOMPARE(w.world.end.quits, 1);
    QCOMPARE(ReadFileBytes(w.DataPath()), before);
  }

  void anEmptyFileOpensWithNoRecordAndAddStoresTheFirst() {
    EditorWorld w(std::vector<ReminderRecord>{});
    EditorForm* e = w.Open();
    QCOMPARE(e->record_count_, 0);
    // With no records the new entry is number 0 + 1 = 1. Opening must not write an empty record,
    // hence the file size of 0.
    QCOMPARE(e->record_no_, 1);
    QCOMPARE(std::filesystem::file_size(w.DataPath()), std::uintmax_t(0));
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    w.Type({"3", "12", "4", "First", "", "0"});
    e->add_button_->click();
    QCOMPARE(e->record_count_, 1);
    // After Add the editor moves on to the next new entry, so record_no_ is again one above the
    // count.
    QCOMPARE(e->record_no_, 2);
    QCOMPARE(std::filesystem::file_size(w.DataPath()), std::uintmax_t(42));
    QCOMPARE(EventOf(w.Stored()[0]), std::string("First"));
    QCOMPARE(w.Stored()[0].day_no, std::int16_t(71));
    QCOMPARE(e->record_grid_->CellText(1, 3), QString("First"));
  }

  void moreRecordsThanRowsGrowTheGrid() {
    std::vector<ReminderRecord> many;
    // The remainders keep months in 1 to 12 and days in 1 to 28, so each date exists in its month.
    // For i = 305 this gives June 26.
    for (int i = 1; i <= 305; ++i)
      many.push_back(DatedRecord(1 + i % 12, 1 + i % 28, 0, "R" + std::to_string(i)));
    EditorWorld w(many);
    EditorForm* e = w.Open();
    QCOMPARE(e->record_count_, 305);
    // The grid starts with 300 rows. Row 0 holds no record, so 305 records need at least 306 rows.
    // Row 300 is checked as well, as the first one past the original end.
    QVERIFY(e->record_grid_->Rows() >= 306);
    QCOMPARE(e->record_grid_->CellText(305, 3), QString("R305"));
    QCOMPARE(e->record_grid_->CellText(300, 3), QString("R300"));
    e->record_grid_->SetRow(305);
    e->record_grid_->on_click();
    QCOMPARE(w.Boxes()[3], QString("R305"));
  }

  void theGridByKeyboardPicksRowsAsAClickDoes() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->previous_button_->click();  // record 3
    e->record_grid_->setFocus(Qt::TabFocusReason);
    QCOMPARE(e->record_grid_->currentIndex().row(), 3);  // the keys start at the shown record
    w.CountWrites();
    // Each step starts from the record the one before it loaded: 3, 1, 3 and then 4. The extra
    // keys show the limits. Two Downs from 3 stop at the new entry, 4, and five Ups from there
    // stop at 1.
    const struct {
      QList<Qt::Key> keys;
      int rec_no;
      QString event;  // what the Event box then shows
    } steps[] = {
        {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}, 1, "New year party"},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}, 3, "Picnic"},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 4, ""},  // the new entry, and no further
        {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}, 1,
         "New year party"},  // no further than the first record
    };
    for (const auto& step : steps) {
      e->field_boxes_[4]->setText("Typed, dropped");
      // A pick sends the focus to the Month box, so the grid must get it back before each step, or
      // it would not start at the shown record.
      e->record_grid_->setFocus(Qt::TabFocusReason);
      for (Qt::Key key : step.keys) QTest::keyClick(e->record_grid_, key);
      QCOMPARE(e->record_no_, step.rec_no);
      QCOMPARE(w.Boxes()[3], step.event);
      QVERIFY(e->field_boxes_[1]->hasFocus());
    }
    QCOMPARE(w.Writes(), 0);
  }

  void theRowOfTheShownRecordIsMarkedAfterEveryLoad() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    auto marked = [&] {
      QList<int> rows;
      // selectedRows lists only rows selected across all columns, so a single marked cell would
      // not be enough.
      for (const QModelIndex& i : e->record_grid_->selectionModel()->selectedRows()) rows << i.row();
      return rows;
    };
    auto pick = [&](int row) {
      e->record_grid_->SetRow(row);
      e->record_grid_->on_click();
    };
    QCOMPARE(marked(), QList<int>{});  // the new entry
    // The steps run in this order and build on each other. Add stores Spring as record 4 and moves
    // to a new entry, so nothing is marked. Previous then marks 4, and Delete takes that record
    // away again. After the sort the editor is at a new entry, one past the three records, so
    // Previous marks 3.
    const struct {
      const char* what;
      std::function<void()> act;
      QList<int> marked;
    } steps[] = {
        {"previous", [&] { e->previous_button_->click(); }, {3}},
        {"previous", [&] { e->previous_button_->click(); }, {2}},
        {"next", [&] { e->next_button_->click(); }, {3}},
        {"grid row 1", [&] { pick(1); }, {1}},
        {"previous on record 1", [&] { e->previous_button_->click(); }, {1}},
        {"grid row below the records", [&] { pick(6); }, {}},
        {"add", [&] { w.Type({"3", "1", "0", "Spring", "", "0"}); e->add_button_->click(); }, {}},
        {"previous from the new entry", [&] { e->previous_button_->click(); }, {4}},
        {"delete", [&] { e->delete_button_->click(); }, {}},
        {"grid row 2", [&] { pick(2); }, {2}},
        {"sort", [&] { e->sort_button_->click(); }, {}},
        {"previous", [&] { e->previous_button_->click(); }, {3}},
    };
    for (const auto& step : steps) {
      step.act();
      // The name of the step is the failure text, because the line number would be the same for
      // each of them.
      QVERIFY2(marked() == step.marked, step.what);
      // The marked row reads as the boxes do.
      for (int r : step.marked)
        for (int c = 0; c < 6; ++c) QCOMPARE(e->record_grid_->CellText(r, c), w.Boxes()[c]);
    }
  }
};

// QTEST_MAIN supplies main and the application object that widgets need. The class with Q_OBJECT
// is defined in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(EditorFormTest)
#include "editor_form_test.moc"
