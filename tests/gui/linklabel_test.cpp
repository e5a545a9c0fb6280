// Link label: its defaults, when the link becomes the caption, the URL that each link type opens,
// which presses open it, and the refusal of an owner that is not a window.
#include <QAccessible>
#include <QDialog>
#include <QMainWindow>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

#include "widgets/LinkLabel.h"
#include "widgets/invalid_cast.h"

Q_DECLARE_METATYPE(tLinkType)

namespace {

// A window that counts the presses that reach it, to see that a press on the label ends there.
class PressCountingWindow : public QWidget {
 public:
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ++presses;
    QWidget::mousePressEvent(event);
  }
};

QFont OwnerFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setPixelSize(11);
  return font;
}

}  // namespace

class LinkLabelTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void newLabelLooksLikeALink();
  void faceAndSizeFollowTheOwner();
  void captionTakesTheLinkOnlyWhileEmpty_data();
  void captionTakesTheLinkOnlyWhileEmpty();
  void leftPressOpensPrefixAndLink_data();
  void leftPressOpensPrefixAndLink();
  void opensOnThePressAndOnEveryPress();
  void doubleClickOpensOncePerPress();
  void rightPressOpensNothing();
  void screenReaderSeesALinkThatItCanPress();
  void ownerMustBeAWindow_data();
  void ownerMustBeAWindow();

 private:
  TLinkLabel::UrlOpener previous_;
  QList<QUrl> opened_;
};

// Every test sees the URLs instead of the desktop opening them.
void LinkLabelTest::init() {
  opened_.clear();
  previous_ = TLinkLabel::SetUrlOpener([this](const QUrl& url) { opened_.append(url); });
}

void LinkLabelTest::cleanup() { TLinkLabel::SetUrlOpener(previous_); }

void LinkLabelTest::newLabelLooksLikeALink() {
  QWidget form;
  form.setFont(OwnerFont());
  auto* label = new TLinkLabel(&form);

  QCOMPARE(label->parentWidget(), &form);
  QCOMPARE(label->LinkType(), tLinkType::lthttp);
  QCOMPARE(label->HyperLink(), QString());
  QCOMPARE(label->text(), QString());
  QCOMPARE(label->textFormat(), Qt::PlainText);
  QVERIFY(label->font().underline());
  QVERIFY(!label->font().bold());
  QVERIFY(!label->font().italic());
  QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
}

// The label sets only underline and colour; a window font set before or after creating it
// still gives it its face and size.
void LinkLabelTest::faceAndSizeFollowTheOwner() {
  QWidget before;
  before.setFont(OwnerFont());
  auto* early = new TLinkLabel(&before);
  QWidget after;
  auto* late = new TLinkLabel(&after);
  after.setFont(OwnerFont());

  for (TLinkLabel* label : {early, late}) {
    QCOMPARE(label->font().families(), OwnerFont().families());
    QCOMPARE(label->font().pixelSize(), 11);
    QVERIFY(label->font().underline());
  }
}

void LinkLabelTest::captionTakesTheLinkOnlyWhileEmpty_data() {
  QTest::addColumn<QString>("caption");    // set before any link; empty: none set
  QTest::addColumn<QStringList>("links");  // written to HyperLink in this order
  QTest::addColumn<QString>("expectedCaption");

  QTest::newRow("no caption shows the link") << QString() << QStringList{"example.org"} << "example.org";
  QTest::newRow("own caption is kept") << "Сайт автора" << QStringList{"example.org"} << "Сайт автора";
  QTest::newRow("second link leaves the first as caption")
      << QString() << QStringList{"first.org", "second.org"} << "first.org";
  QTest::newRow("empty link leaves the caption free") << QString() << QStringList{"", "second.org"} << "second.org";
}

void LinkLabelTest::captionTakesTheLinkOnlyWhileEmpty() {
  QFETCH(QString, caption);
  QFETCH(QStringList, links);
  QFETCH(QString, expectedCaption);

  QWidget form;
  TLinkLabel label(&form);
  if (!caption.isEmpty()) label.setText(caption);
  for (const QString& link : links) label.SetHyperLink(link);

  QCOMPARE(label.text(), expectedCaption);
  QCOMPARE(label.HyperLink(), links.last());
}

void LinkLabelTest::leftPressOpensPrefixAndLink_data() {
  QTest::addColumn<tLinkType>("type");
  QTest::addColumn<QString>("link");
  QTest::addColumn<QString>("expectedUrl");  // as handed to the desktop, fully encoded

  QTest::newRow("file") << tLinkType::ltfile << "/home/user/notes.txt"
                        << "file:///home/user/notes.txt";
  QTest::newRow("ftp") << tLinkType::ltftp << "ftp.example.org/pub"
                       << "ftp://ftp.example.org/pub";
  QTest::newRow("gopher") << tLinkType::ltgopher << "gopher.example.org"
                          << "gopher://gopher.example.org";
  QTest::newRow("http") << tLinkType::lthttp << "example.org"
                        << "http://example.org";
  QTest::newRow("https") << tLinkType::lthttps << "example.org/about"
                         << "https://example.org/about";
  QTest::newRow("mailto") << tLinkType::ltmailto << "someone@example.org"
                          << "mailto:someone@example.org";
  QTest::newRow("news") << tLinkType::ltnews << "comp.lang.c"
                        << "news:comp.lang.c";
  QTest::newRow("telnet") << tLinkType::lttelnet << "bbs.example.org"
                          << "telnet:bbs.example.org";
  QTest::newRow("wais") << tLinkType::ltwais << "wais.example.org"
                        << "wais:wais.example.org";
  QTest::newRow("empty link opens the bare prefix") << tLinkType::lthttp << ""
                                                    << "http://";
  // A blank or a quote stays inside the one URL, encoded; nothing is split off.
  QTest::newRow("blank and quote stay in the URL") << tLinkType::lthttp << "example.org/a b\"; x"
                                                   << "http://example.org/a%20b%22;%20x";
}

void LinkLabelTest::leftPressOpensPrefixAndLink() {
  QFETCH(tLinkType, type);
  QFETCH(QString, link);
  QFETCH(QString, expectedUrl);

  QWidget form;
  TLinkLabel label(&form);
  label.SetHyperLink(link);
  label.SetLinkType(type);
  label.resize(100, 13);
  QTest::mousePress(&label, Qt::LeftButton);

  QCOMPARE(opened_.size(), 1);
  QCOMPARE(opened_.first().toString(QUrl::FullyEncoded), expectedUrl);
}

// The action is on the press, not the click: it happens before the release, once per press,
// and the press does not go on to the window beneath.
void LinkLabelTest::opensOnThePressAndOnEveryPress() {
  PressCountingWindow form;
  TLinkLabel label(&form);
  label.SetHyperLink(QStringLiteral("example.org"));
  label.resize(100, 13);

  QTest::mousePress(&label, Qt::LeftButton);
  QCOMPARE(opened_.size(), 1);
  QTest::mouseRelease(&label, Qt::LeftButton);
  QCOMPARE(opened_.size(), 1);
  QTest::mouseClick(&label, Qt::LeftButton);
  QCOMPARE(opened_.size(), 2);
  QCOMPARE(form.presses, 0);
}

// Through the windowing path Qt turns the second press of a double click into a double-click
// event; that press must open the link once, like the first.
void LinkLabelTest::doubleClickOpensOncePerPress() {
  QWidget form;
  form.resize(200, 50);
  TLinkLabel label(&form);
  label.SetHyperLink(QStringLiteral("example.org"));
  label.setGeometry(10, 10, 100, 13);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, label.geometry().center());

  QCOMPARE(opened_.size(), 2);
}

void LinkLabelTest::rightPressOpensNothing() {
  QWidget form;
  TLinkLabel label(&form);
  label.SetHyperLink(QStringLiteral("example.org"));
  label.resize(100, 13);

  QTest::mousePress(&label, Qt::RightButton);
  QTest::mouseRelease(&label, Qt::RightButton);

  QVERIFY(opened_.isEmpty());
}

// A reader finds a link named by its caption; its press action opens the link once the request
// has returned, as a left press does.
void LinkLabelTest::screenReaderSeesALinkThatItCanPress() {
  QWidget window;
  auto* label = new TLinkLabel(&window);
  label->SetHyperLink(QStringLiteral("example.org/page"));
  QAccessibleInterface* link = QAccessible::queryAccessibleInterface(label);
  QVERIFY(link != nullptr);
  QCOMPARE(link->role(), QAccessible::Link);
  QCOMPARE(link->text(QAccessible::Name), QStringLiteral("example.org/page"));
  QAccessibleActionInterface* actions = link->actionInterface();
  QVERIFY(actions != nullptr);
  QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  QVERIFY(opened_.isEmpty());
  QTRY_COMPARE(opened_.size(), 1);
  QCOMPARE(opened_.front(), QUrl(QStringLiteral("http://example.org/page")));
}

namespace {
enum class Owner { Window, Dialog, MainWindow, ChildWidget, CentralWidget, None };
}  // namespace

void LinkLabelTest::ownerMustBeAWindow_data() {
  QTest::addColumn<int>("owner");
  QTest::addColumn<bool>("refused");

  QTest::newRow("top-level widget") << int(Owner::Window) << false;
  QTest::newRow("dialog") << int(Owner::Dialog) << false;
  QTest::newRow("main window") << int(Owner::MainWindow) << false;
  QTest::newRow("child widget") << int(Owner::ChildWidget) << true;
  QTest::newRow("central widget of a main window") << int(Owner::CentralWidget) << true;
  QTest::newRow("no owner") << int(Owner::None) << false;
}

void LinkLabelTest::ownerMustBeAWindow() {
  QFETCH(int, owner);
  QFETCH(bool, refused);

  QWidget window;
  QDialog dialog;
  QMainWindow mainWindow;
  auto* child = new QWidget(&window);
  auto* central = new QWidget;
  mainWindow.setCentralWidget(central);
  QWidget* given = nullptr;
  switch (Owner(owner)) {
    case Owner::Window:
      given = &window;
      break;
    case Owner::Dialog:
      given = &dialog;
      break;
    case Owner::MainWindow:
      given = &mainWindow;
      break;
    case Owner::ChildWidget:
      given = child;
      break;
    case Owner::CentralWidget:
      given = central;
      break;
    case Owner::None:
      break;
  }

  std::unique_ptr<TLinkLabel> label;
  QString message;
  QString className;
  try {
    label = std::make_unique<TLinkLabel>(given);
  } catch (const widgets::EInvalidCast& error) {
    message = QString::fromStdString(error.Message());
    className = QString::fromLatin1(error.ClassName());
  }

  if (refused) {
    QCOMPARE(message, QStringLiteral("Invalid class typecast"));
    QCOMPARE(className, QStringLiteral("EInvalidCast"));
    QVERIFY(!label);
    // No half-built label is left among the owner's children.
    QVERIFY(given->findChildren<TLinkLabel*>().isEmpty());
  } else {
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(label->parentWidget(), given);
  }
}

QTEST_MAIN(LinkLabelTest)
#include "linklabel_test.moc"
