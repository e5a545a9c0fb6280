// The About window and the link label as parts of the main window: the logo shows the About
// window modally at its own place while the main window takes no input and keeps its state, and
// LinkLabel1 opens the maker's address.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/Application.h"
#include "app/Image.h"
#include "app/StringGrid.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "MainWindowFixture.h"
#include "modal_run.h"
#include "tests/gui/WindowTestMain.h"
#include "app/build_settings.h"
#include "widgets/LinkLabel.h"

namespace {

// Everything of the main window that the user can see or that a solve would change.
QStringList State(const TForm1& form) {
  QStringList state{QStringLiteral("window %1,%2").arg(form.geometry().x()).arg(form.geometry().y())};
  for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
    if (auto* field = qobject_cast<const QLineEdit*>(control)) text = field->text();
    if (auto* button = qobject_cast<const QPushButton*>(control)) text = button->text();
    state << QStringLiteral("%1 %2 [%3]").arg(control->objectName()).arg(control->isVisible()).arg(text);
  }
  const auto* grid = form.findChild<const TStringGrid*>(QStringLiteral("StringGrid1"));
  for (int row = 0; row < 13; ++row)
    for (int column = 0; column < 8; ++column) state << grid->Cell(column, row);
  return state;
}

// A click that comes through the windowing system, as the user's would, so that a window blocked
// by a modal one does not get it.
void UserClick(TForm1& form, const char* buttonName) {
  const auto* button = form.findChild<QPushButton*>(QLatin1String(buttonName));
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
}

}  // namespace

class MainWindowAboutTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 public:
  explicit MainWindowAboutTest(RecordingBoxes& boxes) : MainWindowFixture(boxes) {}

 private slots:
  void init();
  void cleanup();

  void logoShowsAboutWindowModally_data();
  void logoShowsAboutWindowModally();
  void linkLabelOpensMakersAddress_data();
  void linkLabelOpensMakersAddress();
};

// As at start-up: the main window, then the hidden About window.
void MainWindowAboutTest::init() { StartMainWindow(); }

void MainWindowAboutTest::cleanup() { StopMainWindow(); }

void MainWindowAboutTest::logoShowsAboutWindowModally_data() {
  QTest::addColumn<bool>("resultsState");
  QTest::addColumn<QPoint>("moveMainWindowTo");  // null: left at its own place

  QTest::newRow("entry state") << false << QPoint();
  QTest::newRow("entry state, main window moved") << false << QPoint(600, 300);
  QTest::newRow("results state, main window moved") << true << QPoint(40, 400);
}

void MainWindowAboutTest::logoShowsAboutWindowModally() {
  QFETCH(bool, resultsState);
  QFETCH(QPoint, moveMainWindowTo);

  // The button that changes the main window's state, the one a blocked click must not reach.
  const char* stateButton = resultsState ? "Button2" : "Button1";
  if (resultsState) UserClick(*form_, "Button1");
  if (!moveMainWindowTo.isNull()) form_->move(moveMainWindowTo);
  QCoreApplication::processEvents();
  const QStringList before = State(*form_);

  QPoint shownAt;
  bool shown = false;
  bool modal = false;
  QStringList duringClick;
  auto* logo = form_->findChild<TImage*>(QStringLiteral("Image2"));
  const ModalRun run = RunModal(
      *about_, [&] { QTest::mouseClick(logo, Qt::LeftButton); },
      [&] {
        shown = about_->isVisible();
        shownAt = about_->geometry().topLeft();
        modal = QApplication::activeModalWidget() == about_.get();
        UserClick(*form_, stateButton);
        duringClick = State(*form_);
      },
      [&] { QTest::mouseClick(about_->Button1, Qt::LeftButton); });

  QVERIFY(run.ranBeforeShowReturned);
  QVERIFY(!run.closedByWatchdog);
  QVERIFY(shown);
  QCOMPARE(shownAt, QPoint(412, 241));
  QVERIFY(modal);
  QCOMPARE(duringClick, before);
  QVERIFY(!about_->isVisible());
  QCOMPARE(State(*form_), before);

  // Usable again: the same click now reaches the main window.
  UserClick(*form_, stateButton);
  QVERIFY(State(*form_) != before);
}

void MainWindowAboutTest::linkLabelOpensMakersAddress_data() {
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<QStringList>("expectedUrls");

  const QString address = QStringLiteral("http://") + QString::fromUtf8(trivekta::kMakerUrl);
  QTest::newRow("left button") << Qt::LeftButton << QStringList{address};
  QTest::newRow("right button") << Qt::RightButton << QStringList{};
}

void MainWindowAboutTest::linkLabelOpensMakersAddress() {
  QFETCH(Qt::MouseButton, button);
  QFETCH(QStringList, expectedUrls);

  auto* link = form_->findChild<TLinkLabel*>(QStringLiteral("LinkLabel1"));
  QVERIFY(link);
  QCOMPARE(link->pos(), QPoint(416, 8));
  QCOMPARE(link->LinkType(), tLinkType::lthttp);
  QCOMPARE(link->HyperLink(), QString::fromUtf8(trivekta::kMakerUrl));
  QCOMPARE(link->text(), QString::fromUtf8(trivekta::kMakerUrl));

  QStringList opened;
  const TLinkLabel::UrlOpener previous =
      TLinkLabel::SetUrlOpener([&opened](const QUrl& url) { opened << url.toString(QUrl::FullyEncoded); });
  QTest::mousePress(link, button);
  QTest::mouseRelease(link, button);
  TLinkLabel::SetUrlOpener(previous);

  QCOMPARE(opened, expectedUrls);
}

int main(int argc, char* argv[]) { return RunWindowTest<MainWindowAboutTest>(argc, argv); }

#include "main_window_about_test.moc"
