#include "platform/grid.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>

#include "platform/look.h"

namespace tolvek {

Grid::Grid(QWidget* parent, int left, int top, int width, int height, const Style& style, int rows,
           int cols)
    : QTableWidget(rows, cols, parent) {
  PlaceTwips(this, left, top, width, height);
  setFont(FontOf(style.face, style.points, style.bold));
  tolvek::SetColors(this, style.back, style.fore);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
  horizontalHeader()->setMinimumSectionSize(0);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  // One stop in the window's Tab order: Tab moves on to the next control
  // (the arrow keys move within the grid) instead of through every cell.
  setTabKeyNavigation(false);
  FillHeadingBand();
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
    row_ = row;
    col_ = col;
    if (Click) Click();
  });
}

void Grid::SetRows(int rows) {
  if (rows == rowCount()) return;
  setRowCount(rows);
  FillHeadingBand();
}

void Grid::SetCols(int cols) {
  if (cols == columnCount()) return;
  setColumnCount(cols);
  FillHeadingBand();
}

void Grid::FillHeadingBand() {
  auto ensure = [this](int r, int c) {
    if (!item(r, c)) {
      auto* it = new QTableWidgetItem;
      StyleFixed(r, c, it);
      setItem(r, c, it);
    }
  };
  for (int c = 0; c < columnCount() && rowCount() > 0; ++c) ensure(0, c);
  for (int r = 0; r < rowCount() && columnCount() > 0; ++r) ensure(r, 0);
}

void Grid::SetColWidth(int col, int twips) {
  if (col >= 0 && col < columnCount()) setColumnWidth(col, Px(twips));
}

QString Grid::Text() const { return CellText(row_, col_); }

QString Grid::CellText(int row, int col) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void Grid::SetText(const QString& text) {
  if (row_ < 0 || col_ < 0) return;
  if (row_ >= rowCount()) setRowCount(row_ + 1);
  if (col_ >= columnCount()) setColumnCount(col_ + 1);
  QTableWidgetItem* it = item(row_, col_);
  if (!it) {
    it = new QTableWidgetItem;
    StyleFixed(row_, col_, it);
    setItem(row_, col_, it);
  }
  it->setText(text);
}

void Grid::StyleFixed(int row, int col, QTableWidgetItem* item) const {
  // The heading band, drawn grey like a fixed row or column.
  if (row == 0 || col == 0) item->setBackground(ColorOf(0x00C0C0C0));
}

void Grid::SetSelStartRow(int row) { sel_start_row_ = row; }
void Grid::SetSelEndRow(int row) { sel_end_row_ = row; }
void Grid::SetSelStartCol(int col) { sel_start_col_ = col; }
void Grid::SetSelEndCol(int col) { sel_end_col_ = col; }

void Grid::MarkRow(int row) {
  QItemSelectionModel* selection = selectionModel();
  if (row <= 0 || row >= rowCount() || columnCount() == 0) {
    selection->clearSelection();
    return;
  }
  // The user's own clicks and keys select nothing (the selection mode says
  // so); only the program marks a row.
  selection->select(QItemSelection(model()->index(row, 0), model()->index(row, columnCount() - 1)),
                    QItemSelectionModel::ClearAndSelect);
  const int col = currentIndex().isValid() ? currentIndex().column() : 0;
  selection->setCurrentIndex(model()->index(row, col), QItemSelectionModel::NoUpdate);
}

void Grid::keyPressEvent(QKeyEvent* event) {
  // Enter or Space on a cell does what a click on it does, so that the grid
  // serves whoever works it from the keyboard. A grid nobody clicks lets the
  // keys go on to the window.
  const int key = event->key();
  const bool picks = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (picks && plain && Click && currentIndex().isValid()) {
    event->accept();
    row_ = currentIndex().row();
    col_ = currentIndex().column();
    Click();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace tolvek
