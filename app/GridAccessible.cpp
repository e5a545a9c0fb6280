#include "app/GridAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <array>

#include "app/StringGrid.h"

namespace {

constexpr int kCellCount = TStringGrid::kColumns * TStringGrid::kRows;  // 8 × 13 = 104

// One cell. It holds the grid weakly: the table's interface deletes its cells when the grid goes,
// but a client may still ask a cell it holds in between, which then reports itself invalid.
class TGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  TGridCellAccessible(TStringGrid* grid, int column, int row) : grid_(grid), column_(column), row_(row) {}

  bool isValid() const override { return !grid_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (!grid_) return {};
    if (kind == QAccessible::Name) return grid_->Cell(column_, row_);
    if (kind == QAccessible::Description) return grid_->CellHint(column_, row_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}  // the user cannot edit a cell

  // On the screen, as every interface's rectangle is.
  QRect rect() const override {
    if (!grid_) return {};
    const QRect cell = TStringGrid::CellRect(column_, row_);
    return {grid_->mapToGlobal(cell.topLeft()), cell.size()};
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!grid_) return state;
    const bool ordinary = column_ > 0 && row_ > 0;
    const bool current = IsCurrent();
    state.invisible = !grid_->isVisible();
    state.readOnly = true;
    state.selectable = ordinary;
    state.focusable = ordinary;
    state.selected = current;
    state.focused = current && grid_->hasFocus();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  // QAccessibleTableCellInterface. Headings are cells of the table like any other, so no cell has
  // separate header cells.
  bool isSelected() const override { return IsCurrent(); }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  bool IsCurrent() const { return grid_ && grid_->CurrentCell() == QPoint(column_, row_); }

  QPointer<TStringGrid> grid_;
  int column_;
  int row_;
};

class TGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TGridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

  // The cells go with the table; Qt's cache owns them, so they are deleted through it.
  ~TGridAccessible() override {
    for (QAccessibleInterface* cell : cells_)
      if (cell != nullptr) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
  }

  int childCount() const override { return kCellCount; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= kCellCount) return nullptr;
    return Cell(index % TStringGrid::kColumns, index / TStringGrid::kColumns);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const QAccessibleTableCellInterface* cell =
        child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (cell == nullptr || cell->table() != this) return -1;
    return TStringGrid::CellIndex(cell->columnIndex(), cell->rowIndex());
  }
  // A point on the screen; the lines right of and below a cell count as that cell's.
  QAccessibleInterface* childAt(int x, int y) const override {
    const std::optional<QPoint> cell = TStringGrid::CellAt(Grid()->mapFromGlobal(QPoint(x, y)));
    return cell ? Cell(cell->x(), cell->y()) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return Grid()->hasFocus() ? Cell(Grid()->CurrentCell().x(), Grid()->CurrentCell().y()) : nullptr;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTableInterface. The window's caption label stands apart from the grid and is read
  // on its own.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= TStringGrid::kRows || column < 0 || column >= TStringGrid::kColumns) return nullptr;
    return Cell(column, row);
  }
  int rowCount() const override { return TStringGrid::kRows; }
  int columnCount() const override { return TStringGrid::kColumns; }
  // What heads a column ("x1", "свободные") or a row ("A1"), for readers that announce it.
  QString columnDescription(int column) const override { return Heading(column, 0); }
  QString rowDescription(int row) const override { return Heading(0, row); }

  // The current cell is the selection; rows and columns cannot be selected.
  int selectedCellCount() const override { return 1; }
  QList<QAccessibleInterface*> selectedCells() const override {
    return {Cell(Grid()->CurrentCell().x(), Grid()->CurrentCell().y())};
  }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}  // the shape never changes

 private:
  TStringGrid* Grid() const { return static_cast<TStringGrid*>(widget()); }

  QString Heading(int column, int row) const {
    const bool inside = column >= 0 && column < TStringGrid::kColumns && row >= 0 && row < TStringGrid::kRows;
    return inside ? Grid()->Cell(column, row) : QString();
  }

  QAccessibleInterface* Cell(int column, int row) const {
    QAccessibleInterface*& cell = cells_[static_cast<std::size_t>(TStringGrid::CellIndex(column, row))];
    if (cell == nullptr) {
      cell = new TGridCellAccessible(Grid(), column, row);
      QAccessible::registerAccessibleInterface(cell);
    }
    return cell;
  }

  // Made on first use; const functions hand them out.
  mutable std::array<QAccessibleInterface*, kCellCount> cells_{};
};

}  // namespace

QAccessibleInterface* CreateGridAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(TStringGrid::staticMetaObject.className())) return nullptr;
  auto* grid = qobject_cast<TStringGrid*>(object);
  return grid != nullptr ? new TGridAccessible(grid) : nullptr;
}
