#include "calendar/month_view.h"

#include <algorithm>

#include "platform/look.h"
#include "platform/palette.h"
#include "store/clock.h"
#include "store/date_context.h"
#include "store/text.h"

namespace tolvek {
namespace {

// The main window's own font, given explicitly to the controls that use it.
constexpr Style kWindowFont{kPaleYellow, kWindowText, "MS Sans Serif", 8.25};
constexpr Style kBigYellow{kPaleYellow, kWindowText, "MS Sans Serif", 12};

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;

// Twelve 9-character slots; a month's name is its slot without the blanks.
constexpr std::string_view kMonthNames =
    "January  February March    April    May      June     July     August   SeptemberOctober  "
    "November December ";

// The weekday header, Sunday first.
constexpr const char* kWeekdayLetter[7] = {"S", "M", "T", "W", "T", "F", "S"};

constexpr int kButtonLeft[6] = {240, 660, 1080, 1440, 1800, 2160};
constexpr const char* kButtonCaption[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString BlankLed(long long value) { return QString::fromStdString(BlankLedText(value)); }

}  // namespace

QString MonthName(int m) {
  if (m < 1 || m > 12) return {};
  return QString::fromStdString(Trim(kMonthNames.substr((m - 1) * 9, 9)));
}

MonthView::MonthView(QWidget* form, App& app) : form_(form), app_(app) {
  month_name = new Label(form, "Feb", 480, 2880, 1455, 390,
                         Style{kPaleYellow, kRed, "MS Sans Serif", 12}, kCentre);
  year_label = new Label(form, "1994", 1920, 2880, 735, 345,
                         Style{kPaleYellow, kRed, "MS Sans Serif", 12});

  for (int c = 0; c < 7; ++c) {
    const std::uint32_t fore = c == 0 ? kRed : c == 6 ? kBlue : kWindowText;
    weekday_labels[c] = new Label(form, kWeekdayLetter[c], 240 + 360 * c, 3240, 255, 255,
                                  Style{kPaleYellow, fore, "MS Sans Serif", 8.25}, kRight);
  }

  for (int k = 0; k < kCells; ++k) {
    Label* cell = new Label(form, "88", 240 + 360 * (k % 7), 3480 + 240 * (k / 7), 255, 225,
                            kWindowFont, kRight);
    cell->on_click = [this, k] { DayClick(k); };
    cell->on_double_click = [this, k] { DayDoubleClick(k); };
    day_cells[k] = cell;
  }

  year_bar = new ScrollBar(form, Qt::Vertical, 2880, 3480, 270, 1335, kFirstYear, kLastYear, 1, 10,
                           kFirstYear);
  year_bar->on_change = [this] { YearBarChange(); };
  // Reachable from the keyboard too: the arrow keys step a year, Page Up and
  // Page Down ten.
  year_bar->setFocusPolicy(Qt::StrongFocus);
  year_bar->setAccessibleName("Year");
  year_bar_top = new Label(form, "-", 3240, 3480, 120, 225,
                           Style{kPaleYellow, kWindowText, "Courier", 9.75});
  const char* letters[4] = {"Y", "E", "A", "R"};
  for (int i = 0; i < 4; ++i)
    year_bar_letters[i] = new Label(form, letters[i], 3240, 3720 + 240 * i, 135, 255, kWindowFont);
  year_bar_bottom = new Label(form, "+", 3240, 4680, 135, 255, kBigYellow);

  for (int k = 0; k < 12; ++k) {
    Button* button = new Button(form, kButtonCaption[k], kButtonLeft[k % 6], k < 6 ? 5040 : 5280,
                                435, 315, Style{kWindowBackground, kWindowText, "MS Serif", 6});
    button->on_click = [this, k] { MonthButtonClick(k); };
    month_buttons[k] = button;
  }
  today_button = new Button(form, "Today", 2760, 5160, 615, 375,
                            Style{kButtonFace, kWindowText, "MS Serif", 8.25});
  today_button->on_click = [this] { TodayClick(); };
}

std::uint32_t MonthView::CellBack(int index) const { return day_cells.at(index)->BackColor(); }
std::uint32_t MonthView::CellFore(int index) const { return day_cells.at(index)->ForeColor(); }

QString MonthView::ShownText() const { return MonthName(month_) + " " + QString::number(year_); }

// The year scroll bar holds 1753..2078 only, while the clock's year can lie
// outside that range. Then GoToToday shows today's year and the bar settles
// at its nearest end. While the bar stays at the end nearest to the shown
// year, it stands for that year: a change of the bar that leaves it there
// keeps today's year instead of the clamped one, so the view still shows
// today's month of today's year. Moving the bar off its end (which the user
// can do) shows the bar's year as usual; a step beyond the end changes
// nothing and draws nothing. Within 1753..2078 this is always the bar's value.
int MonthView::BarYear() const {
  const int value = year_bar->value();
  return std::clamp(year_, kFirstYear, kLastYear) == value ? year_ : value;
}

void MonthView::GoToToday() {
  const DateTime now = app_.services.clock->Now();
  year_ = now.year;
  month_ = now.month;
  going_to_today_ = true;
  year_bar->setValue(now.year);  // clamped to the bar's range
  going_to_today_ = false;
  Highlight().today_day = static_cast<std::int16_t>(now.day);
  Highlight().auto_today = -1;
}

void MonthView::StartHighlight() {
  MonthHighlight& h = Highlight();
  h.highlight_index = 1;
  h.normal_back = CellBack(0);
  h.normal_fore = CellFore(0);
}

void MonthView::DrawMonth() {
  MonthHighlight& r = Highlight();
  const int y = year_;
  const int m = month_;

  year_label->setText(BlankLed(y));
  month_name->setText(MonthName(m));
  // Colours stay: the highlighted cell stays highlighted even if it is empty.
  for (Label* cell : day_cells) {
    cell->setText(QString());
    cell->setEnabled(false);
  }
  // A month outside 1..12 (only before the first GoToToday) has no days.
  if (m < 1 || m > 12) return;
  DateContext shown;
  shown.FillDaysInMonth(y);
  const int first = WeekdayOf(y, m, 1);
  const int length = shown.days_in_month[m];
  for (int d = 1; d <= length; ++d) {
    const int k = first + d - 1;
    if (d == r.today_day && r.auto_today != 0) {
      // As if the user had clicked today: the cell is still empty, so this
      // clears selected_day and disarms auto_today.
      SelectCell(k, 0);
    } else if (d == r.selected_day) {
      MoveHighlight(k);
    }
    // A month shorter than the selected day or today's day: the highlight
    // follows every day and ends on the last one.
    if (length < r.selected_day || length < r.today_day) MoveHighlight(k);
    day_cells[k]->setText(QString::number(d));
    day_cells[k]->setEnabled(true);
  }
}

void MonthView::MoveHighlight(int k) {
  MonthHighlight& r = Highlight();
  if (r.highlight_index >= 0 && r.highlight_index < kCells)
    day_cells[r.highlight_index]->SetColors(r.normal_back, r.normal_fore);
  r.highlight_index = static_cast<std::int16_t>(k);
  day_cells.at(k)->SetColors(r.normal_fore, r.normal_back);
}

void MonthView::SayShown() {
  if (auto* form = dynamic_cast<Form*>(form_->window())) form->Announce(ShownText());
}

int MonthView::DayOf(int k) const {
  if (month_ < 1 || month_ > 12) return 0;
  DateContext shown;
  shown.FillDaysInMonth(year_);
  const int day = k - WeekdayOf(year_, month_, 1) + 1;
  return day >= 1 && day <= shown.days_in_month[month_] ? day : 0;
}

void MonthView::SelectCell(int k, int day) {
  Highlight().auto_today = 0;
  MoveHighlight(k);
  Highlight().selected_day = static_cast<std::int16_t>(day);
}

void MonthView::DayClick(int k) { SelectCell(k, DayOf(k)); }

void MonthView::DayDoubleClick(int k) {
  Highlight().auto_today = 0;
  MoveHighlight(k);
}

void MonthView::YearBarChange() {
  if (going_to_today_) return;
  year_ = BarYear();
  DrawMonth();
  SayShown();
}

void MonthView::MonthButtonClick(int k) {
  month_ = k + 1;
  Highlight().auto_today = -1;
  DrawMonth();
  SayShown();
}

void MonthView::TodayClick() {
  GoToToday();
  DrawMonth();
  SayShown();
}

}  // namespace tolvek
