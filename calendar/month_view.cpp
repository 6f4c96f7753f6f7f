#include "calendar/month_view.h"

#include "platform/look.h"

namespace tolvek {

MonthView::MonthView(QWidget*, App& app) : app_(app) {}

void MonthView::GoToToday() {
  const DateTime now = app_.services.clock->Now();
  year_ = now.year;
  month_ = now.month;
  app_.rules.TodayDay = static_cast<std::int16_t>(now.day);
  app_.rules.AutoToday = -1;
}

void MonthView::DrawMonth() {
  app_.rules.FillDaysInMonth(year_);
  app_.rules.UpdateLeapFlag();
  app_.rules.ComputeTodayNo();
}

std::uint32_t MonthView::CellBack(int) const { return 0x0080FFFF; }
std::uint32_t MonthView::CellFore(int) const { return kWindowText; }

}  // namespace tolvek
