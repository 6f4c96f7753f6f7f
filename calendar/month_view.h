// The month view on the main window: 42 day cells, the month's name, the
// year, the year scroll bar, twelve month buttons and "Today".
//
// The displayed year and month are the texts of Yr and Mnth (a blank before
// the digits), read back as numbers. Everything else the view remembers is
// its MonthHighlight. The main window's load sets every part of it afresh
// (StartHighlight, then GoToToday, whose draw clicks today's cell), so
// nothing of it needs to outlive the window. Every redraw refreshes the
// program's DateContext.
//
// The main window's load is expected to call StartHighlight(), then
// GoToToday() and DrawMonth().
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/controls.h"
#include "platform/forms.h"

namespace tolvek {

// The month view's highlight.
struct MonthHighlight {
  std::uint32_t NormalBack = 0;   // a day cell's colours when not highlighted
  std::uint32_t NormalFore = 0;
  std::int16_t HighlightIndex = 0;  // the highlighted cell
  std::int16_t TodayDay = 0;        // today's day of the month, as of GoToToday
  std::int16_t SelectedDay = 0;     // the day last clicked (0: none)
  std::int16_t AutoToday = 0;       // nonzero: the next redraw clicks today's cell
};

class MonthView {
 public:
  // The range the year scroll bar can hold.
  static constexpr int kFirstYear = 1753;
  static constexpr int kLastYear = 2078;
  static constexpr int kCells = 42;

  // Creates the month view's controls on the main window. The controls that
  // the board's grid covers are put beneath their siblings.
  MonthView(QWidget* form, App& app);
  MonthView(const MonthView&) = delete;
  MonthView& operator=(const MonthView&) = delete;

  // The highlight on cell 1, the normal colours those of cell 0 as it is now.
  void StartHighlight();
  // Sets the displayed year and month to today's and arms the today highlight.
  // Does not draw by itself, apart from the change handlers of the two scroll
  // bars that run when their values change.
  void GoToToday();
  // Redraws the 42 cells for the displayed year and month; refreshes the
  // date context: DaysInMonth (displayed year), LeapFlag and TodayNo (the
  // clock).
  void DrawMonth();

  MonthHighlight& Highlight() { return highlight_; }

  // Background and text colour of a day cell, as it is now.
  std::uint32_t CellBack(int index) const;
  std::uint32_t CellFore(int index) const;

  // The displayed year and month, read back from Yr and Mnth.
  int DisplayedYear() const;
  int DisplayedMonth() const;

  // --- event handlers (the controls call them; so may tests) ---
  void CellClick(int k);
  void CellDblClick(int k);
  void YearScrollChange();
  void MonthScrollChange();
  void MonthButtonClick(int k);
  void TodayClick();

  // --- what a draw saw, for tests and diagnostics ---
  struct DrawSeen {
    int year;                  // displayed year drawn
    int month;                 // displayed month drawn
    std::int16_t today_day;    // TodayDay as the draw began
    std::int16_t selected_day; // SelectedDay as the draw began
    std::int16_t auto_today;   // AutoToday as the draw began
    std::int16_t highlight;    // HighlightIndex as the draw ended
  };
  // Called at the end of every DrawMonth.
  std::function<void(const DrawSeen&)> Drawn;
  int DrawCount() const { return draws_; }

  // --- the controls ---
  std::array<Label*, kCells> Mh3d1{};
  // Indices 0..5 and 7..15; there is no 6.
  std::array<Label*, 16> Label2{};
  Label* TextMonth = nullptr;
  Label* Yr = nullptr;
  Label* Label1 = nullptr;
  Label* Label3 = nullptr;
  Label* Mnth = nullptr;
  ScrollBar* YearScroll = nullptr;
  ScrollBar* MonthScroll = nullptr;
  std::array<Button*, 12> Command3{};
  Button* Command1 = nullptr;
  TextBox* MonthValue = nullptr;

 private:
  // The year the year scroll bar stands for (see the .cpp).
  int ScrollYear() const;
  // Restores the colours of the highlighted cell, then highlights cell k.
  void MoveHighlight(int k);

  App& app_;
  MonthHighlight highlight_;
  int draws_ = 0;
};

// Full name of month m (1..12), without trailing blanks; empty otherwise.
QString MonthName(int m);

}  // namespace tolvek
