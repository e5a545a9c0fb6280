/*
 * Gives a TImage an accessible Graphic interface that offers press only while Clicked has a
 * receiver. Clicked is emitted through the event queue, so the reader's request returns before any
 * handler runs.
 */
#include "app/ImageAccessible.h"

#include <QAccessibleWidget>

#include "app/Image.h"

namespace {

class TImageAccessible : public QAccessibleWidget {
 public:
  explicit TImageAccessible(TImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Image()->HasClickHandler()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& action) override {
    // The handler is checked again, so a press that arrives after the last receiver is gone falls
    // through to the base class.
    if (action == pressAction() && Image()->HasClickHandler()) {
      QMetaObject::invokeMethod(Image(), &TImage::Clicked, Qt::QueuedConnection);
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  TImage* Image() const { return static_cast<TImage*>(widget()); }
};

}  // namespace

QAccessibleInterface* CreateImageAccessible(const QString& className, QObject* object) {
  // Only an exact TImage class name matches, so a subclass of TImage gets no interface from here.
  if (className != QLatin1String(TImage::staticMetaObject.className())) return nullptr;
  auto* image = qobject_cast<TImage*>(object);
  return image != nullptr ? new TImageAccessible(image) : nullptr;
}
