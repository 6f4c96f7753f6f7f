#include "calendar/month_view.h"

#include <algorithm>

#include "platform/look.h"
#include "platform/palette.h"
#include "store/clock.h"
#include "store/text.h"

namespace tolvek {
namespace {

// The main window's own font, given explicitly to the controls that use it.
constexpr Style kWindowFont{kPaleYellow, kWindowText, "MS Sans Serif", 8.25};
constexpr Style kBigYellow{kPaleYellow, kWindowText, "MS Sans Serif", 12};
constexpr Style kBigWhite{kWindowBackground, kWindowText, "MS Sans Serif", 12};
constexpr Style kWindowFontWhite{kWindowBackground, kWindowText, "MS Sans Serif", 8.25};

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;

// Twelve 9-character slots; a month's name is its slot without the blanks.
constexpr std::string_view kMonthNames =
    "January  February March    April    May      June     July     August   SeptemberOctober  "
    "November December ";

// Weekday header: the label index and caption for columns Sunday..Saturday.
constexpr int kHeaderIndex[7] = {8, 7, 9, 10, 11, 12, 13};
constexpr const char* kHeaderCaption[7] = {"S", "M", "T", "W", "T", "F", "S"};

constexpr int kButtonLeft[6] = {240, 660, 1080, 1440, 1800, 2160};
constexpr const char* kButtonCaption[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString BlankLed(long long value) { return QString::fromStdString(BlankLedText(value)); }

int NumberOf(const QLabel* label) { return LeadingInteger(label->text().toStdString()); }

}  // namespace

QString MonthName(int m) {
  if (m < 1 || m > 12) return {};
  return QString::fromStdString(Trim(kMonthNames.substr((m - 1) * 9, 9)));
}

MonthView::MonthView(QWidget* form, App& app) : app_(app) {
  // Controls that lie under the board's grid, or above the window's top edge.
  // They exist for the handlers; lowering them keeps the grid on top whether
  // it is created before or after them.
  Mnth = new Label(form, "Mnth", 5400, 1800, 495, 435, kWindowFontWhite);
  Label2[15] = new Label(form, "+", 5400, 1920, 135, 255, kBigWhite);
  Label3 = new Label(form, "MONTH", 6720, 1920, 735, 255, kWindowFontWhite);
  Label2[14] = new Label(form, "-", 6960, 2040, 135, 255, kBigWhite);
  Label2[4] = new Label(form, "-", 2670, -240, 135, 255, kBigWhite);
  for (QWidget* w : {static_cast<QWidget*>(Mnth), static_cast<QWidget*>(Label2[15]),
                     static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label2[14])})
    w->lower();

  MonthValue = new TextBox(form, 3720, 1800, 390, 330,
                           Style{kWindowBackground, kWindowText, "MS Sans Serif", 8.25});
  MonthValue->setVisible(false);
  MonthScroll = new ScrollBar(form, Qt::Horizontal, 4920, 2040, 2610, 240, 0, 32767, 1, 1, 0);
  MonthScroll->setVisible(false);
  MonthScroll->Change = [this] { MonthScrollChange(); };

  TextMonth = new Label(form, "Feb", 480, 2880, 1455, 390,
                        Style{kPaleYellow, kRed, "MS Sans Serif", 12}, kCentre);
  Yr = new Label(form, "1994", 1920, 2880, 735, 345, Style{kPaleYellow, kRed, "MS Sans Serif", 12});

  for (int c = 0; c < 7; ++c) {
    const std::uint32_t fore = c == 0 ? kRed : c == 6 ? kBlue : kWindowText;
    Label2[kHeaderIndex[c]] = new Label(form, kHeaderCaption[c], 240 + 360 * c, 3240, 255, 255,
                                        Style{kPaleYellow, fore, "MS Sans Serif", 8.25}, kRight);
  }

  for (int k = 0; k < kCells; ++k) {
    Label* cell = new Label(form, "88", 240 + 360 * (k % 7), 3480 + 240 * (k / 7), 255, 225,
                            kWindowFont, kRight);
    cell->Click = [this, k] { CellClick(k); };
    cell->DblClick = [this, k] { CellDblClick(k); };
    Mh3d1[k] = cell;
  }

  YearScroll = new ScrollBar(form, Qt::Vertical, 2880, 3480, 270, 1335, kFirstYear, kLastYear, 1,
                             10, kFirstYear);
  YearScroll->Change = [this] { YearScrollChange(); };
  // Reachable from the keyboard too: the arrow keys step a year, Page Up and
  // Page Down ten.
  YearScroll->setFocusPolicy(Qt::StrongFocus);
  YearScroll->setAccessibleName("Year");
  Label1 = new Label(form, "-", 3240, 3480, 120, 225,
                     Style{kPaleYellow, kWindowText, "Courier", 9.75});
  const char* year_letters[4] = {"Y", "E", "A", "R"};
  for (int i = 0; i < 4; ++i)
    Label2[i] = new Label(form, year_letters[i], 3240, 3720 + 240 * i, 135, 255, kWindowFont);
  Label2[5] = new Label(form, "+", 3240, 4680, 135, 255, kBigYellow);

  for (int k = 0; k < 12; ++k) {
    Button* button = new Button(form, kButtonCaption[k], kButtonLeft[k % 6], k < 6 ? 5040 : 5280,
                                435, 315, Style{kWindowBackground, kWindowText, "MS Serif", 6});
    button->Click = [this, k] { MonthButtonClick(k); };
    Command3[k] = button;
  }
  Command1 = new Button(form, "Today", 2760, 5160, 615, 375,
                        Style{kButtonFace, kWindowText, "MS Serif", 8.25});
  Command1->Click = [this] { TodayClick(); };
}

int MonthView::DisplayedYear() const { return NumberOf(Yr); }
int MonthView::DisplayedMonth() const { return NumberOf(Mnth); }

std::uint32_t MonthView::CellBack(int index) const { return Mh3d1.at(index)->BackColor(); }
std::uint32_t MonthView::CellFore(int index) const { return Mh3d1.at(index)->ForeColor(); }

// The year scroll bar holds 1753..2078 only, while the clock's year can lie
// outside that range. Then GoToToday writes today's year into Yr and the bar
// settles at its nearest end. While the bar stays at the end nearest to the
// displayed year, it stands for that year: the change handlers that copy the
// bar's year into Yr (both scroll bars' handlers) keep today's year instead
// of the clamped one, so the view still shows today's month of today's year
// and DaysInMonth follows that year. Moving the bar off its end (which the
// user can do) shows the bar's year as usual; a step beyond the end changes
// nothing and draws nothing. Within 1753..2078 this is always the bar's value.
int MonthView::ScrollYear() const {
  const int shown = DisplayedYear();
  const int value = YearScroll->value();
  return std::clamp(shown, kFirstYear, kLastYear) == value ? shown : value;
}

void MonthView::GoToToday() {
  const DateTime now = app_.services.clock->Now();
  Yr->setText(BlankLed(now.year));
  Mnth->setText(BlankLed(now.month));
  YearScroll->setValue(now.year);    // a change runs YearScrollChange (one draw)
  MonthScroll->setValue(now.month);  // a change runs MonthScrollChange (one draw)
  Highlight().TodayDay = static_cast<std::int16_t>(now.day);
  Highlight().AutoToday = -1;
}

void MonthView::StartHighlight() {
  MonthHighlight& h = Highlight();
  h.HighlightIndex = 1;
  h.NormalBack = CellBack(0);
  h.NormalFore = CellFore(0);
}

void MonthView::DrawMonth() {
  MonthHighlight& r = Highlight();
  DateContext& dates = app_.dates;
  const Clock& clock = *app_.services.clock;
  const int y = DisplayedYear();
  const int m = DisplayedMonth();
  const std::int16_t today_day = r.TodayDay, selected_day = r.SelectedDay,
                     auto_today = r.AutoToday;

  dates.FillDaysInMonth(y);
  MonthValue->setText(BlankLed(m));
  TextMonth->setText(MonthName(m));
  // Colours stay: the highlighted cell stays highlighted even if it is empty.
  for (Label* cell : Mh3d1) {
    cell->setText(QString());
    cell->setEnabled(false);
  }
  // A month outside 1..12 (only before the first GoToToday) has no days.
  if (m >= 1 && m <= 12) {
    const int first = WeekdayOf(y, m, 1);
    const int length = dates.DaysInMonth[m];
    for (int d = 1; d <= length; ++d) {
      const int k = first + d - 1;
      if (d == r.TodayDay && r.AutoToday != 0) {
        // As if the user had clicked today: the cell is still empty, so this
        // clears SelectedDay and disarms AutoToday.
        MoveHighlight(k);
        CellClick(k);
      } else if (d == r.SelectedDay) {
        MoveHighlight(k);
      }
      // A month shorter than the selected day or today's day: the highlight
      // follows every day and ends on the last one.
      if (length < r.SelectedDay || length < r.TodayDay) MoveHighlight(k);
      Mh3d1[k]->setText(QString::number(d));
      Mh3d1[k]->setEnabled(true);
    }
  }
  dates.UpdateLeapFlag(clock);
  dates.ComputeTodayNo(clock);

  ++draws_;
  if (Drawn) Drawn(DrawSeen{y, m, today_day, selected_day, auto_today, r.HighlightIndex});
}

void MonthView::MoveHighlight(int k) {
  MonthHighlight& r = Highlight();
  if (r.HighlightIndex >= 0 && r.HighlightIndex < kCells)
    Mh3d1[r.HighlightIndex]->SetColors(r.NormalBack, r.NormalFore);
  r.HighlightIndex = static_cast<std::int16_t>(k);
  Mh3d1.at(k)->SetColors(r.NormalFore, r.NormalBack);
}

void MonthView::CellClick(int k) {
  Highlight().AutoToday = 0;
  MoveHighlight(k);
  Highlight().SelectedDay = static_cast<std::int16_t>(NumberOf(Mh3d1.at(k)));
}

void MonthView::CellDblClick(int k) {
  Highlight().AutoToday = 0;
  MoveHighlight(k);
}

void MonthView::YearScrollChange() {
  Yr->setText(BlankLed(ScrollYear()));
  DrawMonth();
}

void MonthView::MonthScrollChange() {
  Mnth->setText(BlankLed(MonthScroll->value()));
  Yr->setText(BlankLed(ScrollYear()));
  DrawMonth();
}

void MonthView::MonthButtonClick(int k) {
  MonthScroll->setValue(k + 1);  // a change runs MonthScrollChange (one draw)
  Mnth->setText(BlankLed(MonthScroll->value()));
  Highlight().AutoToday = -1;
  DrawMonth();
}

void MonthView::TodayClick() {
  GoToToday();
  DrawMonth();
}

}  // namespace tolvek
