#include "widgets/LinkLabel.h"

#include <QAccessible>
#include <QColor>
#include <QDesktopServices>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <utility>

#include "widgets/LinkLabelAccessible.h"
#include "widgets/invalid_cast.h"

QString LinkPrefix(tLinkType type) {
  switch (type) {
    case tLinkType::ltfile:
      return QStringLiteral("file://");
    case tLinkType::ltftp:
      return QStringLiteral("ftp://");
    case tLinkType::ltgopher:
      return QStringLiteral("gopher://");
    case tLinkType::lthttp:
      return QStringLiteral("http://");
    case tLinkType::lthttps:
      return QStringLiteral("https://");
    case tLinkType::ltmailto:
      return QStringLiteral("mailto:");
    case tLinkType::ltnews:
      return QStringLiteral("news:");
    case tLinkType::lttelnet:
      return QStringLiteral("telnet:");
    case tLinkType::ltwais:
      return QStringLiteral("wais:");
  }
  return QString();  // a byte outside the nine values: no prefix
}

namespace {

void OpenWithDesktop(const QUrl& url) { QDesktopServices::openUrl(url); }

TLinkLabel::UrlOpener& CurrentOpener() {
  static TLinkLabel::UrlOpener opener = OpenWithDesktop;
  return opener;
}

// The checked cast of the owner to a window, done before the label exists, so that a refused
// owner never holds a half-built label among its children.
QWidget* AsForm(QWidget* owner) {
  if (owner != nullptr && !owner->isWindow()) throw widgets::EInvalidCast();
  return owner;
}

}  // namespace

TLinkLabel::TLinkLabel(QWidget* owner) : QLabel(AsForm(owner)) {
  QAccessible::installFactory(CreateLinkLabelAccessible);  // once: Qt ignores a factory it already has
  SetLinkType(tLinkType::lthttp);

  // Only the style and the colour are set, so face and size still follow the owner's font.
  QFont style;
  style.setUnderline(true);
  style.setBold(false);
  style.setItalic(false);
  setFont(style);
  QPalette colour;
  colour.setColor(QPalette::WindowText, QColor(0, 0, 255));
  setPalette(colour);

  setCursor(Qt::PointingHandCursor);
  // A caption is shown as written, never read as markup.
  setTextFormat(Qt::PlainText);
  setText(QString());
}

void TLinkLabel::SetLinkType(tLinkType type) {
  if (type != linkType_) linkType_ = type;
}

void TLinkLabel::SetHyperLink(const QString& link) {
  hyperLink_ = link;
  if (text().isEmpty()) setText(link);
}

TLinkLabel::UrlOpener TLinkLabel::SetUrlOpener(UrlOpener opener) {
  if (!opener) opener = OpenWithDesktop;
  return std::exchange(CurrentOpener(), std::move(opener));
}

void TLinkLabel::OpenLink() const {
  // Tolerant parsing only percent-encodes what a URL cannot hold; the text stays one URL.
  CurrentOpener()(QUrl(LinkPrefix(linkType_) + hyperLink_, QUrl::TolerantMode));
}

// The link opens on the press itself and on every press. The second press of a double click
// reaches a widget as a double-click event, whose default handling calls this again, so that
// press opens the link too. Other buttons keep the label's usual handling.
void TLinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  event->accept();
  OpenLink();
}
