#include "platform/grid.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <map>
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

  // The last row that holds any text; 0 when none does.
  int LastFilledRow() const {
    for (int r = rowCount() - 1; r > 0; --r)
      for (const QString& text : text_[static_cast<std::size_t>(r)])
        if (!text.isEmpty()) return r;
    return 0;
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
    if (batches_ > 0) {
      first_changed_ = std::min(first_changed_, row);
      last_changed_ = std::max(last_changed_, row);
      return;
    }
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
  }

  // Changes made between BeginBatch and the EndBatch that matches it are
  // told once, as one range of whole rows.
  void BeginBatch() { ++batches_; }
  void EndBatch() {
    if (--batches_ > 0 || last_changed_ < 0) return;
    const int first = first_changed_, last = std::min(last_changed_, rowCount() - 1);
    first_changed_ = INT_MAX;
    last_changed_ = -1;
    if (first > last || cols_ == 0) return;
    emit dataChanged(index(first, 0), index(last, cols_ - 1), {Qt::DisplayRole, Qt::EditRole});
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
  int batches_ = 0;
  int first_changed_ = INT_MAX;  // the rows changed in the open batch
  int last_changed_ = -1;
  const QVariant band_ = QBrush(ColorOf(kLightGrey));
};

// What a screen reader finds of a grid: a table of the rows and columns a
// reader is told of (see grid.h), each cell an object of its own, each column
// named. Cells are made when first asked for and kept while the grid lives;
// a cell reads its text and state from the grid every time, and stops being
// valid while it lies outside the reader's rows and columns.
class GridAccessible;

// What a column header and a cell have in common for a screen reader: a
// leaf of the grid with no object of its own.
class GridPartAccessible : public QAccessibleInterface {
 public:
  explicit GridPartAccessible(Grid* grid) : grid_(grid) {}
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

 protected:
  QPointer<Grid> grid_;
};

class GridHeaderAccessible : public GridPartAccessible {
 public:
  GridHeaderAccessible(Grid* grid, int col) : GridPartAccessible(grid), col_(col) {}
  bool isValid() const override { return grid_ && col_ < grid_->FirstReaderCol() + grid_->ReaderCols(); }
  QString text(QAccessible::Text t) const override {
    return grid_ && t == QAccessible::Name ? grid_->ColumnName(col_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
  QAccessible::State state() const override { return {}; }

 private:
  int col_;
};

class GridCellAccessible : public GridPartAccessible, public QAccessibleTableCellInterface {
 public:
  GridCellAccessible(Grid* grid, int row, int col) : GridPartAccessible(grid), row_(row), col_(col) {}

  bool isValid() const override {
    return grid_ && row_ >= 1 && row_ <= grid_->ReaderRows() && col_ >= grid_->FirstReaderCol() &&
           col_ < grid_->FirstReaderCol() + grid_->ReaderCols();
  }
  QString text(QAccessible::Text t) const override {
    return grid_ && t == QAccessible::Name ? grid_->CellText(row_, col_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!grid_) return {};
    const QRect r = grid_->visualRect(Index());
    return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State st;
    if (!grid_) return st;
    st.selectable = true;
    st.focusable = true;
    if (!grid_->viewport()->rect().intersects(grid_->visualRect(Index()))) st.invisible = true;
    if (grid_->selectionModel()->isSelected(Index())) st.selected = true;
    if (grid_->currentIndex() == Index()) st.focused = true;
    return st;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override { return grid_ && grid_->selectionModel()->isSelected(Index()); }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return grid_ ? col_ - grid_->FirstReaderCol() : 0; }
  int rowIndex() const override { return row_ - 1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }

  int row() const { return row_; }
  int col() const { return col_; }

 private:
  QModelIndex Index() const { return grid_->model()->index(row_, col_); }

  int row_;
  int col_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(Grid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~GridAccessible() override {
    for (const auto& [at, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    for (const auto& [col, id] : headers_) QAccessible::deleteAccessibleInterface(id);
  }

  Grid* grid() const { return static_cast<Grid*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  int childCount() const override { return rowCount() * columnCount(); }
  QAccessibleInterface* child(int index) const override {
    const int cols = columnCount();
    if (index < 0 || cols == 0 || index >= childCount()) return nullptr;
    return cellAt(index / cols, index % cols);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    if (!cell || !cell->isValid()) return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = grid()->indexAt(at);
    if (!index.isValid()) return nullptr;
    return Cell(index.row(), index.column());
  }
  QAccessibleInterface* focusChild() const override {
    if (!grid()->hasFocus()) return nullptr;
    const QModelIndex at = grid()->currentIndex();
    return at.isValid() ? Cell(at.row(), at.column()) : nullptr;
  }

  // The table.
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return Cell(row + 1, column + grid()->FirstReaderCol());
  }
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QString columnDescription(int column) const override {
    return grid()->ColumnName(column + grid()->FirstReaderCol());
  }
  QString rowDescription(int) const override { return {}; }
  int columnCount() const override { return grid()->ReaderCols(); }
  int rowCount() const override { return grid()->ReaderRows(); }
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& at : grid()->selectionModel()->selectedIndexes())
      if (QAccessibleInterface* cell = Cell(at.row(), at.column())) cells.append(cell);
    return cells;
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    for (int r = 1; r <= rowCount(); ++r)
      if (isRowSelected(r - 1)) rows.append(r - 1);
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override {
    const int first = grid()->FirstReaderCol();
    const int cols = columnCount();
    if (row < 0 || row >= rowCount() || cols == 0) return false;
    for (int c = first; c < first + cols; ++c)
      if (!grid()->selectionModel()->isSelected(grid()->model()->index(row + 1, c))) return false;
    return true;
  }
  // The program alone marks rows.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // Cells read the grid afresh every time: nothing to follow.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  QAccessibleInterface* Header(int col) const {
    auto it = headers_.find(col);
    if (it == headers_.end())
      it = headers_.emplace(col, QAccessible::registerAccessibleInterface(new GridHeaderAccessible(grid(), col))).first;
    return QAccessible::accessibleInterface(it->second);
  }

 private:
  // The cell at row and column of the grid, while the reader is told of it.
  QAccessibleInterface* Cell(int row, int col) const {
    const int first = grid()->FirstReaderCol();
    if (row < 1 || row > rowCount() || col < first || col >= first + columnCount()) return nullptr;
    auto it = cells_.find({row, col});
    if (it == cells_.end())
      it = cells_.emplace(std::make_pair(row, col),
                          QAccessible::registerAccessibleInterface(new GridCellAccessible(grid(), row, col)))
               .first;
    return QAccessible::accessibleInterface(it->second);
  }

  mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
  mutable std::map<int, QAccessible::Id> headers_;
};

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
  if (!grid_ || grid_->ColumnName(col_).isEmpty()) return {};
  auto* table = static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid_.data()));
  return {table->Header(col_)};
}

QAccessibleInterface* GridAccessibleFactory(const QString&, QObject* object) {
  if (auto* grid = dynamic_cast<Grid*>(object)) return new GridAccessible(grid);
  return nullptr;
}

Grid::Grid(QWidget* parent, int left, int top, int width, int height, const Style& style, int rows,
           int cols)
    : QTableView(parent), cells_(new GridCells(this, rows, cols)) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(&GridAccessibleFactory);
    return true;
  }();
  (void)factory_installed;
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
    if (on_click) on_click();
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

Grid::BatchChange::BatchChange(Grid& grid) : grid_(grid) { grid_.cells_->BeginBatch(); }
Grid::BatchChange::~BatchChange() { grid_.cells_->EndBatch(); }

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
  const int col = currentIndex().isValid() ? currentIndex().column() : first_col_;
  selection->setCurrentIndex(cells_->index(row, col), QItemSelectionModel::NoUpdate);
}

void Grid::SetColumnNames(int first, const QStringList& names) {
  first_col_ = std::max(first, 0);
  names_ = names;
}

void Grid::SetEntryRows(int rows) { entry_rows_ = std::max(rows, 0); }

int Grid::ReaderRows() const {
  return std::min(cells_->LastFilledRow() + entry_rows_, std::max(Rows() - 1, 0));
}

int Grid::ReaderCols() const {
  const int cols = std::max(Cols() - first_col_, 0);
  return names_.isEmpty() ? cols : std::min(cols, static_cast<int>(names_.size()));
}

QString Grid::ColumnName(int col) const {
  const int at = col - first_col_;
  return at >= 0 && at < names_.size() ? names_[at] : QString();
}

int Grid::ReaderIndex(const QModelIndex& at) const {
  if (!at.isValid() || at.row() < 1 || at.row() > ReaderRows()) return -1;
  const int col = at.column() - first_col_;
  if (col < 0 || col >= ReaderCols()) return -1;
  return (at.row() - 1) * ReaderCols() + col;
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // The keys stay within the reader's rows and columns.
  const int rows = ReaderRows();
  const int cols = ReaderCols();
  if (rows == 0 || cols == 0) return {};
  const QModelIndex to = QTableView::moveCursor(action, modifiers);
  const int row = std::clamp(to.isValid() ? to.row() : 1, 1, rows);
  const int col = std::clamp(to.isValid() ? to.column() : first_col_, first_col_, first_col_ + cols - 1);
  return cells_->index(row, col);
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The table view would tell assistive technology of the cell by its own
  // numbering of cells; the cells are numbered as the reader knows them.
  QAbstractItemView::currentChanged(current, previous);
  const int index = ReaderIndex(current);
  if (QAccessible::isActive() && hasFocus() && index >= 0) {
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
  }
  viewport()->update();
}

void Grid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QAbstractItemView::selectionChanged(selected, deselected);
  if (!QAccessible::isActive()) return;
  auto tell = [this](const QItemSelection& cells, QAccessible::Event type) {
    const int index = ReaderIndex(cells.indexes().value(0));
    if (index < 0) return;
    QAccessibleEvent event(this, type);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
  };
  tell(selected, QAccessible::SelectionAdd);
  tell(deselected, QAccessible::SelectionRemove);
}

void Grid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  // The cell the keys stand on, plainly framed while the grid has the focus.
  const QModelIndex at = currentIndex();
  if (!hasFocus() || !at.isValid()) return;
  const QRect cell = visualRect(at);
  if (cell.width() < 4 || cell.height() < 4) return;
  const bool selected = selectionModel()->isSelected(at);
  const QColor face = palette().color(selected ? QPalette::Highlight : QPalette::Base);
  QPainter p(viewport());
  p.setPen(QPen(MarkColorOn(face), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(cell.adjusted(1, 1, -1, -1));
}

void Grid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();
  // Assistive technology hears of the grid's focus after this event, and of
  // the cell before it: tell of the cell again once the grid's is told, so
  // that a reader reads the row it stands on, not only the table's size.
  QTimer::singleShot(0, this, [this] {
    const int index = ReaderIndex(currentIndex());
    if (!QAccessible::isActive() || !hasFocus() || index < 0) return;
    QAccessibleEvent cell(this, QAccessible::Focus);
    cell.setChild(index);
    QAccessible::updateAccessibility(&cell);
  });
}

void Grid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

void Grid::keyPressEvent(QKeyEvent* event) {
  // Enter or Space on a cell does what a click on it does, so that the grid
  // serves whoever works it from the keyboard. A grid nobody clicks lets the
  // keys go on to the window.
  const int key = event->key();
  const bool picks = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (picks && plain && on_click && currentIndex().isValid()) {
    event->accept();
    row_ = currentIndex().row();
    col_ = currentIndex().column();
    on_click();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace tolvek
