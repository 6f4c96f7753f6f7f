// The board's grid: its layout and the rows OrderDue wrote.
#include <algorithm>

#include "board/due_board.h"
#include "platform/grid.h"
#include "platform/look.h"

namespace tolvek {

void SetupDueGrid(Grid& grid, int rows_needed) {
  grid.SetCols(6);
  grid.SetRows(std::max(kBoardGridRows, rows_needed));
  static constexpr int kWidths[] = {1, 1700, 640, 540, 4360, 1400};
  for (int c = 0; c < 6; ++c) grid.SetColWidth(c, kWidths[c]);
  grid.SetRow(0);
}

void ShowBoard(Grid& grid, const BoardRows& rows, const OrderResult& result) {
  if (result.rows < 1) return;
  grid.setUpdatesEnabled(false);
  SetupDueGrid(grid, result.rows + 1);
  const Grid::BatchChange batch(grid);  // the view hears of the rows once
  for (int r = 1; r <= result.rows && r < static_cast<int>(rows.size()); ++r) {
    grid.SetRow(r);
    for (int c = 1; c <= 5; ++c) {
      grid.SetCol(c);
      grid.SetText(FromRecordText(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    }
  }
  grid.setUpdatesEnabled(true);
}

}  // namespace tolvek
