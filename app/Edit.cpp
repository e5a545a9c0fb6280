#include "app/Edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <limits>

namespace {

// One ring of the edge, one pixel wide: `topLeft` along the top and left sides, `bottomRight`
// along the bottom and right sides, which own the two far corners. Filled rectangles rather than
// lines, so that at a fractional scale the rings still tile the edge without a gap or overlap.
void DrawRing(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), topLeft);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height() - 1), bottomRight);
}

// A sunken edge after the classic desktop's pattern: the outer ring in the shadow and highlight
// colours, the inner one in the dark shadow and the light face colour.
void DrawSunkenEdge(QPainter& painter, const QRect& rect, const QPalette& palette) {
  DrawRing(painter, rect, palette.color(QPalette::Dark), palette.color(QPalette::Light));
  DrawRing(painter, rect.adjusted(1, 1, -1, -1), palette.color(QPalette::Shadow), palette.color(QPalette::Midlight));
}

QAction* AddCommand(QMenu* menu, const QString& text, const QKeySequence& keys, bool enabled) {
  QAction* action = menu->addAction(text);
  // Shown only for keys that pass the key filter. The shortcut acts only inside the open menu:
  // elsewhere the field handles these keys itself.
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setEnabled(enabled);
  return action;
}

}  // namespace

TEdit::TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  // The fields have no length limit; Qt's default stops at 32,767 characters.
  setMaxLength(std::numeric_limits<int>::max());
  // The edge is drawn here, over a frameless field; the text keeps clear of it.
  setFrame(false);
  setTextMargins(kEdgeWidth - 1, 0, kEdgeWidth - 1, 0);
}

void TEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  DrawSunkenEdge(painter, rect(), palette());
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// The commands' conditions are those of Qt's own field menu. Undo (Ctrl+Z) and select all
// (Ctrl+A) have no key that passes the filter, so they show none.
QMenu* TEdit::CreateContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("EditContextMenu"));
  const bool editable = !isReadOnly();
  const bool selected = hasSelectedText();
  const bool allSelected = selectedText().size() == text().size();

  connect(AddCommand(menu, QStringLiteral("&Отменить"), {}, editable && isUndoAvailable()), &QAction::triggered, this,
          &QLineEdit::undo);
  menu->addSeparator();
  connect(AddCommand(menu, QStringLiteral("Вы&резать"), QKeySequence(Qt::SHIFT | Qt::Key_Delete), editable && selected),
          &QAction::triggered, this, &QLineEdit::cut);
  connect(AddCommand(menu, QStringLiteral("&Копировать"), QKeySequence(Qt::CTRL | Qt::Key_Insert), selected),
          &QAction::triggered, this, &QLineEdit::copy);
  connect(AddCommand(menu, QStringLiteral("Вст&авить"), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
                     editable && !QGuiApplication::clipboard()->text().isEmpty()),
          &QAction::triggered, this, &QLineEdit::paste);
  connect(AddCommand(menu, QStringLiteral("&Удалить"), QKeySequence(Qt::Key_Delete), editable && selected),
          &QAction::triggered, this, &QLineEdit::del);
  menu->addSeparator();
  connect(AddCommand(menu, QStringLiteral("Выделить в&се"), {}, !text().isEmpty() && !allSelected), &QAction::triggered,
          this, &QLineEdit::selectAll);
  return menu;
}
