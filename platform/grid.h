// A grid of text cells addressed by row and column from 0, with a current
// cell whose text is read and written and column widths in twips. Row 0 and
// column 0 are the fixed heading band. A table view over a small model of
// plain texts, so assistive technology reads it as a table, while a cell
// costs no more than its text until it is drawn.
//
// What a screen reader is told of it is what the eye finds there: the rows
// from 1 down to the last one that holds text (and as many empty rows after
// it as SetEntryRows asks for), in the columns SetColumnNames names, each
// column by its name. The empty rows drawn below them are neither counted
// nor reached by the arrow keys; the cell the keys stand on wears a plain
// frame while the grid has the focus.
#pragma once

#include <QStringList>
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

  // Many cells set together (a list filled anew): while a BatchChange lives,
  // SetText tells the view of nothing; when the last one ends, the view and
  // assistive technology are told once of the rows that changed, which costs
  // one redraw instead of one notice a cell.
  class BatchChange {
   public:
    explicit BatchChange(Grid& grid);
    ~BatchChange();
    BatchChange(const BatchChange&) = delete;
    BatchChange& operator=(const BatchChange&) = delete;

   private:
    Grid& grid_;
  };

  // Marks row `row` (every cell of it) as selected, where the eye and
  // assistive technology find it, and makes it the row the arrow keys start
  // from; a row of 0 or less, or past the last, marks none.
  void MarkRow(int row);

  // The columns a reader is told of, from `first` on, one for each name:
  // the name is what the reader calls the column. By default every column,
  // without names.
  void SetColumnNames(int first, const QStringList& names);
  // How many empty rows after the last one that holds text are rows to
  // read and reach too (a row that takes a new entry); 0 by default.
  void SetEntryRows(int rows);
  // The rows a reader is told of: rows 1 .. ReaderRows().
  int ReaderRows() const;
  // The reader's columns: FirstReaderCol() .. FirstReaderCol() + ReaderCols() - 1.
  int FirstReaderCol() const { return first_col_; }
  int ReaderCols() const;
  QString ColumnName(int col) const;

  // Raised after a click on a cell, and after Enter or Space on the cell that
  // the arrow keys reached; the row is then the current row.
  std::function<void()> on_click;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The cell's number among the cells a reader is told of, or -1.
  int ReaderIndex(const QModelIndex& at) const;

  GridCells* cells_;
  int first_col_ = 0;
  QStringList names_;  // empty: every column, unnamed
  int entry_rows_ = 0;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace tolvek
