#include "app/StringGrid.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "app/GridAccessible.h"

namespace {

constexpr int kPitchX = TStringGrid::kColumnWidth + TStringGrid::kLine;  // 65
constexpr int kPitchY = TStringGrid::kRowHeight + TStringGrid::kLine;    // 25
constexpr int kTextIndent = 2;

const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);

// The line after column c (x) and after row r (y), in grid coordinates.
int LineX(int column) { return TStringGrid::kBorder + column * kPitchX + TStringGrid::kColumnWidth; }
int LineY(int row) { return TStringGrid::kBorder + row * kPitchY + TStringGrid::kRowHeight; }

}  // namespace

QString TooltipText(const QString& hint) {
  constexpr int kWidth = 420;
  if (QFontMetrics(QToolTip::font()).horizontalAdvance(hint) <= kWidth) return hint;
  // Rich text wraps; a table cell of fixed width keeps the lines long enough to read.
  return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(kWidth).arg(hint.toHtmlEscaped());
}

TStringGrid::TStringGrid(QWidget* parent) : QWidget(parent) {
  QAccessible::installFactory(CreateGridAccessible);  // once: Qt ignores a factory it already has
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(kWidth, kHeight);
}

void TStringGrid::SetCell(int column, int row, const QString& text) {
  cells_[Index(column, row)] = text;
  update(CellRect(column, row));
  // A screen reader may keep the names it has read; this one is out of date now.
  NotifyCell(column, row, QAccessible::NameChanged);
}

void TStringGrid::SetCellHint(int column, int row, const QString& hint) {
  QString& stored = hints_[Index(column, row)];
  if (stored == hint) return;
  stored = hint;
  NotifyCell(column, row, QAccessible::DescriptionChanged);
}

void TStringGrid::CopyTable() const {
  QString text;
  // A whole document, so that the receiver knows the encoding; lines and header cells of its own,
  // since an office program shows a bare table without either.
  QString html = QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body>"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"border-collapse: collapse\">");
  for (int row = 0; row < kRows; ++row) {
    html += QStringLiteral("<tr>");
    for (int column = 0; column < kColumns; ++column) {
      if (column > 0) text += QLatin1Char('\t');
      text += Cell(column, row);
      const QLatin1String tag(row == 0 || column == 0 ? "th" : "td");
      html += QStringLiteral("<%1>%2</%1>").arg(tag, Cell(column, row).toHtmlEscaped());
    }
    text += QLatin1Char('\n');
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table>");
  if (!appendix_.isEmpty()) {
    text += QLatin1Char('\n');
    for (const QString& line : appendix_) {
      text += line + QLatin1Char('\n');
      html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    }
  }
  html += QStringLiteral("</body></html>");
  auto* data = new QMimeData;
  data->setText(text);
  data->setHtml(html);
  QGuiApplication::clipboard()->setMimeData(data);
}

QMenu* TStringGrid::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  QAction* copy = menu->addAction(QStringLiteral("Копировать таблицу"));
  copy->setShortcut(QKeySequence::Copy);  // shown beside the command; the grid itself handles the key
  connect(copy, &QAction::triggered, this, &TStringGrid::CopyTable);
  return menu;
}

void TStringGrid::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// A tooltip only over a cell that has a hint.
bool TStringGrid::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const std::optional<QPoint> cell = CellAt(help->pos());
  const QString hint = cell ? CellHint(cell->x(), cell->y()) : QString();
  if (hint.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), TooltipText(hint), this, CellRect(cell->x(), cell->y()));
  return true;
}

QRect TStringGrid::CellRect(int column, int row) {
  return {kBorder + column * kPitchX, kBorder + row * kPitchY, kColumnWidth, kRowHeight};
}

std::optional<QPoint> TStringGrid::CellAt(QPoint position) {
  const int x = position.x() - kBorder;
  const int y = position.y() - kBorder;
  if (x < 0 || y < 0) return std::nullopt;
  const int column = x / kPitchX;
  const int row = y / kPitchY;
  if (column >= kColumns || row >= kRows) return std::nullopt;
  return QPoint(column, row);
}

// Only while a screen reader listens: otherwise asking for the cell would build its accessible
// interface for nothing.
void TStringGrid::NotifyCell(int column, int row, QAccessible::Event type) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(this, type);
  event.setChild(CellIndex(column, row));
  QAccessible::updateAccessibility(&event);
}

// Silver, or grey where the window colour is silver itself.
QColor TStringGrid::OrdinaryLineColour() const { return palette().color(QPalette::Base) == kSilver ? kGrey : kSilver; }

// The grid in device pixels. A scale factor s makes every line max(1, ⌊s⌋) device pixels wide,
// and the cells take what is left over, so that lines stay even at fractional scales (at 1.5
// every line is one device pixel, the cells 96 or 97). Each line starts where its logical pixel
// starts, rounded; the line after the last column or row lies right against the border, so that
// no spare device pixel widens either of them.
struct TStringGrid::DeviceGrid {
  int line = 1;
  std::array<int, kColumns + 2> x{};  // left border, the line after each column, right border
  std::array<int, kRows + 2> y{};     // likewise, top to bottom

  explicit DeviceGrid(qreal scale) {
    line = std::max(1, static_cast<int>(std::floor(scale)));
    auto device = [scale](int logical) { return static_cast<int>(std::lround(logical * scale)); };
    for (int column = 0; column + 1 < kColumns; ++column)
      x[static_cast<std::size_t>(column + 1)] = device(LineX(column));
    for (int row = 0; row + 1 < kRows; ++row) y[static_cast<std::size_t>(row + 1)] = device(LineY(row));
    x[kColumns + 1] = device(kWidth) - line;
    x[kColumns] = x[kColumns + 1] - line;
    y[kRows + 1] = device(kHeight) - line;
    y[kRows] = y[kRows + 1] - line;
  }

  // The cell between its lines.
  QRect Cell(int column, int row) const {
    const auto c = static_cast<std::size_t>(column);
    const auto r = static_cast<std::size_t>(row);
    return QRect(QPoint(x[c] + line, y[r] + line), QPoint(x[c + 1] - 1, y[r + 1] - 1));
  }
  QRect VerticalLine(std::size_t i, int top, int bottom) const { return {x[i], top, line, bottom - top}; }
  QRect HorizontalLine(std::size_t i, int left, int right) const { return {left, y[i], right - left, line}; }
};

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const qreal scale = painter.deviceTransform().m11();
  const DeviceGrid grid(scale);
  // Everything first in the line colour: no device pixel may show what lies beneath the grid.
  painter.fillRect(rect(), OrdinaryLineColour());
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) PaintCell(painter, grid, scale, column, row);
  // The lines in whole device pixels.
  painter.save();
  painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale));
  PaintLines(painter, grid);
  painter.restore();
}

// Silver first, black over it: where a heading line crosses an ordinary one, the crossing is black.
void TStringGrid::PaintLines(QPainter& painter, const DeviceGrid& grid) const {
  const int right = grid.x[kColumns + 1] + grid.line;
  const int bottom = grid.y[kRows + 1] + grid.line;
  const int ordinaryTop = grid.y[1] + grid.line;
  const int ordinaryLeft = grid.x[1] + grid.line;
  const QColor ordinary = OrdinaryLineColour();
  for (std::size_t i = 2; i <= kColumns; ++i) painter.fillRect(grid.VerticalLine(i, ordinaryTop, bottom), ordinary);
  for (std::size_t i = 2; i <= kRows; ++i) painter.fillRect(grid.HorizontalLine(i, ordinaryLeft, right), ordinary);

  const QColor black(Qt::black);
  // The border, the lines between and around the headings of row 0 and of column 0.
  painter.fillRect(grid.VerticalLine(0, 0, bottom), black);
  painter.fillRect(grid.VerticalLine(kColumns + 1, 0, bottom), black);
  painter.fillRect(grid.HorizontalLine(0, 0, right), black);
  painter.fillRect(grid.HorizontalLine(kRows + 1, 0, right), black);
  painter.fillRect(grid.VerticalLine(1, 0, bottom), black);
  painter.fillRect(grid.HorizontalLine(1, 0, right), black);
  for (std::size_t i = 2; i <= kColumns; ++i) painter.fillRect(grid.VerticalLine(i, 0, ordinaryTop), black);
  for (std::size_t i = 2; i <= kRows; ++i) painter.fillRect(grid.HorizontalLine(i, 0, ordinaryLeft), black);
}

void TStringGrid::PaintCell(QPainter& painter, const DeviceGrid& grid, qreal scale, int column, int row) const {
  const QRectF cell(QRectF(grid.Cell(column, row)).topLeft() / scale, QRectF(grid.Cell(column, row)).size() / scale);
  const bool heading = column == 0 || row == 0;
  const bool current = QPoint(column, row) == current_;
  const bool highlighted = current && !hasFocus();

  QPalette::ColorRole background = heading ? QPalette::Button : QPalette::Base;
  QPalette::ColorRole foreground = QPalette::WindowText;
  if (highlighted) {
    background = QPalette::Highlight;
    foreground = QPalette::HighlightedText;
  }
  painter.fillRect(cell, palette().color(background));

  painter.save();
  painter.setClipRect(cell);
  painter.setPen(palette().color(foreground));
  // The text 2 px right of and below the cell's logical corner, as at scale 1.
  const QRect logical = CellRect(column, row);
  painter.drawText(logical.adjusted(kTextIndent, kTextIndent, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   Cell(column, row));
  painter.restore();

  if (current && hasFocus()) {
    QPen dotted(palette().color(QPalette::WindowText), 0, Qt::CustomDashLine);
    dotted.setDashPattern({1, 1});
    painter.save();
    painter.setPen(dotted);
    painter.drawRect(logical.adjusted(0, 0, -1, -1));
    painter.restore();
  }
}

void TStringGrid::MoveCurrentTo(QPoint cell) {
  // Only ordinary cells can be current.
  cell.setX(std::clamp(cell.x(), 1, kColumns - 1));
  cell.setY(std::clamp(cell.y(), 1, kRows - 1));
  if (cell == current_) return;
  update(CellRect(current_.x(), current_.y()));
  current_ = cell;
  update(CellRect(current_.x(), current_.y()));
  // The reader follows the current cell as it follows the focus, and reads it out.
  if (hasFocus()) NotifyCell(current_.x(), current_.y(), QAccessible::Focus);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyTable();
    return;
  }
  QPoint step;
  switch (event->key()) {
    case Qt::Key_Left:
      step = {-1, 0};
      break;
    case Qt::Key_Right:
      step = {1, 0};
      break;
    case Qt::Key_Up:
      step = {0, -1};
      break;
    case Qt::Key_Down:
      step = {0, 1};
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  MoveCurrentTo(current_ + step);
}

// A pointer over a cell or the lines after it selects that cell; heading cells and the border
// select nothing.
void TStringGrid::MoveCurrentToPointer(QPoint position) {
  const std::optional<QPoint> cell = CellAt(position);
  if (!cell || cell->x() < 1 || cell->y() < 1) return;
  MoveCurrentTo(*cell);
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MoveCurrentToPointer(event->position().toPoint());
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons().testFlag(Qt::LeftButton)) MoveCurrentToPointer(event->position().toPoint());
}

// The current cell changes its look with the focus.
void TStringGrid::focusInEvent(QFocusEvent* event) {
  update(CellRect(current_.x(), current_.y()));
  QWidget::focusInEvent(event);
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  update(CellRect(current_.x(), current_.y()));
  QWidget::focusOutEvent(event);
}
