/*
 * Draws the picture unscaled at the top-left corner and turns a left press followed by a left
 * release inside the widget into Clicked. HasClickHandler tells the accessible interface whether
 * Clicked has any receiver.
 */
#include "app/Image.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include "app/ImageAccessible.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {
  QAccessible::installFactory(CreateImageAccessible);  // once: Qt ignores a factory it already has
}

bool TImage::HasClickHandler() const { return isSignalConnected(QMetaMethod::fromSignal(&TImage::Clicked)); }

void TImage::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Any release disarms the press, so a later release without a new press emits nothing.
  pressed_ = false;
  if (click) emit Clicked();
}
