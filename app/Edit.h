// TEdit: an entry field as a classic desktop draws one, with a sunken two-pixel edge (dark above
// and to the left, light below and to the right) around a white inside, in contrast to the
// table's flat line. It takes text of any length, and its context menu offers the six editing
// commands in Russian, showing only the keys that reach the field past its key filter.
#pragma once

#include <QLineEdit>

class QMenu;

class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  TEdit(const QString& text, QWidget* parent);

  // The edge's width on each side, in pixels at 96 dpi.
  static constexpr int kEdgeWidth = 2;

  // The context menu, built for the field's present state: "Отменить", "Вырезать", "Копировать",
  // "Вставить", "Удалить", "Выделить все", each enabled when it can act. The caller owns it.
  QMenu* CreateContextMenu();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};
