// The month view on the main window: 42 day cells, the month's name, the
// year, the year scroll bar, twelve month buttons and "Today".
#pragma once

#include <QWidget>

#include "platform/forms.h"

namespace tolvek {

class MonthView {
 public:
  // Creates the month view's controls on the main window.
  MonthView(QWidget* form, App& app);

  // Sets the displayed year and month to today's and arms the today highlight.
  void GoToToday();
  // Redraws the 42 cells for the displayed year and month; refreshes
  // DaysInMonth, LeapFlag and TodayNo.
  void DrawMonth();

  // Background and text colour of day cell 0, as laid out.
  std::uint32_t CellBack(int index) const;
  std::uint32_t CellFore(int index) const;

 private:
  App& app_;
  int year_ = 0;
  int month_ = 0;
};

}  // namespace tolvek
