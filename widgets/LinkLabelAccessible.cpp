/*
 * Gives screen readers a link for each TLinkLabel: CreateLinkLabelAccessible, installed as a
 * factory by the label's constructor, wraps the label in an accessible object named by its caption
 * whose press action opens the link.
 */
#include "widgets/LinkLabelAccessible.h"

#include <QAccessibleWidget>

#include "widgets/LinkLabel.h"

namespace {

class TLinkLabelAccessible : public QAccessibleWidget {
 public:
  explicit TLinkLabelAccessible(TLinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    // An explicit accessible name wins; without one, the visible caption is read out.
    if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) return Label()->text();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      // Queued, so OpenLink runs from the event loop after doAction has returned.
      QMetaObject::invokeMethod(Label(), &TLinkLabel::OpenLink, Qt::QueuedConnection);
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  TLinkLabel* Label() const { return static_cast<TLinkLabel*>(widget()); }
};

}  // namespace

QAccessibleInterface* CreateLinkLabelAccessible(const QString& className, QObject* object) {
  // Any other class gets nullptr, leaving it to Qt's other factories.
  if (className != QLatin1String(TLinkLabel::staticMetaObject.className())) return nullptr;
  auto* label = qobject_cast<TLinkLabel*>(object);
  return label != nullptr ? new TLinkLabelAccessible(label) : nullptr;
}
