#include "widgets/LinkLabel.h"

TLinkLabel::TLinkLabel(QWidget* owner) : QLabel(owner) {}

void TLinkLabel::SetLinkType(tLinkType type) {
  if (type != linkType_) linkType_ = type;
}

void TLinkLabel::SetHyperLink(const QString& link) {
  hyperLink_ = link;
  if (text().isEmpty()) setText(link);
}
