// The month view hosted on a bare window with a fixed clock: the layout, the
// cells of a month, the draws each trigger makes and the flags they see, the
// highlight rules, the worked example, today's year beyond the scroll bar's
// range, the state that outlives a reload, and real clicks through the window.
#include <QtTest>

#include <memory>

#include "calendar/month_view.h"
#include "platform/look.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {

DateTime At(const QDate& d) { return DateTime{d.year(), d.month(), d.day(), 9, 5, 0}; }

QString Seen(const MonthView::DrawSeen& s) {
  return QString("%1/%2 T%3 S%4 A%5 H%6")
      .arg(s.year)
      .arg(s.month)
      .arg(s.today_day)
      .arg(s.selected_day)
      .arg(s.auto_today)
      .arg(s.highlight);
}

// The month view on a window of the main window's size, with the draws it
// makes recorded.
struct Rig {
  explicit Rig(QDate today) : world(At(today)) {
    host.setFixedSize(Px(8880), Px(5730));
    view = std::make_unique<MonthView>(&host, *world.app);
    view->Drawn = [this](const MonthView::DrawSeen& s) { draws << Seen(s); };
    host.show();
  }

  const DateContext& dates() const { return world.app->dates; }

  // What the main window's load does for the month view.
  void Load() {
    view->StartHighlight();
    view->GoToToday();
    view->DrawMonth();
  }

  int CellOfDay(int day) const {
    for (int k = 0; k < MonthView::kCells; ++k)
      if (view->Mh3d1[k]->text() == QString::number(day)) return k;
    return -1;
  }

  // One step of a scenario, as the user (or the load) would take it.
  void Run(const QString& step) {
    const QStringList w = step.split(' ', Qt::SkipEmptyParts);
    const QString cmd = w.value(0);
    const int n = w.value(1).toInt();
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (cmd == "load") Load();
    else if (months.contains(cmd)) QTest::mouseClick(view->Command3[months.indexOf(cmd)], Qt::LeftButton);
    else if (cmd == "Today") QTest::mouseClick(view->Command1, Qt::LeftButton);
    else if (cmd == "year+1") view->YearScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (cmd == "year-1") view->YearScroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (cmd == "year+10") view->YearScroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (cmd == "year-10") view->YearScroll->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (cmd == "year") view->YearScroll->setValue(n);
    else if (cmd == "click") QTest::mouseClick(view->Mh3d1.at(CellOfDay(n)), Qt::LeftButton);
    else if (cmd == "cell") QTest::mouseClick(view->Mh3d1.at(n), Qt::LeftButton);
    else if (cmd == "dbl") view->CellDblClick(CellOfDay(n));
    else if (cmd == "now") world.clock.Set(At(QDate::fromString(w.value(1), Qt::ISODate)));
    else QFAIL(qPrintable("unknown step " + step));
  }

  void RunAll(const QString& steps) {
    for (const QString& s : steps.split(';', Qt::SkipEmptyParts)) Run(s.trimmed());
  }

  // Displayed year/month, highlighted cell=its caption, SelectedDay, AutoToday.
  QString State() const {
    const MonthHighlight& r = view->Highlight();
    return QString("%1/%2 H%3=%4 S%5 A%6")
        .arg(view->DisplayedYear())
        .arg(view->DisplayedMonth())
        .arg(r.HighlightIndex)
        .arg(view->Mh3d1.at(r.HighlightIndex)->text())
        .arg(r.SelectedDay)
        .arg(r.AutoToday);
  }

  // Exactly the cell HighlightIndex shows swapped colours.
  bool OneCellHighlighted() const {
    const MonthHighlight& r = view->Highlight();
    for (int k = 0; k < MonthView::kCells; ++k) {
      const bool lit = k == r.HighlightIndex;
      if (view->CellBack(k) != (lit ? r.NormalFore : r.NormalBack)) return false;
      if (view->CellFore(k) != (lit ? r.NormalBack : r.NormalFore)) return false;
    }
    return true;
  }

  TestWorld world;
  QWidget host;
  std::unique_ptr<MonthView> view;
  QStringList draws;
};

}  // namespace

class MonthViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Every control at its place and size, with its caption, colours and font.
  void layoutMatchesTheTables() {
    Rig rig(QDate(2026, 3, 10));
    MonthView& v = *rig.view;
    struct Want {
      QString name;
      QWidget* w;
      int left, top, width, height;
      QString caption;
      std::uint32_t back, fore;
      const char* face;
      double points;
      Qt::Alignment align;
    };
    const std::uint32_t Y = 0x0080FFFF, W = kWindowBackground, T = kWindowText, R = 0x000000FF,
                        B = 0x00FF0000, F = 0x8000000F;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop, right = Qt::AlignRight | Qt::AlignTop,
                        centre = Qt::AlignHCenter | Qt::AlignTop;
    QList<Want> wants;
    for (int k = 0; k < 42; ++k)
      wants.append({QString("Mh3d1(%1)").arg(k), v.Mh3d1[k], 240 + 360 * (k % 7),
                    3480 + 240 * (k / 7), 255, 225, "88", Y, T, "MS Sans Serif", 8.25, right});
    const int header[7] = {8, 7, 9, 10, 11, 12, 13};
    const char* letters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    const int lefts[7] = {240, 600, 960, 1320, 1680, 2040, 2400};
    for (int c = 0; c < 7; ++c)
      wants.append({QString("Label2(%1)").arg(header[c]), v.Label2[header[c]], lefts[c], 3240, 255,
                    255, letters[c], Y, c == 0 ? R : c == 6 ? B : T, "MS Sans Serif", 8.25, right});
    wants.append({"TextMonth", v.TextMonth, 480, 2880, 1455, 390, "Feb", Y, R, "MS Sans Serif", 12, centre});
    wants.append({"Yr", v.Yr, 1920, 2880, 735, 345, "1994", Y, R, "MS Sans Serif", 12, left});
    wants.append({"Label1", v.Label1, 3240, 3480, 120, 225, "-", Y, T, "Courier", 9.75, left});
    const char* year[4] = {"Y", "E", "A", "R"};
    for (int i = 0; i < 4; ++i)
      wants.append({QString("Label2(%1)").arg(i), v.Label2[i], 3240, 3720 + 240 * i, 135, 255,
                    year[i], Y, T, "MS Sans Serif", 8.25, left});
    wants.append({"Label2(5)", v.Label2[5], 3240, 4680, 135, 255, "+", Y, T, "MS Sans Serif", 12, left});
    const int button_left[6] = {240, 660, 1080, 1440, 1800, 2160};
    const char* names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int k = 0; k < 12; ++k)
      wants.append({QString("Command3(%1)").arg(k), v.Command3[k], button_left[k % 6],
                    k < 6 ? 5040 : 5280, 435, 315, names[k], W, T, "MS Serif", 6, {}});
    wants.append({"Command1", v.Command1, 2760, 5160, 615, 375, "Today", F, T, "MS Serif", 8.25, {}});
    wants.append({"Mnth", v.Mnth, 5400, 1800, 495, 435, "Mnth", W, T, "MS Sans Serif", 8.25, left});
    wants.append({"Label2(15)", v.Label2[15], 5400, 1920, 135, 255, "+", W, T, "MS Sans Serif", 12, left});
    wants.append({"Label3", v.Label3, 6720, 1920, 735, 255, "MONTH", W, T, "MS Sans Serif", 8.25, left});
    wants.append({"Label2(14)", v.Label2[14], 6960, 2040, 135, 255, "-", W, T, "MS Sans Serif", 12, left});
    wants.append({"Label2(4)", v.Label2[4], 2670, -240, 135, 255, "-", W, T, "MS Sans Serif", 12, left});

    for (const Want& want : wants) {
      const char* name = qPrintable(want.name);
      QVERIFY2(want.w, name);
      QCOMPARE(want.w->geometry(),
               QRect(Px(want.left), Px(want.top), Px(want.width), Px(want.height)));
      QVERIFY2(want.w->isVisible(), name);
      const QFont expected = FontOf(want.face, want.points, true);
      QCOMPARE(want.w->font().family(), expected.family());
      QCOMPARE(want.w->font().pointSizeF(), want.points);
      QVERIFY2(want.w->font().bold(), name);
      if (auto* label = qobject_cast<QLabel*>(want.w)) {
        auto* l = static_cast<Label*>(label);
        QCOMPARE(l->text(), want.caption);
        QCOMPARE(l->BackColor(), want.back);
        QCOMPARE(l->ForeColor(), want.fore);
        QCOMPARE(l->alignment(), want.align);
      } else {
        auto* b = static_cast<QPushButton*>(want.w);
        QCOMPARE(b->text(), want.caption);
        QCOMPARE(b->palette().color(QPalette::Button), ColorOf(want.back));
      }
      QVERIFY2(v.Mh3d1[0]->Click && v.Mh3d1[41]->DblClick, name);
    }
    QCOMPARE(v.Label2[6], nullptr);  // there is no Label2(6)

    // The year scroll bar: vertical, 1753 at the top, arrows 1, track 10.
    QCOMPARE(v.YearScroll->geometry(), QRect(Px(2880), Px(3480), Px(270), Px(1335)));
    QCOMPARE(v.YearScroll->orientation(), Qt::Vertical);
    QCOMPARE(v.YearScroll->minimum(), 1753);
    QCOMPARE(v.YearScroll->maximum(), 2078);
    QCOMPARE(v.YearScroll->singleStep(), 1);
    QCOMPARE(v.YearScroll->pageStep(), 10);
    QCOMPARE(v.YearScroll->value(), 1753);
    QVERIFY(!v.YearScroll->invertedAppearance());
    QVERIFY(v.YearScroll->isVisible());
    // The hidden month scroll bar and text box.
    QCOMPARE(v.MonthScroll->geometry(), QRect(Px(4920), Px(2040), Px(2610), Px(240)));
    QCOMPARE(v.MonthScroll->orientation(), Qt::Horizontal);
    QCOMPARE(v.MonthScroll->minimum(), 0);
    QCOMPARE(v.MonthScroll->maximum(), 32767);
    QCOMPARE(v.MonthScroll->value(), 0);
    QVERIFY(!v.MonthScroll->isVisible());
    QCOMPARE(v.MonthValue->geometry(), QRect(Px(3720), Px(1800), Px(390), Px(330)));
    QVERIFY(!v.MonthValue->isVisible());
    // Laying out draws nothing.
    QCOMPARE(v.DrawCount(), 0);
  }

  // The board's grid, even when it is created first, covers the labels that
  // lie under it.
  void gridCoversTheHiddenLabels() {
    TestWorld world;
    QWidget host;
    host.setFixedSize(Px(8880), Px(5730));
    QWidget grid(&host);
    PlaceTwips(&grid, 0, 480, 8895, 2295);
    MonthView view(&host, *world.app);
    host.show();
    for (QWidget* covered : {static_cast<QWidget*>(view.Mnth), static_cast<QWidget*>(view.Label3),
                             static_cast<QWidget*>(view.Label2[14]),
                             static_cast<QWidget*>(view.Label2[15])})
      QCOMPARE(host.childAt(covered->geometry().center()), &grid);
    QVERIFY(view.Label2[4]->geometry().bottom() < 0 || view.Label2[4]->y() < 0);
  }

  // The cells of a month: empty and disabled before the first day and after
  // the last, the days in between; the name, the year and DaysInMonth.
  void cellsOfAMonth_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("first");   // cell of day 1
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("name");
    QTest::newRow("31 days from a Friday: sixth row") << QDate(2026, 5, 1) << 5 << 31 << "May";
    QTest::newRow("31 days from a Saturday: sixth row") << QDate(2025, 3, 1) << 6 << 31 << "March";
    QTest::newRow("30 days from a Saturday: sixth row") << QDate(2025, 11, 1) << 6 << 30 << "November";
    QTest::newRow("30 days from a Wednesday") << QDate(2026, 4, 1) << 3 << 30 << "April";
    QTest::newRow("28-day February from a Sunday: cells 0..27") << QDate(2026, 2, 1) << 0 << 28 << "February";
    QTest::newRow("February 1900") << QDate(1900, 2, 1) << 4 << 28 << "February";
    QTest::newRow("February 2000") << QDate(2000, 2, 1) << 2 << 29 << "February";
    QTest::newRow("February 2024") << QDate(2024, 2, 1) << 4 << 29 << "February";
    QTest::newRow("February 2023") << QDate(2023, 2, 1) << 3 << 28 << "February";
    QTest::newRow("September") << QDate(2026, 9, 1) << 2 << 30 << "September";
  }
  void cellsOfAMonth() {
    QFETCH(QDate, today);
    QFETCH(int, first);
    QFETCH(int, length);
    QFETCH(QString, name);
    Rig rig(today);
    rig.Load();
    for (int k = 0; k < 42; ++k) {
      const bool day = k >= first && k < first + length;
      QCOMPARE(rig.view->Mh3d1[k]->text(), day ? QString::number(k - first + 1) : QString());
      QCOMPARE(rig.view->Mh3d1[k]->isEnabled(), day);
    }
    QCOMPARE(rig.view->TextMonth->text(), name);
    QCOMPARE(rig.view->Yr->text(), " " + QString::number(today.year()));
    QCOMPARE(rig.view->Mnth->text(), " " + QString::number(today.month()));
    QCOMPARE(rig.view->MonthValue->text(), " " + QString::number(today.month()));
    QCOMPARE(int(rig.dates().DaysInMonth[2]), QDate::isLeapYear(today.year()) ? 29 : 28);
    QCOMPARE(int(rig.dates().DaysInMonth[today.month()]), length);
    QCOMPARE(rig.State(), QString("%1/%2 H%3=1 S0 A0").arg(today.year()).arg(today.month()).arg(first));
  }

  // Each trigger: the draws it makes, in order, with the flags each draw saw
  // and where it left the highlight; then the state it leaves.
  void triggers_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("draws");
    QTest::addColumn<QString>("state");
    const QDate mar10(2026, 3, 10), mar31(2026, 3, 31);

    // Redraws per trigger.
    QTest::newRow("load: year change, month change, armed draw")
        << mar10 << "" << "load"
        << QStringList{"2026/3 T0 S0 A0 H1", "2026/3 T0 S0 A0 H1", "2026/3 T10 S0 A-1 H9"}
        << "2026/3 H9=10 S0 A0";
    QTest::newRow("Today from another year and month: three draws")
        << mar10 << "load; Jun; year+1" << "Today"
        << QStringList{"2026/3 T10 S0 A0 H10", "2026/3 T10 S0 A0 H10", "2026/3 T10 S0 A-1 H9"}
        << "2026/3 H9=10 S0 A0";
    QTest::newRow("Today from another year, same month: two draws")
        << mar10 << "load; year-1" << "Today"
        << QStringList{"2026/3 T10 S0 A0 H9", "2026/3 T10 S0 A-1 H9"} << "2026/3 H9=10 S0 A0";
    QTest::newRow("Today from another month: two draws")
        << mar10 << "load; Jun" << "Today"
        << QStringList{"2026/3 T10 S0 A0 H10", "2026/3 T10 S0 A-1 H9"} << "2026/3 H9=10 S0 A0";
    QTest::newRow("Today on today's month: one draw")
        << mar10 << "load; click 20" << "Today" << QStringList{"2026/3 T10 S20 A-1 H9"}
        << "2026/3 H9=10 S0 A0";
    QTest::newRow("Today after midnight: old flags, then the new day")
        << mar31 << "load; Feb; now 2026-04-01" << "Today"
        << QStringList{"2026/4 T31 S0 A-1 H32", "2026/4 T1 S0 A-1 H3"} << "2026/4 H3=1 S0 A0";
    QTest::newRow("month button: change draw with old flags, then armed")
        << mar10 << "load" << "Apr"
        << QStringList{"2026/4 T10 S0 A0 H9", "2026/4 T10 S0 A-1 H12"} << "2026/4 H12=10 S0 A0";
    QTest::newRow("month button for the month shown: one draw")
        << mar10 << "load; click 20" << "Mar" << QStringList{"2026/3 T10 S20 A-1 H9"}
        << "2026/3 H9=10 S0 A0";
    QTest::newRow("year scroll bar: one draw, flags as found")
        << mar10 << "load; click 20" << "year+1" << QStringList{"2027/3 T10 S20 A0 H20"}
        << "2027/3 H20=20 S20 A0";
    QTest::newRow("year track: ten years") << mar10 << "load" << "year+10"
        << QStringList{"2036/3 T10 S0 A0 H9"} << "2036/3 H9=4 S0 A0";
    QTest::newRow("year scroll bar at the top: no draw")
        << mar10 << "load; year 1753" << "year-1" << QStringList{} << "1753/3 H9=6 S0 A0";
    QTest::newRow("year track at the top: no draw")
        << mar10 << "load; year 1753" << "year-10" << QStringList{} << "1753/3 H9=6 S0 A0";
    QTest::newRow("year scroll bar at the bottom: no draw")
        << mar10 << "load; year 2078" << "year+1" << QStringList{} << "2078/3 H9=8 S0 A0";
    QTest::newRow("year track at the bottom: no draw")
        << mar10 << "load; year 2078" << "year+10" << QStringList{} << "2078/3 H9=8 S0 A0";
    QTest::newRow("click of a day: no draw")
        << mar10 << "load" << "click 20" << QStringList{} << "2026/3 H19=20 S20 A0";

    // Month buttons and a month shorter than today's day.
    QTest::newRow("31st, Feb: last day, AutoToday stays armed")
        << mar31 << "load" << "Feb"
        << QStringList{"2026/2 T31 S0 A0 H27", "2026/2 T31 S0 A-1 H27"} << "2026/2 H27=28 S0 A-1";
    QTest::newRow("31st, Feb, Mar: the 31st again")
        << mar31 << "load; Feb" << "Mar"
        << QStringList{"2026/3 T31 S0 A-1 H30", "2026/3 T31 S0 A-1 H30"} << "2026/3 H30=31 S0 A0";
    QTest::newRow("31st, Feb of a leap year: the 29th")
        << QDate(2024, 1, 31) << "load" << "Feb"
        << QStringList{"2024/2 T31 S0 A0 H32", "2024/2 T31 S0 A-1 H32"} << "2024/2 H32=29 S0 A-1";
    QTest::newRow("short month keeps SelectedDay")
        << QDate(2026, 1, 31) << "load; click 12" << "Apr"
        << QStringList{"2026/4 T31 S12 A0 H32", "2026/4 T31 S12 A-1 H32"} << "2026/4 H32=30 S12 A-1";

    // The year scroll bar's four outcomes.
    QTest::newRow("year: armed and long enough: today's day, flag consumed")
        << QDate(2023, 3, 29) << "load; Feb" << "year+1" << QStringList{"2024/2 T29 S0 A-1 H32"}
        << "2024/2 H32=29 S0 A0";
    QTest::newRow("year: 29th selected, common year: the 28th, SelectedDay kept")
        << QDate(2024, 2, 10) << "load; click 29" << "year+1"
        << QStringList{"2025/2 T10 S29 A0 H33"} << "2025/2 H33=28 S29 A0";
    QTest::newRow("year: 29th selected, on to the next leap year: the 29th")
        << QDate(2024, 2, 10) << "load; click 29; year+1; year+1; year+1" << "year+1"
        << QStringList{"2028/2 T10 S29 A0 H30"} << "2028/2 H30=29 S29 A0";
    QTest::newRow("year: shorter than today's day wins over the selected day")
        << QDate(2023, 3, 29) << "load; Feb; click 5" << "year-1"
        << QStringList{"2022/2 T29 S5 A0 H29"} << "2022/2 H29=28 S5 A0";
    QTest::newRow("year: nothing selected: the same cell, now empty")
        << QDate(2026, 3, 1) << "load" << "year+1" << QStringList{"2027/3 T1 S0 A0 H0"}
        << "2027/3 H0= S0 A0";

    // Clicks.
    QTest::newRow("empty cell before the first day: nothing")
        << QDate(2026, 4, 10) << "load" << "cell 0" << QStringList{} << "2026/4 H12=10 S0 A0";
    QTest::newRow("empty cell after the last day: nothing")
        << QDate(2026, 4, 10) << "load; click 3" << "cell 41" << QStringList{} << "2026/4 H5=3 S3 A0";
    QTest::newRow("empty cell does not disarm AutoToday")
        << mar31 << "load; Feb" << "cell 41" << QStringList{} << "2026/2 H27=28 S0 A-1";
    QTest::newRow("double-click keeps SelectedDay")
        << mar10 << "load; click 20" << "dbl 25" << QStringList{} << "2026/3 H24=25 S20 A0";
    QTest::newRow("double-click disarms AutoToday")
        << mar31 << "load; Feb" << "dbl 3" << QStringList{} << "2026/2 H2=3 S0 A0";
  }
  void triggers() {
    QFETCH(QDate, today);
    QFETCH(QString, setup);
    QFETCH(QString, trigger);
    QFETCH(QStringList, draws);
    QFETCH(QString, state);
    Rig rig(today);
    rig.RunAll(setup);
    rig.draws.clear();
    rig.Run(trigger);
    QCOMPARE(rig.draws, draws);
    QCOMPARE(rig.State(), state);
    QVERIFY(rig.OneCellHighlighted());
    // Whatever is shown, LeapFlag and TodayNo follow the clock and
    // DaysInMonth the displayed year.
    const DateTime now = rig.world.clock.Now();
    const QDate clock(now.year, now.month, now.day);
    QCOMPARE(int(rig.dates().TodayNo), clock.dayOfYear());
    QCOMPARE(int(rig.dates().LeapFlag), QDate::isLeapYear(now.year) ? 1 : 0);
    QCOMPARE(int(rig.dates().DaysInMonth[2]), QDate::isLeapYear(rig.view->DisplayedYear()) ? 29 : 28);
  }

  // 10 March of a common year whose March begins on a Saturday, step by step.
  void workedExample() {
    Rig rig(QDate(2025, 3, 10));
    struct Step {
      const char* action;
      QStringList draws;
      QString state;
    };
    const Step steps[] = {
        {"load", {"2025/3 T0 S0 A0 H1", "2025/3 T0 S0 A0 H1", "2025/3 T10 S0 A-1 H15"}, "2025/3 H15=10 S0 A0"},
        {"year+1", {"2026/3 T10 S0 A0 H15"}, "2026/3 H15=16 S0 A0"},
        {"click 20", {}, "2026/3 H19=20 S20 A0"},
        {"year+1", {"2027/3 T10 S20 A0 H20"}, "2027/3 H20=20 S20 A0"},
        {"Apr", {"2027/4 T10 S20 A0 H23", "2027/4 T10 S20 A-1 H13"}, "2027/4 H13=10 S0 A0"},
    };
    for (const Step& step : steps) {
      rig.draws.clear();
      rig.Run(step.action);
      QCOMPARE(rig.draws, step.draws);
      QCOMPARE(rig.State(), step.state);
      QVERIFY(rig.OneCellHighlighted());
    }
    QCOMPARE(rig.view->TextMonth->text(), QString("April"));
    QCOMPARE(rig.view->Yr->text(), QString(" 2027"));
  }

  // Today's year beyond 1753..2078: every draw shows today's year, the bar
  // sits at its nearest end, and DaysInMonth is the real year's.
  void yearsBeyondTheScrollBar_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("draws");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("bar");
    const QDate late(2080, 2, 10), early(1748, 2, 10);
    QTest::newRow("load after 2078")
        << late << "" << "load"
        << QStringList{"2080/2 T0 S0 A0 H1", "2080/2 T0 S0 A0 H1", "2080/2 T10 S0 A-1 H13"}
        << "2080/2 H13=10 S0 A0" << 2078;
    QTest::newRow("load before 1753: the bar does not move, no year draw")
        << early << "" << "load" << QStringList{"1748/2 T0 S0 A0 H1", "1748/2 T10 S0 A-1 H13"}
        << "1748/2 H13=10 S0 A0" << 1753;
    QTest::newRow("month button after 2078 keeps the year")
        << late << "load" << "Mar"
        << QStringList{"2080/3 T10 S0 A0 H13", "2080/3 T10 S0 A-1 H14"} << "2080/3 H14=10 S0 A0" << 2078;
    QTest::newRow("a step beyond the end: no draw")
        << late << "load" << "year+1" << QStringList{} << "2080/2 H13=10 S0 A0" << 2078;
    QTest::newRow("off the end: the bar's year")
        << late << "load" << "year-1" << QStringList{"2077/2 T10 S0 A0 H13"} << "2077/2 H13=13 S0 A0" << 2077;
    QTest::newRow("back to the end: the bar's year")
        << late << "load; year-1" << "year+1" << QStringList{"2078/2 T10 S0 A0 H13"} << "2078/2 H13=12 S0 A0" << 2078;
    QTest::newRow("Today from the end: today's year again")
        << late << "load; year-1; year+1; Jun" << "Today"
        << QStringList{"2080/2 T10 S0 A0 H12", "2080/2 T10 S0 A-1 H13"} << "2080/2 H13=10 S0 A0" << 2078;
    QTest::newRow("Today from inside the range")
        << early << "load; year+1" << "Today"
        << QStringList{"1748/2 T10 S0 A0 H13", "1748/2 T10 S0 A-1 H13"} << "1748/2 H13=10 S0 A0" << 1753;
  }
  void yearsBeyondTheScrollBar() {
    QFETCH(QDate, today);
    QFETCH(QString, setup);
    QFETCH(QString, trigger);
    QFETCH(QStringList, draws);
    QFETCH(QString, state);
    QFETCH(int, bar);
    Rig rig(today);
    rig.RunAll(setup);
    rig.draws.clear();
    rig.Run(trigger);
    QCOMPARE(rig.draws, draws);
    QCOMPARE(rig.State(), state);
    QCOMPARE(rig.view->YearScroll->value(), bar);
    QCOMPARE(int(rig.dates().DaysInMonth[2]), QDate::isLeapYear(rig.view->DisplayedYear()) ? 29 : 28);
    QCOMPARE(int(rig.dates().LeapFlag), 1);  // 2080 and 1748 are leap years
  }

  // A reloaded main window, after a click in another month of a leap year,
  // ends its load on today, with DaysInMonth, LeapFlag and TodayNo for
  // today: nothing of the old window's highlight is left over.
  void aReloadEndsOnToday() {
    TestWorld world(At(QDate(2026, 3, 10)));
    auto open = [&](QWidget& host) {
      auto view = std::make_unique<MonthView>(&host, *world.app);
      view->StartHighlight();
      view->GoToToday();
      view->DrawMonth();
      return view;
    };
    {
      QWidget host;
      auto view = open(host);
      view->YearScroll->setValue(2024);
      view->MonthButtonClick(0);  // January 2024
      QCOMPARE(view->Mh3d1[31]->text(), QString("31"));
      view->CellClick(31);  // 31 January 2024
      QCOMPARE(int(view->Highlight().SelectedDay), 31);
      QCOMPARE(int(world.app->dates.DaysInMonth[2]), 29);
    }
    QWidget host;
    auto view = open(host);
    QCOMPARE(int(view->Highlight().HighlightIndex), 9);
    QCOMPARE(int(view->Highlight().SelectedDay), 0);
    QCOMPARE(int(view->Highlight().AutoToday), 0);
    QCOMPARE(int(world.app->dates.DaysInMonth[2]), 28);
    QCOMPARE(int(world.app->dates.LeapFlag), 0);
    QCOMPARE(int(world.app->dates.TodayNo), 69);
  }

  // Real input through the window: clicks at the controls' positions.
  void realClicksThroughTheWindow() {
    Rig rig(QDate(2026, 3, 10));
    rig.Load();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
    QWindow* window = rig.host.windowHandle();
    QVERIFY(window);
    auto at = [](QWidget* w) { return w->geometry().center(); };
    MonthView& v = *rig.view;

    rig.draws.clear();
    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.Mh3d1[19]));  // day 20
    QCOMPARE(rig.State(), QString("2026/3 H19=20 S20 A0"));
    QVERIFY(rig.draws.isEmpty());

    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.Command3[3]));  // "Apr"
    QCOMPARE(rig.draws.size(), 2);
    QCOMPARE(rig.State(), QString("2026/4 H12=10 S0 A0"));

    rig.draws.clear();
    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.Mh3d1[0]));  // empty: nothing
    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.Mh3d1[41]));
    QVERIFY(rig.draws.isEmpty());
    QCOMPARE(rig.State(), QString("2026/4 H12=10 S0 A0"));

    // The year scroll bar's lower arrow: one year on; the upper: one back.
    const QRect bar = v.YearScroll->geometry();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(bar.center().x(), bar.bottom() - 3));
    QCOMPARE(rig.draws, QStringList{"2027/4 T10 S0 A0 H12"});
    QCOMPARE(v.YearScroll->value(), 2027);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(bar.center().x(), bar.top() + 3));
    QCOMPARE(v.DisplayedYear(), 2026);

    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.Command3[3]));  // "Apr" again: one draw
    rig.draws.clear();
    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.Command1));  // "Today"
    QCOMPARE(rig.draws, (QStringList{"2026/3 T10 S0 A0 H12", "2026/3 T10 S0 A-1 H9"}));
    QCOMPARE(rig.State(), QString("2026/3 H9=10 S0 A0"));

    // A real double-click on a day: it is clicked too, so it is selected.
    QTest::mouseDClick(window, Qt::LeftButton, {}, at(v.Mh3d1[24]));
    QCOMPARE(rig.State(), QString("2026/3 H24=25 S25 A0"));
    QVERIFY(rig.OneCellHighlighted());
  }
};

QTEST_MAIN(MonthViewTest)
#include "month_view_test.moc"
