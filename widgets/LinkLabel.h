// TLinkLabel: a label that looks like a link and opens it when pressed with the left button.
#pragma once

#include <QLabel>
#include <QString>

enum class tLinkType : unsigned char { ltfile, ltftp, ltgopher, lthttp, lthttps, ltmailto, ltnews, lttelnet, ltwais };

class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel(QWidget* owner);

  tLinkType LinkType() const { return linkType_; }
  void SetLinkType(tLinkType type);
  QString HyperLink() const { return hyperLink_; }
  void SetHyperLink(const QString& link);

 private:
  tLinkType linkType_ = tLinkType::lthttp;
  QString hyperLink_;
};
