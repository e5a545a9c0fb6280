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

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Everything first in the line colour: at a fractional scale factor a device pixel between a
  // cell and its line may belong to neither, and must not show what lies beneath the grid.
  painter.fillRect(rect(), OrdinaryLineColour());
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, kWidth - 1, kHeight - 1);  // the flat border
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) PaintCell(painter, column, row);
  PaintLines(painter);
}

// Silver first, black over it: where a heading line crosses an ordinary one, the crossing is black.
void TStringGrid::PaintLines(QPainter& painter) const {
  const int left = kBorder;
  const int top = kBorder;
  const int right = kWidth - kBorder - 1;
  const int bottom = kHeight - kBorder - 1;
  const int ordinaryTop = LineY(0) + 1;
  const int ordinaryLeft = LineX(0) + 1;

  painter.setPen(OrdinaryLineColour());
  for (int column = 1; column < kColumns; ++column) painter.drawLine(LineX(column), ordinaryTop, LineX(column), bottom);
  for (int row = 1; row < kRows; ++row) painter.drawLine(ordinaryLeft, LineY(row), right, LineY(row));

  painter.setPen(Qt::black);
  for (int column = 0; column < kColumns; ++column) painter.drawLine(LineX(column), top, LineX(column), LineY(0));
  for (int row = 0; row < kRows; ++row) painter.drawLine(left, LineY(row), LineX(0), LineY(row));
  painter.drawLine(LineX(0), top, LineX(0), bottom);
  painter.drawLine(left, LineY(0), right, LineY(0));
}

void TStringGrid::PaintCell(QPainter& painter, int column, int row) const {
  const QRect cell = CellRect(column, row);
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
  painter.drawText(cell.adjusted(kTextIndent, kTextIndent, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   Cell(column, row));
  painter.restore();

  if (current && hasFocus()) {
    QPen dotted(palette().color(QPalette::WindowText), 0, Qt::CustomDashLine);
    dotted.setDashPattern({1, 1});
    painter.save();
    painter.setPen(dotted);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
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
