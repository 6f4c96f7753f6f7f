// The month view on the main window "Calendar" (board/calendar_form.h): 42
// day cells, the month's name, the year, the year scroll bar with its
// legend, twelve month buttons and "Today".
//
// The shown year and month are members of the view, and so is its
// highlight (a MonthHighlight): the main window's load sets every part of it
// afresh (StartHighlight, then GoToToday, whose draw clicks today's cell), so
// nothing of it needs to outlive the window. The view keeps no date context
// of the program's: the main window's load computes today's from the clock
// itself.
//
// The main window's load is expected to call StartHighlight(), then
// GoToToday() and DrawMonth().
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/controls.h"
#include "platform/forms.h"

namespace tolvek {

// The month view's highlight.
struct MonthHighlight {
  std::uint32_t normal_back = 0;   // a day cell's colours when not highlighted
  std::uint32_t normal_fore = 0;
  std::int16_t highlight_index = 0;  // the highlighted cell
  std::int16_t today_day = 0;        // today's day of the month, as of GoToToday
  std::int16_t selected_day = 0;     // the day last clicked (0: none)
  std::int16_t auto_today = 0;       // nonzero: the next redraw clicks today's cell
};

class MonthView {
 public:
  // The range the year scroll bar can hold.
  static constexpr int kFirstYear = 1753;
  static constexpr int kLastYear = 2078;
  static constexpr int kCells = 42;

  // Creates the month view's controls on the main window.
  MonthView(QWidget* form, App& app);
  MonthView(const MonthView&) = delete;
  MonthView& operator=(const MonthView&) = delete;

  // The highlight on cell 1, the normal colours those of cell 0 as it is now.
  void StartHighlight();
  // Shows today's year and month (the year scroll bar follows, nearest end
  // for a year beyond its range) and arms the today highlight. Draws nothing:
  // the caller draws next.
  void GoToToday();
  // Redraws the 42 cells for the shown year and month and applies the
  // highlight rules.
  void DrawMonth();

  MonthHighlight& Highlight() { return highlight_; }

  // Background and text colour of a day cell, as it is now.
  std::uint32_t CellBack(int index) const;
  std::uint32_t CellFore(int index) const;

  int ShownYear() const { return year_; }
  int ShownMonth() const { return month_; }
  // The month and year shown, as a reader is told them: "March 2026".
  QString ShownText() const;

  // --- event handlers (the controls call them; so may tests) ---
  void DayClick(int k);
  void DayDoubleClick(int k);
  void YearBarChange();
  void MonthButtonClick(int k);
  void TodayClick();

  // --- the controls ---
  std::array<Label*, kCells> day_cells{};       // row k / 7, column k % 7, Sunday first
  std::array<Label*, 7> weekday_labels{};       // "S" .. "S", Sunday first
  Label* month_name = nullptr;                  // "March"
  Label* year_label = nullptr;                  // " 2026"
  ScrollBar* year_bar = nullptr;
  Label* year_bar_top = nullptr;                // "-" beside the bar's top
  std::array<Label*, 4> year_bar_letters{};     // "Y", "E", "A", "R" down its side
  Label* year_bar_bottom = nullptr;             // "+" beside its bottom
  std::array<Button*, 12> month_buttons{};      // "Jan" .. "Dec"
  Button* today_button = nullptr;

 private:
  // The year the year scroll bar stands for (see the .cpp).
  int BarYear() const;
  // Restores the colours of the highlighted cell, then highlights cell k.
  void MoveHighlight(int k);
  // The day of the shown month in cell k; 0 for a cell without one.
  int DayOf(int k) const;
  // A click on cell k: the highlight there, day the selected day (0: none),
  // the today highlight disarmed.
  void SelectCell(int k, int day);
  // Tells a screen reader which month is shown now.
  void SayShown();

  QWidget* form_;
  App& app_;
  MonthHighlight highlight_;
  int year_ = 0;
  int month_ = 0;
  bool going_to_today_ = false;  // GoToToday moves the bar: no redraw of its own
};

// Full name of month m (1..12), without trailing blanks; empty otherwise.
QString MonthName(int m);

}  // namespace tolvek
