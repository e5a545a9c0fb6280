// TLinkLabel: a label that looks like a link and opens it when pressed with the left button.
//
// The link is kept without its scheme (HyperLink, e.g. "example.org/page") and the scheme is a
// separate tLinkType, so the URL opened is LinkPrefix(LinkType()) + HyperLink():
//   lthttp,   "example.org"      -> "http://example.org"
//   ltmailto, "someone@mail.org" -> "mailto:someone@mail.org"
//   lthttp,   ""                 -> "http://"   (no check of the link's form)
// The URL goes to the desktop through QDesktopServices::openUrl, never through a command line.
// Tests replace that opener with SetUrlOpener to see the URL without starting a browser.
#pragma once

#include <QLabel>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

class QMouseEvent;

// The scheme of a link; the numbers are part of the type (one byte, as stored in window data).
enum class tLinkType : std::uint8_t {
  ltfile = 0,
  ltftp = 1,
  ltgopher = 2,
  lthttp = 3,
  lthttps = 4,
  ltmailto = 5,
  ltnews = 6,
  lttelnet = 7,
  ltwais = 8,
};
static_assert(sizeof(tLinkType) == 1);

// The text put in front of a link of that type: "http://" for lthttp, "mailto:" for ltmailto.
QString LinkPrefix(tLinkType type);

class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  using UrlOpener = std::function<void(const QUrl&)>;

  // The owner must be a window (a widget for which isWindow() holds: a top-level QWidget, a
  // QDialog, a QMainWindow); it becomes the label's parent. Any other widget is refused with
  // widgets::EInvalidCast, and no label is left behind. A null owner is let through, as a checked
  // cast lets a null pointer through: the label then has no parent until one is given.
  // Defaults: LinkType lthttp, underlined blue font (face and size from the owner), hand cursor,
  // empty caption.
  explicit TLinkLabel(QWidget* owner);

  tLinkType LinkType() const { return linkType_; }
  void SetLinkType(tLinkType type);

  // Stores the link; if the caption is empty at that moment, the link becomes the caption too.
  QString HyperLink() const { return hyperLink_; }
  void SetHyperLink(const QString& link);

  // Replaces what opens a URL for every link label and returns the previous opener. An empty
  // function puts back the default, QDesktopServices::openUrl (its result is not looked at).
  static UrlOpener SetUrlOpener(UrlOpener opener);

  // Opens prefix + link, as a left press does (a screen reader's press action calls it too).
  void OpenLink() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  tLinkType linkType_ = tLinkType::lthttp;
  QString hyperLink_;
};
