// The editor window: its layout, tab order and focus, opening on a file,
// moving between records, storing changes, and boxes that hold no number.
#include <QtTest>

#include "platform/clock_timer.h"
#include "platform/look.h"
#include "tests/support/editor_world.h"

using namespace tolvek;
using namespace tolvek::editor_test;

namespace {

std::vector<ReminderRecord> Three() {
  return {DatedRecord(1, 5, 3, "New year party"), DatedRecord(2, 14, 7, "Valentine", "A "),
          DatedRecord(7, 4, 10, "Picnic", "M ", 1990)};
}

QRect Twips(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace

class EditorFormTest : public QObject {
  Q_OBJECT

 private slots:
  void windowAndControlsStandAsLaidOut() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    QCOMPARE(e->windowTitle(), QString("Tolvek Change Form"));
    QCOMPARE(e->size(), QSize(Px(8310), Px(4785)));
    QCOMPARE(e->minimumSize(), e->maximumSize());
    QVERIFY(!(e->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(e->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(e->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(e->palette().color(QPalette::Window), ColorOf(0x0080FFFF));
    QCOMPARE(e->palette().color(QPalette::WindowText), ColorOf(0x00FF0000));
    QCOMPARE(e->font().pointSizeF(), 24.0);
    QVERIFY(e->font().bold());

    const std::string heading = e->Label1->text().toStdString();
    QCOMPARE(heading.size(), std::size_t(92));
    QCOMPARE(heading, " Mo" + std::string(4, ' ') + "Day" + std::string(3, ' ') + "Warn" +
                          std::string(27, ' ') + "Event" + std::string(30, ' ') + "Repeat" +
                          std::string(3, ' ') + "Ann ");
    QCOMPARE(e->Label1->palette().color(QPalette::Window), ColorOf(0x00C00000));

    const struct {
      QWidget* w;
      QRect at;
      const char* caption;
    } table[] = {
        {e->Label1, Twips(480, 120, 7455, 255), nullptr},
        {e->Grid1, Twips(120, 480, 7935, 2055), nullptr},
        {e->Fieldboxes[0], Twips(120, 2880, 240, 360), nullptr},
        {e->Fieldboxes[1], Twips(480, 2880, 495, 360), nullptr},
        {e->Fieldboxes[2], Twips(1080, 2880, 495, 360), nullptr},
        {e->Fieldboxes[3], Twips(1680, 2880, 495, 360), nullptr},
        {e->Fieldboxes[4], Twips(2280, 2880, 3975, 360), nullptr},
        {e->Fieldboxes[5], Twips(6360, 2880, 615, 360), nullptr},
        {e->Fieldboxes[6], Twips(7080, 2880, 615, 360), nullptr},
        {e->AddRecord, Twips(360, 3480, 855, 375), "Add"},
        {e->DeleteRecord, Twips(1560, 3480, 855, 375), "Delete"},
        {e->ReCalc, Twips(2760, 3480, 855, 375), "Sort"},
        {e->Label2, Twips(4200, 3480, 2055, 375), nullptr},
        {e->ExitButton, Twips(6480, 3480, 1455, 1095), "Return"},
        {e->Next, Twips(360, 4200, 855, 375), "Next"},
        {e->Previous, Twips(1560, 4200, 855, 375), "Previous"},
        {e->Print, Twips(2760, 4200, 855, 375), "Print"},
        {e->frmAbout, Twips(4080, 4200, 855, 375), "Help"},
        {e->Get, Twips(4800, 1920, 855, 375), "Show"},
    };
    for (const auto& row : table) {
      QCOMPARE(row.w->geometry(), row.at);
      if (row.caption) QCOMPARE(static_cast<QPushButton*>(row.w)->text(), QString(row.caption));
    }
    QCOMPARE(e->ExitButton->palette().color(QPalette::Button), ColorOf(0x000000FF));
    QCOMPARE(e->ExitButton->font().pointSizeF(), 18.0);
    QCOMPARE(e->Previous->font().family(), FontOf("MS Serif", 8.25, true).family());
    QCOMPARE(e->Label2->palette().color(QPalette::WindowText), ColorOf(0x000000FF));
    QCOMPARE(e->Label2->alignment(), Qt::AlignCenter);

    QVERIFY(!e->Fieldboxes[0]->isVisible() && !e->Fieldboxes[0]->isEnabled());
    QVERIFY(!e->Get->isVisible());
    const char* names[] = {"Month", "Day", "Warn", "Event", "Repeat", "Ann"};
    for (int i = 1; i < 7; ++i) {
      QVERIFY(e->Fieldboxes[i]->isVisible());
      QCOMPARE(e->Fieldboxes[i]->accessibleName(), QString(names[i - 1]));
      QCOMPARE(e->Fieldboxes[i]->palette().color(QPalette::Base), ColorOf(0x00FFFFFF));
    }
    QVERIFY(qobject_cast<QTableView*>(e->Grid1));
    QCOMPARE(e->Grid1->Rows(), 300);
    QCOMPARE(e->Grid1->Cols(), 6);
    const int widths[] = {600, 575, 575, 4050, 665, 665};
    for (int c = 0; c < 6; ++c) QCOMPARE(e->Grid1->columnWidth(c), Px(widths[c]));
    // The clock's first tick comes right after the load and shows the time;
    // the next one when the minute changes.
    QVERIFY(e->Timer1->isActive());
    QTRY_COMPARE(e->Label2->text(), QString("9:05 AM"));
    QCOMPARE(e->Timer1->interval(), 60000 + kClockTickLateMs);
    QVERIFY(e->Timer1->isActive());
  }

  void tabGoesThroughBoxesThenCommandsThenGridAndFocusSelectsAll() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    QVERIFY(QTest::qWaitForWindowActive(e));
    QCOMPARE(QApplication::focusWidget(), e->Fieldboxes[1]);
    QWidget* expected[] = {e->Fieldboxes[2], e->Fieldboxes[3], e->Fieldboxes[4],
                           e->Fieldboxes[5], e->Fieldboxes[6], e->ExitButton,
                           e->AddRecord,     e->DeleteRecord,  e->Next,
                           e->Previous,      e->Print,         e->ReCalc,
                           e->frmAbout,      e->Grid1,         e->Fieldboxes[1]};
    for (QWidget* next : expected) {
      QTest::keyClick(e->windowHandle(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // Coming back into a box selects all it holds: typing replaces it.
    e->Fieldboxes[4]->setText("Dentist");
    QTest::keyClick(e->windowHandle(), Qt::Key_Tab);  // Day
    QTest::keyClick(e->windowHandle(), Qt::Key_Tab);  // Warn
    QTest::keyClick(e->windowHandle(), Qt::Key_Tab);  // Event
    QCOMPARE(e->Fieldboxes[4]->selectedText(), QString("Dentist"));
    QTest::keyClick(e->windowHandle(), Qt::Key_X);
    QCOMPARE(e->Fieldboxes[4]->text(), QString("x"));
  }

  void opensOnTheNewEntryWithEveryRecordListed() {
    EditorWorld w(Three());
    RegisterProbeMain(w.app());
    // The main window is open when "Edit" is pressed; the editor closes it.
    w.app().forms.Show(FormId::Calendar);
    w.app().files.CloseAll();
    EditorForm* e = w.Open();
    QVERIFY(!w.app().forms.IsLoaded(FormId::Calendar));
    QVERIFY(e->isVisible());
    QVERIFY(!e->Hourglass());
    QCOMPARE(e->RecCount, 3);
    QCOMPARE(e->RecNo, 4);
    QCOMPARE(e->Grid1->Row(), 0);
    QCOMPARE(e->Grid1->CellText(1, 3), QString("New year party"));
    QCOMPARE(e->Grid1->CellText(2, 4), QString("A"));
    const QStringList row3 = {"7", "4", "10", "Picnic", "M", "1990"};
    for (int c = 0; c < 6; ++c) QCOMPARE(e->Grid1->CellText(3, c), row3[c]);
    QCOMPARE(e->Grid1->CellText(4, 3), QString());
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    QCOMPARE(e->Fieldboxes[0]->text(), QString("0"));
    QVERIFY(e->Fieldboxes[1]->hasFocus());
  }

  void nextAndPreviousWalkTheRecordsAndSayWhereTheyEnd() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    w.CountWrites();
    e->Next->click();  // new entry: further on, no message
    QCOMPARE(e->RecNo, 5);
    QVERIFY(w.world.messages.shown.empty());
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    e->Previous->click();
    e->Previous->click();
    QCOMPARE(e->RecNo, 3);
    QCOMPARE(w.Boxes(), (QStringList{"7", "4", "10", "Picnic", "M", "1990"}));
    e->Next->click();  // on the last record
    QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
    const ShownMessage m = w.world.messages.shown[0];
    QCOMPARE(m.text, std::string("There are no records greater than  3."));
    QCOMPARE(m.title, std::string("Tolvek"));
    QCOMPARE(m.buttons, MessageButtons::Ok);
    QCOMPARE(m.icon, MessageIcon::None);
    QCOMPARE(e->RecNo, 3);
    QCOMPARE(w.Boxes()[3], QString("Picnic"));
    e->Previous->click();
    e->Previous->click();
    e->Previous->click();
    QCOMPARE(e->RecNo, 1);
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
    e->Previous->click();  // record 3
    e->Previous->click();  // record 2
    e->Fieldboxes[4]->setText("VALENTINE");  // only the letter case
    e->Next->click();
    QCOMPARE(EventOf(w.Stored()[1]), std::string("VALENTINE"));
    QCOMPARE(e->Grid1->CellText(2, 3), QString("VALENTINE"));
    QCOMPARE(e->RecNo, 3);

    // A click on another row loads it and drops what was typed.
    w.CountWrites();
    e->Fieldboxes[4]->setText("Lost typing");
    const QRect cell = e->Grid1->visualRect(e->Grid1->model()->index(1, 3));
    QTest::mouseClick(e->Grid1->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(e->RecNo, 1);
    QCOMPARE(w.Boxes()[3], QString("New year party"));
    QCOMPARE(w.Writes(), 0);
    QCOMPARE(EventOf(w.Stored()[2]), std::string("Picnic"));
    QVERIFY(e->Fieldboxes[1]->hasFocus());

    // Row 0 loads record 1; a row below the last record is a new entry.
    e->Grid1->SetRow(0);
    e->Grid1->Click();
    QCOMPARE(e->RecNo, 1);
    e->Grid1->SetRow(10);
    e->Grid1->Click();
    QCOMPARE(e->RecNo, 10);
    QCOMPARE(w.Boxes()[3], QString());
  }

  void storedTextsAreCutAndFilledAndMonth13BecomesJanuary() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->Previous->click();  // record 3
    w.Type({"13", "6", "2", "An event text longer than thirty characters", "D", "0"});
    e->Previous->click();
    const ReminderRecord r = w.Stored()[2];
    QCOMPARE(std::string(r.Event.data(), 30), std::string("An event text longer than thir"));
    QCOMPARE(std::string(r.Repeat.data(), 2), std::string("D "));
    QCOMPARE(r.Month, std::int16_t(1));
    QCOMPARE(r.DayNo, std::int16_t(6));
    e->Next->click();
    QCOMPARE(w.Boxes()[0], QString("1"));
    w.Type({"3", "1", "0", "x", "Weekly", "0"});
    e->Previous->click();
    QCOMPARE(std::string(w.Stored()[2].Repeat.data(), 2), std::string("We"));
    QCOMPARE(w.Stored()[2].DayNo, std::int16_t(60));
    // Blanks added at the end, or typing past the 30th character, change nothing.
    e->Next->click();  // record 3
    w.CountWrites();
    e->Fieldboxes[4]->setText("x   ");
    e->Previous->click();
    QCOMPARE(w.Writes(), 0);
  }

  void numberBoxesConvertStrictly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");  // -100000: the conversion fails
    QTest::newRow("blanks around") << "  12 " << 12;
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
    QTest::newRow("exponent") << "1e3" << -100000;
    QTest::newRow("hexadecimal") << "0x10" << -100000;
    QTest::newRow("two signs") << "--1" << -100000;
    QTest::newRow("plus and minus") << "+-1" << -100000;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("blank inside") << "1 000" << -100000;
    QTest::newRow("comma") << "1,5" << -100000;
    QTest::newRow("tab around") << "\t12" << -100000;
    QTest::newRow("point alone") << "." << -100000;
    QTest::newRow("fraction only") << ".5" << 0;
    QTest::newRow("point at the end") << "12." << 12;
    QTest::newRow("half below zero") << "-0.5" << 0;
    QTest::newRow("rounds into range") << "32767.4" << 32767;
    QTest::newRow("rounds out of range") << "32767.5" << -100000;
    QTest::newRow("smallest half") << "-32768.5" << -32768;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("many leading zeros") << QString(300, '0') + "7" << 7;
    QTest::newRow("many digits") << QString(300, '9') << -100000;
    QTest::newRow("full-width digits") << QString::fromUtf8("\xef\xbc\x91\xef\xbc\x92") << -100000;
    QTest::newRow("Arabic-Indic digit") << QString::fromUtf8("\xd9\xa3") << -100000;
  }

  // Every number box: Month, Day, Warn and Ann.
  void numberBoxesConvertStrictly() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    for (const int box : {1, 2, 3, 6}) {
      const QString where = QString("box %1").arg(box);
      auto field = [box](const ReminderRecord& r) {
        return box == 1 ? r.Month : box == 2 ? r.Day : box == 3 ? r.Warn : r.Ann;
      };
      EditorWorld w(Three());
      EditorForm* e = w.Open();
      e->Previous->click();  // record 3
      w.world.messages.shown.clear();
      const ReminderRecord before = w.Stored()[2];
      w.CountWrites();
      e->Fieldboxes[box]->setText(typed);
      e->Next->click();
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
      const std::string name = e->Fieldboxes[box]->accessibleName().toStdString() + " box";
      QVERIFY2(m.text.find(name) != std::string::npos, m.text.c_str());
      QVERIFY2(m.text.find("-32768 to 32767") != std::string::npos, m.text.c_str());
      QCOMPARE(m.title, std::string("Tolvek"));
      QCOMPARE(w.Writes(), 0);
      QVERIFY(w.Stored()[2] == before);
      QCOMPARE(e->RecNo, 3);
      QCOMPARE(e->Fieldboxes[box]->text(), typed);
      QCOMPARE(QApplication::focusWidget(), e->Fieldboxes[box]);
      QVERIFY(!e->Hourglass());
    }
  }

  // Event and Repeat take no more than their widths. A character the
  // record's character set lacks is refused with a message that names it:
  // nothing is stored, the box keeps the typing and gets the focus.
  void textBoxesStoreWhatTheRecordHolds_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");   // empty: refused
    QTest::addColumn<QString>("shown");       // the box after the record is loaded again
    QTest::addColumn<QStringList>("named");   // the characters the refusal names
    const QString long_text = QString("x").repeated(5000);
    const QString cake = QString::fromUtf8("\xf0\x9f\x8e\x82");
    QTest::newRow("very long event") << 4 << long_text << QByteArray(30, 'x') << QString(30, 'x') << QStringList{};
    QTest::newRow("Windows-1252 letters")
        << 4 << QString::fromUtf8("\xe2\x82\xac 5 \xc3\xa9t\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d")
        << QByteArray("\x80 5 \xe9t\xe9 \x93q\x94") + QByteArray(19, ' ')
        << QString::fromUtf8("\xe2\x82\xac 5 \xc3\xa9t\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d") << QStringList{};
    QTest::newRow("control characters") << 4 << QString("a\tb\x01" "c") << QByteArray("a\tb\x01" "c") + QByteArray(25, ' ')
                                        << QString("a\tb\x01" "c") << QStringList{};
    QTest::newRow("repeat cut") << 5 << QString("Daily") << QByteArray("Da") << QString("Da") << QStringList{};
    QTest::newRow("Cyrillic") << 4 << QString::fromUtf8("\xd0\x9c\xd0\xb0\xd0\xbc\xd0\xb0 birthday") << QByteArray()
                              << QString() << QStringList{QString::fromUtf8("\xd0\x9c"), QString::fromUtf8("\xd0\xb0"),
                                                          QString::fromUtf8("\xd0\xbc")};
    QTest::newRow("emoji") << 4 << "Party " + cake + cake << QByteArray() << QString() << QStringList{cake};
    QTest::newRow("CJK") << 4 << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac trip") << QByteArray() << QString()
                         << QStringList{QString::fromUtf8("\xe6\x97\xa5"), QString::fromUtf8("\xe6\x9c\xac")};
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
    e->Previous->click();  // record 3
    w.world.messages.shown.clear();
    ReminderRecord expected = w.Stored()[2];
    const std::string before = ReadFileBytes(w.DataPath());
    e->Fieldboxes[box]->setText(typed);
    const QString in_box = e->Fieldboxes[box]->text();
    QVERIFY(in_box.size() <= (box == 4 ? 30 : 2));
    e->Previous->click();
    if (stored.isEmpty()) {
      QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
      const ShownMessage m = w.world.messages.shown[0];
      QVERIFY2(m.text.find(box == 4 ? "Event box" : "Repeat box") != std::string::npos, m.text.c_str());
      for (const QString& c : named)
        QVERIFY2(m.text.find("\"" + c.toStdString() + "\"") != std::string::npos, m.text.c_str());
      QVERIFY2(m.text.find("Nothing was stored") != std::string::npos, m.text.c_str());
      QCOMPARE(m.icon, MessageIcon::Warning);
      QCOMPARE(ReadFileBytes(w.DataPath()), before);
      QCOMPARE(e->RecNo, 3);
      QCOMPARE(e->Fieldboxes[box]->text(), in_box);
      QCOMPARE(QApplication::focusWidget(), e->Fieldboxes[box]);
      return;
    }
    QVERIFY(w.world.messages.shown.empty());
    const ReminderRecord r = w.Stored()[2];
    if (box == 4) {
      QCOMPARE(QByteArray(r.Event.data(), 30), stored);
      std::copy_n(stored.constData(), 30, expected.Event.begin());
    } else {
      QCOMPARE(QByteArray(r.Repeat.data(), 2), stored);
      std::copy_n(stored.constData(), 2, expected.Repeat.begin());
    }
    QVERIFY(r == expected);  // no other field touched
    QCOMPARE(std::filesystem::file_size(w.DataPath()), std::uintmax_t(3 * 42));
    e->Next->click();  // record 3 again
    QCOMPARE(e->Fieldboxes[box]->text(), shown);
  }

  // Typing stops at the field's width: what the box shows is what is stored.
  void typingStopsAtTheFieldWidth() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    for (const auto& [box, width] : {std::pair{4, 30}, std::pair{5, 2}}) {
      e->Fieldboxes[box]->setFocus();
      e->Fieldboxes[box]->clear();
      QTest::keyClicks(e->Fieldboxes[box], QString("abcdefghij").repeated(4));
      QCOMPARE(e->Fieldboxes[box]->text().size(), width);
    }
  }

  void aBoxWithoutANumberStopsEveryCommandThatStores() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    const std::string before = ReadFileBytes(w.DataPath());
    w.Type({"4", "x", "1", "Dentist", "", "0"});  // Day holds no number
    for (QPushButton* b : {static_cast<QPushButton*>(e->AddRecord), static_cast<QPushButton*>(e->ReCalc),
                           static_cast<QPushButton*>(e->Previous),
                           static_cast<QPushButton*>(e->ExitButton)}) {
      w.world.messages.shown.clear();
      b->click();
      QCOMPARE(w.world.messages.shown.size(), std::size_t(1));
      QVERIFY(w.world.messages.shown[0].text.find("Day box") != std::string::npos);
      QCOMPARE(e->RecNo, 4);
      QCOMPARE(e->RecCount, 3);
      QCOMPARE(e->Fieldboxes[2]->text(), QString("x"));
      QVERIFY(!e->Hourglass());
    }
    QVERIFY(w.app().forms.IsLoaded(FormId::Editor));
    QVERIFY(!w.app().forms.IsLoaded(FormId::Calendar));
    QCOMPARE(ReadFileBytes(w.DataPath()), before);
    QVERIFY(!std::filesystem::exists(w.TempFile()));
  }

  void aNewEntryStoredByAMoveIsCountedAsTheNextRecord() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->Next->click();
    e->Next->click();  // slot 6, well past the last record
    w.Type({"5", "1", "2", "May day", "", "0"});
    e->Previous->click();
    QCOMPARE(e->RecCount, 4);
    QCOMPARE(e->RecNo, 3);
    QCOMPARE(w.Stored().size(), std::size_t(4));  // no empty records in between
    QCOMPARE(EventOf(w.Stored()[3]), std::string("May day"));
    QCOMPARE(w.Stored()[3].DayNo, std::int16_t(121));
    QCOMPARE(e->Grid1->CellText(4, 3), QString("May day"));
    // Stored by Next from the new entry, then kept by a sort.
    e->Grid1->SetRow(7);  // a row below the last record: a new entry
    e->Grid1->Click();
    QCOMPARE(e->RecNo, 7);
    w.Type({"1", "2", "0", "Second", "", "0"});
    e->Next->click();
    QCOMPARE(e->RecCount, 5);
    QCOMPARE(w.world.messages.shown.back().text, std::string("There are no records greater than  5."));
    QCOMPARE(w.Boxes()[3], QString("Second"));
    e->ReCalc->click();
    QCOMPARE(Events(w.Stored()), (std::vector<std::string>{"Second", "New year party", "Valentine",
                                                            "May day", "Picnic"}));
  }

  void returnStoresTheNewEntryClosesTheFilesAndOpensTheMainWindow() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    QVERIFY(e->Fieldboxes[1]->hasFocus());
    w.Type({"12", "24", "5", "Christmas eve", "A", "0"});
    e->ExitButton->click();
    QVERIFY(w.app().forms.IsLoaded(FormId::Calendar));
    QVERIFY(!w.app().forms.IsLoaded(FormId::Editor));
    QCOMPARE(w.Stored().size(), std::size_t(4));
    QCOMPARE(w.Stored()[3].DayNo, std::int16_t(358));
    QCOMPARE(std::string(w.Stored()[3].Repeat.data(), 2), std::string("A "));
    // The main window's load opened the file on the lowest number again.
    QCOMPARE(w.app().data.FileNo(), std::int16_t(1));
  }

  void returnWithNothingTypedWritesNothing() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->Previous->click();
    w.CountWrites();
    e->ExitButton->click();
    QCOMPARE(w.Writes(), 0);
    QVERIFY(w.app().forms.IsLoaded(FormId::Calendar));
  }

  void helpShowsTheHelpWindowAndTheEditorStays() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->frmAbout->click();
    QVERIFY(w.app().forms.IsShown(FormId::About));
    QVERIFY(w.app().forms.IsShown(FormId::Editor));
  }

  void closingThroughTheFrameStoresNothing() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->Previous->click();
    const std::string before = ReadFileBytes(w.DataPath());
    e->Fieldboxes[4]->setText("Typed, never stored");
    e->close();
    QVERIFY(!w.app().forms.IsLoaded(FormId::Editor));
    QCOMPARE(w.world.end.quits, 1);
    QCOMPARE(ReadFileBytes(w.DataPath()), before);
  }

  void anEmptyFileOpensWithNoRecordAndAddStoresTheFirst() {
    EditorWorld w(std::vector<ReminderRecord>{});
    EditorForm* e = w.Open();
    QCOMPARE(e->RecCount, 0);
    QCOMPARE(e->RecNo, 1);
    QCOMPARE(std::filesystem::file_size(w.DataPath()), std::uintmax_t(0));
    QCOMPARE(w.Boxes(), (QStringList{"0", "0", "0", "", "", "0"}));
    w.Type({"3", "12", "4", "First", "", "0"});
    e->AddRecord->click();
    QCOMPARE(e->RecCount, 1);
    QCOMPARE(e->RecNo, 2);
    QCOMPARE(std::filesystem::file_size(w.DataPath()), std::uintmax_t(42));
    QCOMPARE(EventOf(w.Stored()[0]), std::string("First"));
    QCOMPARE(w.Stored()[0].DayNo, std::int16_t(71));
    QCOMPARE(e->Grid1->CellText(1, 3), QString("First"));
  }

  void moreRecordsThanRowsGrowTheGrid() {
    std::vector<ReminderRecord> many;
    for (int i = 1; i <= 305; ++i)
      many.push_back(DatedRecord(1 + i % 12, 1 + i % 28, 0, "R" + std::to_string(i)));
    EditorWorld w(many);
    EditorForm* e = w.Open();
    QCOMPARE(e->RecCount, 305);
    QVERIFY(e->Grid1->Rows() >= 306);
    QCOMPARE(e->Grid1->CellText(305, 3), QString("R305"));
    QCOMPARE(e->Grid1->CellText(300, 3), QString("R300"));
    e->Grid1->SetRow(305);
    e->Grid1->Click();
    QCOMPARE(w.Boxes()[3], QString("R305"));
  }

  void theGridByKeyboardPicksRowsAsAClickDoes() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    e->Previous->click();  // record 3
    e->Grid1->setFocus(Qt::TabFocusReason);
    QCOMPARE(e->Grid1->currentIndex().row(), 3);  // the keys start at the shown record
    w.CountWrites();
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
      e->Fieldboxes[4]->setText("Typed, dropped");
      e->Grid1->setFocus(Qt::TabFocusReason);
      for (Qt::Key key : step.keys) QTest::keyClick(e->Grid1, key);
      QCOMPARE(e->RecNo, step.rec_no);
      QCOMPARE(w.Boxes()[3], step.event);
      QVERIFY(e->Fieldboxes[1]->hasFocus());
    }
    QCOMPARE(w.Writes(), 0);
  }

  void theRowOfTheShownRecordIsMarkedAfterEveryLoad() {
    EditorWorld w(Three());
    EditorForm* e = w.Open();
    auto marked = [&] {
      QList<int> rows;
      for (const QModelIndex& i : e->Grid1->selectionModel()->selectedRows()) rows << i.row();
      return rows;
    };
    auto pick = [&](int row) {
      e->Grid1->SetRow(row);
      e->Grid1->Click();
    };
    QCOMPARE(marked(), QList<int>{});  // the new entry
    const struct {
      const char* what;
      std::function<void()> act;
      QList<int> marked;
    } steps[] = {
        {"previous", [&] { e->Previous->click(); }, {3}},
        {"previous", [&] { e->Previous->click(); }, {2}},
        {"next", [&] { e->Next->click(); }, {3}},
        {"grid row 1", [&] { pick(1); }, {1}},
        {"previous on record 1", [&] { e->Previous->click(); }, {1}},
        {"grid row below the records", [&] { pick(6); }, {}},
        {"add", [&] { w.Type({"3", "1", "0", "Spring", "", "0"}); e->AddRecord->click(); }, {}},
        {"previous from the new entry", [&] { e->Previous->click(); }, {4}},
        {"delete", [&] { e->DeleteRecord->click(); }, {}},
        {"grid row 2", [&] { pick(2); }, {2}},
        {"sort", [&] { e->ReCalc->click(); }, {}},
        {"previous", [&] { e->Previous->click(); }, {3}},
    };
    for (const auto& step : steps) {
      step.act();
      QVERIFY2(marked() == step.marked, step.what);
      // The marked row reads as the boxes do.
      for (int r : step.marked)
        for (int c = 0; c < 6; ++c) QCOMPARE(e->Grid1->CellText(r, c), w.Boxes()[c]);
    }
  }
};

QTEST_MAIN(EditorFormTest)
#include "editor_form_test.moc"
