// TStringGrid: the calculation table's grid, 8 columns by 13 rows of texts, painted by hand so
// that its lines and colours are exact.
//
// Geometry (device-independent pixels): a 1-px border, then every column 64 px wide and every
// row 24 px high, each followed by a 1-px line, so the inside is 8 × 65 by 13 × 25 = 520 × 325
// and the whole grid 522 × 327. Row 0 and column 0 are heading cells. Lines around and between
// heading cells are black, lines between ordinary cells silver (grey where the window colour is
// silver itself). Text starts 2 px right of and 2 px below a cell's corner and is cut off at its
// edges.
//
// The user cannot edit anything. One current cell, an ordinary one, starts at (1, 1) and moves
// with the mouse and the arrow keys; it is drawn in the highlight colours while the grid does not
// have the focus and with a dotted focus rectangle while it has.
//
// A screen reader sees the grid as a table of 13 rows × 8 columns whose 104 children are its
// cells, row by row, heading cells included (GridAccessible.h). The grid tells it when a cell's
// text changes and, while it has the focus, which cell has become current.
//
// A cell may carry a hint, which the pointer resting on it shows as a tooltip and which is the
// cell's accessible description; a cell without one shows no tooltip. Ctrl+C while the grid has
// the focus, or the one command of its context menu, puts the whole table on the clipboard as
// tab-separated text and as an HTML document (UTF-8, a bordered table with the headings as header
// cells), each followed by the lines the window gives it (the answer); nothing in the grid changes.
#pragma once

#include <QAccessible>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

// A hint as a tooltip's text: a long one wraps at about 420 px, a short one stays on one line.
QString TooltipText(const QString& hint);

class TStringGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 8;
  static constexpr int kRows = 13;
  static constexpr int kColumnWidth = 64;
  static constexpr int kRowHeight = 24;
  static constexpr int kLine = 1;
  static constexpr int kBorder = 1;
  // 2 × 1 + 8 × (64 + 1) = 522 and 2 × 1 + 13 × (24 + 1) = 327.
  static constexpr int kWidth = 2 * kBorder + kColumns * (kColumnWidth + kLine);
  static constexpr int kHeight = 2 * kBorder + kRows * (kRowHeight + kLine);

  explicit TStringGrid(QWidget* parent);

  const QString& Cell(int column, int row) const { return cells_[Index(column, row)]; }
  void SetCell(int column, int row, const QString& text);

  const QString& CellHint(int column, int row) const { return hints_[Index(column, row)]; }
  void SetCellHint(int column, int row, const QString& hint);

  // The whole table to the clipboard: rows ended by "\n", cells parted by "\t", then an empty line
  // and the appendix, one line each; and the same as HTML.
  void CopyTable() const;
  // What a copy adds below the table; empty for nothing.
  void SetCopyAppendix(const QStringList& lines) { appendix_ = lines; }
  const QStringList& CopyAppendix() const { return appendix_; }

  // The context menu: one command, "Копировать таблицу", which copies the table.
  class QMenu* CreateContextMenu(QWidget* parent);

  // The current cell as (column, row).
  QPoint CurrentCell() const { return current_; }

  // Where a cell lies in the grid's own coordinates, without its lines.
  static QRect CellRect(int column, int row);

  // The cell (column, row) under a point in grid coordinates; the lines right of and below a
  // cell count as that cell's. None on the outer border.
  static std::optional<QPoint> CellAt(QPoint position);

  // A cell's place among the cells counted row by row: (column, row) is row · 8 + column. It is
  // also the cell's index among the grid's accessible children.
  static int CellIndex(int column, int row) { return row * kColumns + column; }

  QSize sizeHint() const override { return {kWidth, kHeight}; }

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  static std::size_t Index(int column, int row) { return static_cast<std::size_t>(CellIndex(column, row)); }
  void MoveCurrentTo(QPoint cell);
  void MoveCurrentToPointer(QPoint position);
  void NotifyCell(int column, int row, QAccessible::Event type);
  QColor OrdinaryLineColour() const;
  struct DeviceGrid;
  void PaintLines(class QPainter& painter, const DeviceGrid& grid) const;
  void PaintCell(class QPainter& painter, const DeviceGrid& grid, qreal scale, int column, int row) const;

  std::array<QString, kColumns * kRows> cells_;
  std::array<QString, kColumns * kRows> hints_;
  QStringList appendix_;
  QPoint current_{1, 1};
};
