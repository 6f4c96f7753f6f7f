#include "platform/grid.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <vector>

#include "platform/look.h"

namespace tolvek {

// The cells' texts, row by row; a row nobody wrote holds no strings at all,
// so a board of a few hundred empty rows costs next to nothing.
class GridCells : public QAbstractTableModel {
 public:
  GridCells(QObject* parent, int rows, int cols)
      : QAbstractTableModel(parent), text_(static_cast<std::size_t>(std::max(rows, 0))),
        cols_(std::max(cols, 0)) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(text_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : cols_;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: {
        const QString* text = Find(index.row(), index.column());
        return text ? QVariant(*text) : QVariant();
      }
      case Qt::BackgroundRole:
        // The heading band, drawn grey like a fixed row or column.
        if (index.row() == 0 || index.column() == 0) return band_;
        return {};
      default:
        return {};
    }
  }

  // What a cell of a table of items allows, so that the keys, the mouse and
  // assistive technology treat these cells the same way.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled | Qt::ItemIsUserCheckable;
  }

  QString Text(int row, int col) const {
    const QString* text = Find(row, col);
    return text ? *text : QString();
  }

  void SetText(int row, int col, const QString& text) {
    if (row >= rowCount()) SetRows(row + 1);
    if (col >= cols_) SetCols(col + 1);
    auto& line = text_[static_cast<std::size_t>(row)];
    if (line.size() <= static_cast<std::size_t>(col)) {
      if (text.isEmpty() && line.empty()) return;  // already blank
      line.resize(static_cast<std::size_t>(cols_));
    }
    QString& cell = line[static_cast<std::size_t>(col)];
    if (cell == text) return;
    cell = text;
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
  }

  void SetRows(int rows) {
    rows = std::max(rows, 0);
    const int now = rowCount();
    if (rows > now) {
      beginInsertRows({}, now, rows - 1);
      text_.resize(static_cast<std::size_t>(rows));
      endInsertRows();
    } else if (rows < now) {
      beginRemoveRows({}, rows, now - 1);
      text_.resize(static_cast<std::size_t>(rows));
      endRemoveRows();
    }
  }

  void SetCols(int cols) {
    cols = std::max(cols, 0);
    if (cols > cols_) {
      beginInsertColumns({}, cols_, cols - 1);
      cols_ = cols;
      endInsertColumns();
    } else if (cols < cols_) {
      beginRemoveColumns({}, cols, cols_ - 1);
      cols_ = cols;
      for (auto& line : text_)
        if (line.size() > static_cast<std::size_t>(cols)) line.resize(static_cast<std::size_t>(cols));
      endRemoveColumns();
    }
  }

 private:
  const QString* Find(int row, int col) const {
    if (row < 0 || col < 0 || row >= rowCount()) return nullptr;
    const auto& line = text_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < line.size() ? &line[static_cast<std::size_t>(col)] : nullptr;
  }

  std::vector<std::vector<QString>> text_;
  int cols_;
  const QVariant band_ = QBrush(ColorOf(kLightGrey));
};

Grid::Grid(QWidget* parent, int left, int top, int width, int height, const Style& style, int rows,
           int cols)
    : QTableView(parent), cells_(new GridCells(this, rows, cols)) {
  setModel(cells_);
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
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
    row_ = at.row();
    col_ = at.column();
    if (Click) Click();
  });
}

int Grid::Rows() const { return cells_->rowCount(); }
int Grid::Cols() const { return cells_->columnCount(); }
void Grid::SetRows(int rows) { cells_->SetRows(rows); }
void Grid::SetCols(int cols) { cells_->SetCols(cols); }

void Grid::SetColWidth(int col, int twips) {
  if (col >= 0 && col < Cols()) setColumnWidth(col, Px(twips));
}

QString Grid::Text() const { return CellText(row_, col_); }

QString Grid::CellText(int row, int col) const { return cells_->Text(row, col); }

void Grid::SetText(const QString& text) {
  if (row_ < 0 || col_ < 0) return;
  cells_->SetText(row_, col_, text);
}

void Grid::MarkRow(int row) {
  QItemSelectionModel* selection = selectionModel();
  if (row <= 0 || row >= Rows() || Cols() == 0) {
    selection->clearSelection();
    return;
  }
  // The user's own clicks and keys select nothing (the selection mode says
  // so); only the program marks a row.
  selection->select(QItemSelection(cells_->index(row, 0), cells_->index(row, Cols() - 1)),
                    QItemSelectionModel::ClearAndSelect);
  const int col = currentIndex().isValid() ? currentIndex().column() : 0;
  selection->setCurrentIndex(cells_->index(row, col), QItemSelectionModel::NoUpdate);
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
  QTableView::keyPressEvent(event);
}

}  // namespace tolvek
