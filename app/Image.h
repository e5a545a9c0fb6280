// TImage: a picture box. It draws its picture unscaled from its top-left corner, cut off at its
// own edges, and reports a click (left button pressed and released over it). A screen reader
// sees it as a graphic that it can press while the click is handled (ImageAccessible.h).
#pragma once

#include <QPixmap>
#include <QWidget>

class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent);

  void SetPicture(const QPixmap& picture);

  // Whether anything is connected to Clicked.
  bool HasClickHandler() const;

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap picture_;
  bool pressed_ = false;
};
