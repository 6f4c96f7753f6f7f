// A grid of text cells addressed by row and column from 0, with a current
// cell whose text is read and written and column widths in twips. Row 0 and
// column 0 are the fixed heading band. A table view over a small model of
// plain texts, so assistive technology reads it as a table, while a cell
// costs no more than its text until it is drawn.
#pragma once

#include <QTableView>
#include <cstdint>
#include <functional>

#include "platform/controls.h"

namespace tolvek {

class GridCells;

class Grid : public QTableView {
 public:
  Grid(QWidget* parent, int left, int top, int width, int height, const Style& style, int rows,
       int cols);

  int Rows() const;
  int Cols() const;
  void SetRows(int rows);
  void SetCols(int cols);
  void SetColWidth(int col, int twips);

  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetRow(int row) { row_ = row; }
  void SetCol(int col) { col_ = col; }

  // The text of the current cell.
  QString Text() const;
  void SetText(const QString& text);
  // The text of any cell, for reading the grid back.
  QString CellText(int row, int col) const;

  // Marks row `row` (every cell of it) as selected, where the eye and
  // assistive technology find it, and makes it the row the arrow keys start
  // from; a row of 0 or less, or past the last, marks none.
  void MarkRow(int row);

  // Raised after a click on a cell, and after Enter or Space on the cell that
  // the arrow keys reached; the row is then the current row.
  std::function<void()> Click;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  GridCells* cells_;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace tolvek
