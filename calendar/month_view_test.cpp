// The month view hosted on a window with a fixed clock: the layout, the
// cells of a month, what each trigger leaves highlighted and what a screen
// reader is told, the worked example, today's year beyond the scroll bar's
// range, the state that outlives a reload, and real clicks through the window.
#include <QtTest>

#include <memory>

#include "calendar/month_view.h"
#include "platform/look.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {

// Fixes the time of day at 09:05:00 so that scenarios differ by date alone; the view reads only
// year, month and day from the clock.
DateTime At(const QDate& d) { return DateTime{d.year(), d.month(), d.day(), 9, 5, 0}; }

// The month view on a window of the main window's size.
struct Rig {
  // Builds the controls but does not load a month, so a test can still see the captions and the
  // bar value they were created with. Scenarios therefore begin with a "load" step or a call to
  // Load().
  explicit Rig(QDate today) : world(At(today)), host(*world.app, FormId::Calendar) {
    host.setFixedSize(Px(8880), Px(5730));
    view = std::make_unique<MonthView>(&host, *world.app);
    // Showing the host after its controls exist shows them with it. Qt does not show a child added
    // to an already visible parent by itself.
    host.show();
  }

  // What the main window's load does for the month view.
  void Load() {
    // Must come before the first draw: it records cell 0's current colours as the normal ones, and
    // MoveHighlight paints those onto the cell it leaves. It expects a view on which cell 0 is not
    // highlighted, as on a new one.
    view->StartHighlight();
    view->GoToToday();
    view->DrawMonth();
  }

  // Finds the day by its caption, not by weekday arithmetic, so it does not depend on the view's
  // own DayOf. It gives -1 for a day the month lacks; a "click" step would then throw from at(),
  // so scenarios must name a day that is shown.
  int CellOfDay(int day) const {
    for (int k = 0; k < MonthView::kCells; ++k)
      if (view->day_cells[k]->text() == QString::number(day)) return k;
    return -1;
  }

  // One step of a scenario, as the user (or the load) would take it.
  void Run(const QString& step) {
    // A step is a command and at most one argument: "click 20" gives cmd "click" and n 20. A
    // missing or non-numeric argument makes n 0, which is harmless for "now" because it parses the
    // word itself as a date.
    const QStringList w = step.split(' ', Qt::SkipEmptyParts);
    const QString cmd = w.value(0);
    const int n = w.value(1).toInt();
    // The order matches month_buttons, since the index found here picks the button: "Mar" is 2,
    // and the view turns button 2 into month 3.
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Most steps go through real widgets, so a click on a disabled cell is dropped by Qt and a bar
    // step at the end of its range changes nothing. "dbl" calls the handler directly, without the
    // click that precedes a real double-click, to show that handler's effect alone. "now" only
    // moves the clock; the view notices at the next "Today" or "load".
    if (cmd == "load") Load();
    else if (months.contains(cmd)) QTest::mouseClick(view->month_buttons[months.indexOf(cmd)], Qt::LeftButton);
    else if (cmd == "Today") QTest::mouseClick(view->today_button, Qt::LeftButton);
    else if (cmd == "year+1") view->year_bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (cmd == "year-1") view->year_bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (cmd == "year+10") view->year_bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (cmd == "year-10") view->year_bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (cmd == "year") view->year_bar->setValue(n);
    else if (cmd == "click") QTest::mouseClick(view->day_cells.at(CellOfDay(n)), Qt::LeftButton);
    else if (cmd == "cell") QTest::mouseClick(view->day_cells.at(n), Qt::LeftButton);
    else if (cmd == "dbl") view->DayDoubleClick(CellOfDay(n));
    else if (cmd == "now") world.clock.Set(At(QDate::fromString(w.value(1), Qt::ISODate)));
    else QFAIL(qPrintable("unknown step " + step));
  }

  void RunAll(const QString& steps) {
    // Empty parts are skipped, so an empty setup runs no steps at all.
    for (const QString& s : steps.split(';', Qt::SkipEmptyParts)) Run(s.trimmed());
  }

  // Displayed year/month, highlighted cell=its caption, selected_day, auto_today.
  QString State() const {
    // Example: "2026/3 H9=10 S0 A0" is March 2026 with cell 9 highlighted and showing 10, no day
    // selected and the today highlight not armed. A highlighted cell without a day leaves nothing
    // after the equals sign, as in "H0= ".
    const MonthHighlight& r = view->Highlight();
    return QString("%1/%2 H%3=%4 S%5 A%6")
        .arg(view->ShownYear())
        .arg(view->ShownMonth())
        .arg(r.highlight_index)
        .arg(view->day_cells.at(r.highlight_index)->text())
        .arg(r.selected_day)
        .arg(r.auto_today);
  }

  // Exactly the cell highlight_index shows swapped colours.
  bool OneCellHighlighted() const {
    // Checks all cells in both colours, so it catches a cell that was left highlighted when the
    // highlight moved on as well as a highlight that was never painted.
    const MonthHighlight& r = view->Highlight();
    for (int k = 0; k < MonthView::kCells; ++k) {
      const bool lit = k == r.highlight_index;
      if (view->CellBack(k) != (lit ? r.normal_fore : r.normal_back)) return false;
      if (view->CellFore(k) != (lit ? r.normal_back : r.normal_fore)) return false;
    }
    return true;
  }

  // The order of these members matters: host is built from world's app and view from host.
  // Destruction runs in reverse, so the view goes before the window that parents its controls.
  TestWorld world;
  ProbeWindow host;
  std::unique_ptr<MonthView> view;
};

}  // namespace

// Exercises MonthView through its public controls and handlers. Qt Test runs each private slot as
// a test, and a slot whose name ends in _data fills the table from which its namesake runs once
// per row. Tests build their own world and view, so no row depends on what an earlier one left
// behind; within a row, the steps do build on each other.
class MonthViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Every control at its place and size, with its caption, colours and font.
  void layoutMatchesTheTables() {
    // The date has no effect here, as nothing is loaded: the cells still read "88", the title
    // "Feb" and "1994".
    Rig rig(QDate(2026, 3, 10));
    MonthView& v = *rig.view;
    // One expected control. Positions and sizes are in the units Px converts to pixels; fore and
    // align are compared for labels only, so the buttons leave align empty.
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
    // Yellow, red, blue and the button face are written as numbers, so a change to those palette
    // constants fails here. W and T follow the palette.
    const std::uint32_t Y = 0x0080FFFF, W = kWindowBackground, T = kWindowText, R = 0x000000FF,
                        B = 0x00FF0000, F = 0x8000000F;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop, right = Qt::AlignRight | Qt::AlignTop,
                        centre = Qt::AlignHCenter | Qt::AlignTop;
    // Ends with 70 rows: 42 cells, 7 weekday letters, month name and year, 6 labels beside the
    // bar, 12 month buttons and "Today". The scroll bar is checked separately, which is the + 1 in
    // the child count below. A control added to the view needs a row here, or that count fails.
    QList<Want> wants;
    for (int k = 0; k < 42; ++k)
      wants.append({QString("day cell %1").arg(k), v.day_cells[k], 240 + 360 * (k % 7),
                    3480 + 240 * (k / 7), 255, 225, "88", Y, T, "MS Sans Serif", 8.25, right});
    const char* letters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    // Written out instead of computed, as a check on the view's 240 + 360 * c: column 6 gives
    // 2400.
    const int lefts[7] = {240, 600, 960, 1320, 1680, 2040, 2400};
    for (int c = 0; c < 7; ++c)
      wants.append({QString("weekday %1").arg(c), v.weekday_labels[c], lefts[c], 3240, 255, 255,
                    letters[c], Y, c == 0 ? R : c == 6 ? B : T, "MS Sans Serif", 8.25, right});
    wants.append({"month name", v.month_name, 480, 2880, 1455, 390, "Feb", Y, R, "MS Sans Serif", 12, centre});
    wants.append({"year", v.year_label, 1920, 2880, 735, 345, "1994", Y, R, "MS Sans Serif", 12, left});
    wants.append({"bar top", v.year_bar_top, 3240, 3480, 120, 225, "-", Y, T, "Courier", 9.75, left});
    const char* year[4] = {"Y", "E", "A", "R"};
    for (int i = 0; i < 4; ++i)
      wants.append({QString("bar letter %1").arg(i), v.year_bar_letters[i], 3240, 3720 + 240 * i, 135,
                    255, year[i], Y, T, "MS Sans Serif", 8.25, left});
    wants.append({"bar bottom", v.year_bar_bottom, 3240, 4680, 135, 255, "+", Y, T, "MS Sans Serif", 12, left});
    // The gaps are uneven, 420 twice and then 360, so there is no formula for them. Both rows of
    // buttons share these positions.
    const int button_left[6] = {240, 660, 1080, 1440, 1800, 2160};
    const char* names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int k = 0; k < 12; ++k)
      wants.append({QString("month button %1").arg(k), v.month_buttons[k], button_left[k % 6],
                    k < 6 ? 5040 : 5280, 435, 315, names[k], W, T, "MS Serif", 6, {}});
    wants.append({"Today", v.today_button, 2760, 5160, 615, 375, "Today", F, T, "MS Serif", 8.25, {}});

    for (const Want& want : wants) {
      const char* name = qPrintable(want.name);
      QVERIFY2(want.w, name);
      QCOMPARE(want.w->geometry(),
               QRect(Px(want.left), Px(want.top), Px(want.width), Px(want.height)));
      QVERIFY2(want.w->isVisible(), name);
      // The expected family comes from FontOf, not from the face name, so the comparison does not
      // require the named face itself to be the resulting family.
      const QFont expected = FontOf(want.face, want.points, true);
      QCOMPARE(want.w->font().family(), expected.family());
      QCOMPARE(want.w->font().pointSizeF(), want.points);
      QVERIFY2(want.w->font().bold(), name);
      // Whatever is not a QLabel in this list is a push button, because the scroll bar has no row.
      // The static cast down to Label relies on the view creating its labels as Label.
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
    }
    QVERIFY(v.day_cells[0]->on_click && v.day_cells[41]->on_double_click);

    // The year scroll bar: vertical, 1753 at the top, arrows 1, track 10.
    QCOMPARE(v.year_bar->geometry(), QRect(Px(2880), Px(3480), Px(270), Px(1335)));
    QCOMPARE(v.year_bar->orientation(), Qt::Vertical);
    QCOMPARE(v.year_bar->minimum(), 1753);
    QCOMPARE(v.year_bar->maximum(), 2078);
    QCOMPARE(v.year_bar->singleStep(), 1);
    QCOMPARE(v.year_bar->pageStep(), 10);
    QCOMPARE(v.year_bar->value(), 1753);
    // Without inversion a vertical scroll bar has its minimum at the top, so moving down goes to
    // later years.
    QVERIFY(!v.year_bar->invertedAppearance());
    QVERIFY(v.year_bar->isVisible());

    // Every control the view makes is one of these, shown within the
    // window: nothing is kept out of sight to hold state.
    QCOMPARE(rig.host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), wants.size() + 1);
    // Only direct children are listed, so their geometry is in the host's coordinates and can be
    // compared with its rect.
    for (QWidget* w : rig.host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      QVERIFY(w->isVisible());
      QVERIFY(rig.host.rect().contains(w->geometry()));
    }
  }

  // The cells of a month: empty and disabled before the first day and after
  // the last, the days in between; the name and the year.
  void cellsOfAMonth_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("first");   // cell of day 1
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("name");
    // Day 1 in cell 5 puts day 31 in cell 5 + 30 = 35, the first cell of the sixth row; this is
    // why five rows are not enough.
    QTest::newRow("31 days from a Friday: sixth row") << QDate(2026, 5, 1) << 5 << 31 << "May";
    QTest::newRow("31 days from a Saturday: sixth row") << QDate(2025, 3, 1) << 6 << 31 << "March";
    QTest::newRow("30 days from a Saturday: sixth row") << QDate(2025, 11, 1) << 6 << 30 << "November";
    QTest::newRow("30 days from a Wednesday") << QDate(2026, 4, 1) << 3 << 30 << "April";
    QTest::newRow("28-day February from a Sunday: cells 0..27") << QDate(2026, 2, 1) << 0 << 28 << "February";
    // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 in the next row is
    // divisible by 400 and has one.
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
      QCOMPARE(rig.view->day_cells[k]->text(), day ? QString::number(k - first + 1) : QString());
      QCOMPARE(rig.view->day_cells[k]->isEnabled(), day);
    }
    QCOMPARE(rig.view->month_name->text(), name);
    QCOMPARE(rig.view->year_label->text(), " " + QString::number(today.year()));
    // Each row's today is the 1st, so the highlight must sit on the cell of day 1. A0 shows that
    // the draw used up the arming done by GoToToday.
    QCOMPARE(rig.State(), QString("%1/%2 H%3=1 S0 A0").arg(today.year()).arg(today.month()).arg(first));
  }

  // Each trigger: the month it shows, where it leaves the highlight, the
  // selected day and the today highlight.
  void triggers_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("state");
    const QDate mar10(2026, 3, 10), mar31(2026, 3, 31);

    // What each trigger leaves.
    QTest::newRow("load: today")
        << mar10 << "" << "load"
        << "2026/3 H9=10 S0 A0";
    QTest::newRow("Today from another year and month")
        << mar10 << "load; Jun; year+1" << "Today"
        << "2026/3 H9=10 S0 A0";
    QTest::newRow("Today from another year, same month")
        << mar10 << "load; year-1" << "Today" << "2026/3 H9=10 S0 A0";
    QTest::newRow("Today from another month")
        << mar10 << "load; Jun" << "Today" << "2026/3 H9=10 S0 A0";
    // The draw reaches day 10 first and selects it with day 0, which clears the selected 20. When
    // it comes to day 20 there is no selection left to move the highlight.
    QTest::newRow("Today on today's month")
        << mar10 << "load; click 20" << "Today"
        << "2026/3 H9=10 S0 A0";
    // March 31 was today at load. "Today" reads the clock again, and 1 April 2026 is a Wednesday,
    // so day 1 is in cell 3.
    QTest::newRow("Today after midnight: the new day")
        << mar31 << "load; Feb; now 2026-04-01" << "Today" << "2026/4 H3=1 S0 A0";
    QTest::newRow("month button: today's day of that month")
        << mar10 << "load" << "Apr" << "2026/4 H12=10 S0 A0";
    QTest::newRow("month button for the month shown")
        << mar10 << "load; click 20" << "Mar"
        << "2026/3 H9=10 S0 A0";
    // The bar does not arm auto_today, so the selection decides. March 2027 begins on a Monday,
    // cell 1, and day 20 moves from cell 19 to 1 + 19 = 20.
    QTest::newRow("year scroll bar: the selected day")
        << mar10 << "load; click 20" << "year+1"
        << "2027/3 H20=20 S20 A0";
    // With nothing selected the highlight stays on cell 9. March 2036 begins in cell 6, so that
    // cell now shows 9 - 6 + 1 = 4.
    QTest::newRow("year track: ten years") << mar10 << "load" << "year+10" << "2036/3 H9=4 S0 A0";
    QTest::newRow("year scroll bar at the top: nothing")
        << mar10 << "load; year 1753" << "year-1" << "1753/3 H9=6 S0 A0";
    QTest::newRow("year track at the top: nothing")
        << mar10 << "load; year 1753" << "year-10" << "1753/3 H9=6 S0 A0";
    QTest::newRow("year scroll bar at the bottom: nothing")
        << mar10 << "load; year 2078" << "year+1" << "2078/3 H9=8 S0 A0";
    QTest::newRow("year track at the bottom: nothing")
        << mar10 << "load; year 2078" << "year+10" << "2078/3 H9=8 S0 A0";
    QTest::newRow("click of a day")
        << mar10 << "load" << "click 20" << "2026/3 H19=20 S20 A0";

    // Month buttons and a month shorter than today's day.
    QTest::newRow("31st, Feb: last day, auto_today stays armed")
        << mar31 << "load" << "Feb" << "2026/2 H27=28 S0 A-1";
    QTest::newRow("31st, Feb, Mar: the 31st again")
        << mar31 << "load; Feb" << "Mar" << "2026/3 H30=31 S0 A0";
    // February 2024 begins in cell 4, so its last day, 29, is in cell 32. Day 31 never comes up in
    // the draw, which leaves auto_today armed.
    QTest::newRow("31st, Feb of a leap year: the 29th")
        << QDate(2024, 1, 31) << "load" << "Feb" << "2024/2 H32=29 S0 A-1";
    // The highlight passes day 12 but, as 30 < 31, follows every later day to cell 3 + 29 = 32.
    // MoveHighlight leaves selected_day alone, so S stays 12.
    QTest::newRow("short month keeps selected_day")
        << QDate(2026, 1, 31) << "load; click 12" << "Apr" << "2026/4 H32=30 S12 A-1";

    // The year scroll bar's four outcomes.
    QTest::newRow("year: armed and long enough: today's day, flag consumed")
        << QDate(2023, 3, 29) << "load; Feb" << "year+1"
        << "2024/2 H32=29 S0 A0";
    QTest::newRow("year: 29th selected, common year: the 28th, selected_day kept")
        << QDate(2024, 2, 10) << "load; click 29" << "year+1" << "2025/2 H33=28 S29 A0";
    // The selection survives three common years, so 29 is found again in 2028: February begins in
    // cell 2, and 2 + 28 = 30.
    QTest::newRow("year: 29th selected, on to the next leap year: the 29th")
        << QDate(2024, 2, 10) << "load; click 29; year+1; year+1; year+1" << "year+1" << "2028/2 H30=29 S29 A0";
    // The click disarms auto_today, yet today_day is still 29. The length test does not look at
    // the flag, so 28 < 29 drags the highlight past day 5 to the last day, in cell 29.
    QTest::newRow("year: shorter than today's day wins over the selected day")
        << QDate(2023, 3, 29) << "load; Feb; click 5" << "year-1" << "2022/2 H29=28 S5 A0";
    // March 2027 begins in cell 1, so cell 0 loses its day. DrawMonth clears captions but not
    // colours, and the highlight stays there.
    QTest::newRow("year: nothing selected: the same cell, now empty")
        << QDate(2026, 3, 1) << "load" << "year+1"
        << "2027/3 H0= S0 A0";

    // Clicks.
    QTest::newRow("empty cell before the first day: nothing")
        << QDate(2026, 4, 10) << "load" << "cell 0" << "2026/4 H12=10 S0 A0";
    QTest::newRow("empty cell after the last day: nothing")
        << QDate(2026, 4, 10) << "load; click 3" << "cell 41" << "2026/4 H5=3 S3 A0";
    // DayClick itself would disarm for any cell; it is the disabled state set by DrawMonth that
    // keeps the click from reaching it.
    QTest::newRow("empty cell does not disarm auto_today")
        << mar31 << "load; Feb" << "cell 41" << "2026/2 H27=28 S0 A-1";
    QTest::newRow("double-click keeps selected_day")
        << mar10 << "load; click 20" << "dbl 25" << "2026/3 H24=25 S20 A0";
    QTest::newRow("double-click disarms auto_today")
        << mar31 << "load; Feb" << "dbl 3" << "2026/2 H2=3 S0 A0";
  }
  void triggers() {
    QFETCH(QDate, today);
    QFETCH(QString, setup);
    QFETCH(QString, trigger);
    QFETCH(QString, state);
    Rig rig(today);
    rig.RunAll(setup);
    rig.Run(trigger);
    QCOMPARE(rig.State(), state);
    // Holds for the rows that end on an empty cell too, since the highlight is a matter of colour
    // and not of caption.
    QVERIFY(rig.OneCellHighlighted());
  }

  // After a month button, the year scroll bar or "Today" a screen reader is
  // told the month and year now shown; a step that changes nothing tells
  // nothing.
  void readerHearsTheMonthShown_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("said");
    QTest::newRow("month button") << "load" << "Apr" << "April 2026";
    QTest::newRow("the month shown") << "load" << "Mar" << "March 2026";
    QTest::newRow("year scroll bar") << "load; Jun" << "year+1" << "June 2027";
    QTest::newRow("year track") << "load" << "year-10" << "March 2016";
    QTest::newRow("Today") << "load; Jun; year+1" << "Today" << "March 2026";
    QTest::newRow("bar at its end") << "load; year 2078" << "year+1" << "";
    QTest::newRow("click of a day") << "load" << "click 20" << "";
  }
  void readerHearsTheMonthShown() {
    QFETCH(QString, setup);
    QFETCH(QString, trigger);
    QFETCH(QString, said);
    Rig rig(QDate(2026, 3, 10));
    rig.RunAll(setup);
    // Clears what the setup steps announced. Otherwise "bar at its end" would find the "March
    // 2078" left by its own setup.
    rig.host.Announce(QString());
    rig.Run(trigger);
    QCOMPARE(rig.host.LastAnnouncement(), said);
  }

  // 10 March of a common year whose March begins on a Saturday, step by step.
  void workedExample() {
    // One rig serves all the steps, so each state follows from the one before. For instance March
    // 2026 begins on a Sunday, which makes cell 15 show 16 after the first year step, and "Apr"
    // then drops the selected 20 in favour of today's 10.
    Rig rig(QDate(2025, 3, 10));
    struct Step {
      const char* action;
      QString state;
    };
    const Step steps[] = {
        {"load", "2025/3 H15=10 S0 A0"},
        {"year+1", "2026/3 H15=16 S0 A0"},
        {"click 20", "2026/3 H19=20 S20 A0"},
        {"year+1", "2027/3 H20=20 S20 A0"},
        {"Apr", "2027/4 H13=10 S0 A0"},
    };
    for (const Step& step : steps) {
      rig.Run(step.action);
      QCOMPARE(rig.State(), step.state);
      QVERIFY(rig.OneCellHighlighted());
    }
    QCOMPARE(rig.view->month_name->text(), QString("April"));
    QCOMPARE(rig.view->year_label->text(), QString(" 2027"));
  }

  // Today's year beyond 1753..2078: the view shows today's year, the bar
  // sits at its nearest end, and February has the real year's length.
  void yearsBeyondTheScrollBar_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("bar");
    const QDate late(2080, 2, 10), early(1748, 2, 10);
    QTest::newRow("load after 2078")
        << late << "" << "load"
        << "2080/2 H13=10 S0 A0" << 2078;
    // The bar already stands at 1753, so setting it to 1748 leaves it unmoved. The year is right
    // because GoToToday assigns it directly and does not take it from the bar.
    QTest::newRow("load before 1753: the bar does not move")
        << early << "" << "load"
        << "1748/2 H13=10 S0 A0" << 1753;
    QTest::newRow("month button after 2078 keeps the year")
        << late << "load" << "Mar" << "2080/3 H14=10 S0 A0" << 2078;
    QTest::newRow("a step beyond the end: nothing")
        << late << "load" << "year+1" << "2080/2 H13=10 S0 A0" << 2078;
    // The bar goes from 2078 to 2077. Clamping 2080 gives 2078, which is not 2077, so BarYear
    // returns the bar's value.
    QTest::newRow("off the end: the bar's year")
        << late << "load" << "year-1" << "2077/2 H13=13 S0 A0" << 2077;
    // By now the shown year is 2077, and nothing remembers 2080: the bar's 2078 is shown. February
    // 2078 begins in cell 2, so cell 13 shows 12.
    QTest::newRow("back to the end: the bar's year")
        << late << "load; year-1" << "year+1" << "2078/2 H13=12 S0 A0" << 2078;
    QTest::newRow("Today from the end: today's year again")
        << late << "load; year-1; year+1; Jun" << "Today" << "2080/2 H13=10 S0 A0" << 2078;
    // Here the bar really moves, from 1754 back to 1753. The going_to_today_ flag makes
    // YearBarChange ignore that move, so it causes no draw or announcement of its own.
    QTest::newRow("Today from inside the range")
        << early << "load; year+1" << "Today" << "1748/2 H13=10 S0 A0" << 1753;
  }
  void yearsBeyondTheScrollBar() {
    QFETCH(QDate, today);
    QFETCH(QString, setup);
    QFETCH(QString, trigger);
    QFETCH(QString, state);
    QFETCH(int, bar);
    Rig rig(today);
    rig.RunAll(setup);
    rig.Run(trigger);
    QCOMPARE(rig.State(), state);
    QCOMPARE(rig.view->year_bar->value(), bar);
    if (rig.view->ShownMonth() == 2)  // 2080 and 1748 are leap years, 2077 and 2078 are not
      QCOMPARE(rig.CellOfDay(29) >= 0, QDate::isLeapYear(rig.view->ShownYear()));
  }

  // A reloaded main window, after a click in another month of a leap year,
  // ends its load on today: nothing of the old window's highlight is left
  // over, although nothing of it outlives the window.
  void aReloadEndsOnToday() {
    // No Rig here, because two windows have to open one after the other in the same world. The
    // hosts are plain widgets, not Forms, so SayShown finds nobody to tell, and the handlers are
    // called directly as the hosts are never shown.
    TestWorld world(At(QDate(2026, 3, 10)));
    // Does the same three calls as the main window's load. The host must outlive the returned
    // view, so the callers declare it first.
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
      view->year_bar->setValue(2024);
      view->MonthButtonClick(0);  // January 2024
      QCOMPARE(view->day_cells[31]->text(), QString("31"));
      view->DayClick(31);  // 31 January 2024
      // The conversion to int is needed because QCOMPARE wants both sides of the same type and the
      // field is 16 bits wide.
      QCOMPARE(int(view->Highlight().selected_day), 31);
    }
    QWidget host;
    auto view = open(host);
    QCOMPARE(view->ShownText(), QString("March 2026"));
    QCOMPARE(int(view->Highlight().highlight_index), 9);
    QCOMPARE(int(view->Highlight().selected_day), 0);
    QCOMPARE(int(view->Highlight().auto_today), 0);
  }

  // Real input through the window: clicks at the controls' positions.
  void realClicksThroughTheWindow() {
    Rig rig(QDate(2026, 3, 10));
    rig.Load();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
    // Events sent to the QWindow are routed by Qt to the control at that point, so this also
    // covers overlapping or misplaced controls, which a click sent straight to a widget would not
    // reveal.
    QWindow* window = rig.host.windowHandle();
    QVERIFY(window);
    auto at = [](QWidget* w) { return w->geometry().center(); };
    MonthView& v = *rig.view;

    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.day_cells[19]));  // day 20
    QCOMPARE(rig.State(), QString("2026/3 H19=20 S20 A0"));

    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.month_buttons[3]));  // "Apr"
    QCOMPARE(rig.State(), QString("2026/4 H12=10 S0 A0"));

    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.day_cells[0]));  // empty: nothing
    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.day_cells[41]));
    QCOMPARE(rig.State(), QString("2026/4 H12=10 S0 A0"));

    // The year scroll bar's lower arrow: one year on; the upper: one back.
    const QRect bar = v.year_bar->geometry();
    // Three pixels inside the bar's end falls on its arrow button, as long as the widget style
    // draws one there.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(bar.center().x(), bar.bottom() - 3));
    QCOMPARE(rig.State(), QString("2027/4 H12=9 S0 A0"));  // the same cell, now day 9
    QCOMPARE(v.year_bar->value(), 2027);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(bar.center().x(), bar.top() + 3));
    QCOMPARE(v.ShownYear(), 2026);

    QTest::mouseClick(window, Qt::LeftButton, {}, at(v.today_button));  // "Today"
    QCOMPARE(rig.State(), QString("2026/3 H9=10 S0 A0"));

    // A real double-click on a day: it is clicked too, so it is selected.
    QTest::mouseDClick(window, Qt::LeftButton, {}, at(v.day_cells[24]));
    // Unlike the "dbl 25" scenario, which keeps S20, the first click of the pair runs DayClick and
    // selects 25 before the double-click handler runs.
    QCOMPARE(rig.State(), QString("2026/3 H24=25 S25 A0"));
    QVERIFY(rig.OneCellHighlighted());
  }
};

// Supplies main() with an application object, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(MonthViewTest)
#include "month_view_test.moc"
