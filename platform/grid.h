// A grid of text cells addressed by row and column from 0, with a current
// cell whose text is read and written and column widths in twips. Row 0 and column 0 are the fixed heading band. Over QTableWidget,
// so assistive technology reads it as a table.
#pragma once

#include <QTableWidget>
#include <cstdint>
#include <functional>

#include "platform/controls.h"

namespace tolvek {

class Grid : public QTableWidget {
 public:
  Grid(QWidget* parent, int left, int top, int width, int height, const Style& style, int rows,
       int cols);

  int Rows() const { return rowCount(); }
  int Cols() const { return columnCount(); }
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

  // Raised after a click on a cell; the clicked row is then the current row.
  std::function<void()> Click;

 private:
  void StyleFixed(int row, int col, QTableWidgetItem* item) const;
  void FillHeadingBand();

  int row_ = 0;
  int col_ = 0;
};

}  // namespace tolvek
