// The real message and error boxes: one plain "OK" button that Enter and Escape both press, a
// fixed frame without resizing or maximising, and a text of any length shown without freezing.
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/Boxes.h"
#include "app/FixedFrame.h"

namespace {

// A desktop style of the kind that puts icons on the standard dialog buttons (a green arrow on
// OK); the boxes must show a plain button all the same.
class IconButtonsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon != SP_DialogOkButton) return QProxyStyle::standardIcon(icon, option, widget);
    QPixmap arrow(16, 16);
    arrow.fill(Qt::green);
    return QIcon(arrow);
  }
};

// What a box showed while it was open.
struct Seen {
  bool opened = false;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  bool plain = false;           // the one button has no icon
  bool enterAndEscape = false;  // it is the default and the escape button
  bool fixedSize = false;
  bool closedByEscape = false;
  MotifHints frame;
  QRect box;  // the box's frame, and the screen's area for windows
  QRect screen;
  int labelWidth = 0;  // the text's label, and the height its whole text needs at that width
  int labelHeight = 0;
  int labelNeeds = 0;
};

// Opens a box with `show`, records it and closes it with Escape; a watchdog closes a box that
// Escape left open, so that the test fails instead of hanging.
Seen Open(const std::function<void()>& show) {
  Seen seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen.opened = true;
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    auto* ok = qobject_cast<QPushButton*>(box->buttons().value(0));
    seen.plain = ok != nullptr && ok->icon().isNull();
    seen.enterAndEscape = ok != nullptr && box->defaultButton() == ok && box->escapeButton() == ok;
    seen.fixedSize = box->minimumSize() == box->maximumSize();
    seen.frame = FixedFrameHints(box->windowFlags());
    seen.box = box->frameGeometry();
    seen.screen = box->screen()->availableGeometry();
    if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.labelWidth = label->width();
      seen.labelHeight = label->height();
      seen.labelNeeds = label->heightForWidth(label->width());
    }
    QTest::keyClick(box, Qt::Key_Escape);
    seen.closedByEscape = !box->isVisible();
  });
  QTimer watchdog;
  watchdog.setInterval(5000);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    if (QWidget* open = QApplication::activeModalWidget()) open->close();
  });
  watchdog.start();
  show();
  return seen;
}

}  // namespace

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void box_data();
  void box();
  void longTextShortened();
  void longWordWrapsAtHalfTheScreen_data();
  void longWordWrapsAtHalfTheScreen();
};

void MessageBoxTest::initTestCase() { QApplication::setStyle(new IconButtonsStyle); }

void MessageBoxTest::box_data() {
  QTest::addColumn<bool>("error");
  QTest::addColumn<int>("icon");

  QTest::newRow("message box") << false << int(QMessageBox::NoIcon);
  QTest::newRow("error box") << true << int(QMessageBox::Critical);
}

void MessageBoxTest::box() {
  QFETCH(bool, error);
  QFETCH(int, icon);

  TDialogBoxes boxes(QString::fromUtf8("Тривекта"));
  const QString text = QString::fromUtf8("Не все поля заполнены!!!");
  const Seen seen = Open([&] { error ? boxes.ShowError(text) : boxes.ShowMessage(text); });

  QVERIFY(seen.opened);
  QCOMPARE(seen.text, text);
  QCOMPARE(int(seen.icon), icon);
  QCOMPARE(seen.buttons, QStringList{"OK"});
  QVERIFY(seen.plain);
  QVERIFY(seen.enterAndEscape);
  QVERIFY(seen.closedByEscape);
  QVERIFY(seen.fixedSize);
  QCOMPARE(seen.frame.functions & (MotifHints::kResize | MotifHints::kMaximize), 0U);
  QCOMPARE(seen.frame.decorations & (MotifHints::kResizeHandle | MotifHints::kMaximizeButton), 0U);
  QVERIFY(seen.frame.functions & MotifHints::kClose);
}

// An error that quotes a pasted megabyte: the box keeps the text's beginning and end, joined by
// "…", short enough to lay out at once (the whole text took many seconds).
void MessageBoxTest::longTextShortened() {
  const QString quoted = QString(1 << 19, QLatin1Char('1')) + QString(1 << 19, QLatin1Char('2'));
  const QString text = "'" + quoted + "' is not a valid floating point value.";
  TDialogBoxes boxes(QString::fromUtf8("Тривекта"));

  Seen seen = Open([&] { boxes.ShowError(text); });

  QVERIFY(seen.opened);
  seen.text.remove(QChar(0x200B));  // the break opportunities of the long run
  QCOMPARE(seen.text.size(), TDialogBoxes::kMaxShownText);
  const qsizetype head = seen.text.indexOf(QChar(0x2026));
  QVERIFY(head > 0);
  QCOMPARE(seen.text.first(head), text.first(head));
  QCOMPARE(seen.text.sliced(head + 1), text.last(seen.text.size() - head - 1));
  QVERIFY(seen.text.endsWith(QStringLiteral("222' is not a valid floating point value.")));
}

void MessageBoxTest::longWordWrapsAtHalfTheScreen_data() {
  QTest::addColumn<QString>("text");
  // A pasted field quoted whole, one cut to its start, "…" and end, and words with blanks.
  QTest::newRow("one long word") << "'" + QString(300, QLatin1Char('7')) + "' is not a valid floating point value.";
  QTest::newRow("shortened") << "'" + QString(5000, QLatin1Char('7')) + "' is not a valid floating point value.";
  QString words;
  for (int i = 0; i < 60; ++i) words += QStringLiteral("1,5 ");
  QTest::newRow("words") << "'" + words + "' is not a valid floating point value.";
}

// The text wraps within half the screen's width, breaking a run without blanks anywhere; the box
// stays on the screen, and all of its text is in view, the "…" of a shortened one included.
void MessageBoxTest::longWordWrapsAtHalfTheScreen() {
  QFETCH(QString, text);
  TDialogBoxes boxes(QString::fromUtf8("Тривекта"));
  const Seen seen = Open([&] { boxes.ShowError(text); });
  QVERIFY(seen.opened);
  QVERIFY2(
      seen.labelWidth > 0 && seen.labelWidth <= seen.screen.width() / 2,
      qPrintable(QStringLiteral("text %1 px wide on a screen of %2").arg(seen.labelWidth).arg(seen.screen.width())));
  QVERIFY2(seen.screen.contains(seen.box), qPrintable(QStringLiteral("box %1,%2 %3×%4")
                                                          .arg(seen.box.x())
                                                          .arg(seen.box.y())
                                                          .arg(seen.box.width())
                                                          .arg(seen.box.height())));
  QVERIFY2(seen.labelHeight >= seen.labelNeeds,
           qPrintable(QStringLiteral("%1 px of the %2 the text needs").arg(seen.labelHeight).arg(seen.labelNeeds)));
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
