// About window: its look and texts, its modal show at a fixed place, and closing it only with OK.
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/Unit2.h"
#include "app/build_settings.h"
#include "modal_run.h"

namespace {

// Where the window stands both on creation and when shown modally, whatever its parent's position,
// as windowLook and showsModallyAtItsPlace check.
const QPoint kDesignedPlace(412, 241);
// The window's fixed size. windowLook also finds it as both the minimum and the maximum, so the
// window cannot be resized.
const QSize kClientSize(264, 237);

void ClickOk(TForm2& form) { QTest::mouseClick(form.Button1, Qt::LeftButton); }

// What the window shows, to compare one opening with another.
QStringList Look(const TForm2& form) {
  QStringList look{
      QStringLiteral("window %1,%2 %3x%4").arg(form.x()).arg(form.y()).arg(form.width()).arg(form.height())};
  // findChildren walks all descendants in creation order, so two calls on the same form list the
  // controls alike and the lists compare line by line. Controls other than labels and buttons add
  // empty brackets.
  for (const QWidget* control : form.findChildren<QWidget*>()) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
    if (auto* button = qobject_cast<const QPushButton*>(control)) text = button->text();
    const QRect box = control->geometry();
    look << QStringLiteral("%1 %2,%3 %4x%5 %6 [%7]")
                .arg(control->objectName())
                .arg(box.x())
                .arg(box.y())
                .arg(box.width())
                .arg(box.height())
                .arg(control->isVisible())
                .arg(text);
  }
  return look;
}

}  // namespace

class AboutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void createdHiddenWithItsHeading();
  void windowLook();
  void textsAtTheirPlaces_data();
  void textsAtTheirPlaces();
  void okButtonAtItsPlace();
  void backgroundIsButtonFace();
  void showsModallyAtItsPlace_data();
  void showsModallyAtItsPlace();
  void okButtonCloses_data();
  void okButtonCloses();
  void escapeDoesNotClose();
  void opensAgainLookingTheSame();
};

void AboutWindowTest::createdHiddenWithItsHeading() {
  TForm2 form;
  QVERIFY(!form.isVisible());
  QCOMPARE(form.Label1->text(), QStringLiteral("\"Тривекта\" "));
}

void AboutWindowTest::windowLook() {
  TForm2 form;
  // Masking keeps only the window type, so the frameless hint tested next does not spoil the
  // comparison with Qt::Dialog.
  QCOMPARE(form.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
  QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  QCOMPARE(form.windowTitle(), QStringLiteral("О программе"));
  QCOMPARE(form.pos(), kDesignedPlace);
  QCOMPARE(form.size(), kClientSize);
  QCOMPARE(form.minimumSize(), kClientSize);
  QCOMPARE(form.maximumSize(), kClientSize);
  // value(0) yields an empty string rather than failing when no family is set.
  QCOMPARE(form.font().families().value(0), QStringLiteral("MS Sans Serif"));
  QCOMPARE(form.font().pixelSize(), 11);
  QVERIFY(!form.font().bold());
  // Every control uses the window font, and only the OK button can take the focus.
  for (const QWidget* control : form.findChildren<QWidget*>()) {
    QCOMPARE(control->font(), form.font());
    // True exactly for Button1: every other control must have Qt::NoFocus.
    QCOMPARE(control->focusPolicy() != Qt::NoFocus, control == form.Button1);
  }
}

// One row per label, tagged by name. The tags flag texts whose blanks or decimal point must
// survive as typed, since the whole text is compared.
void AboutWindowTest::textsAtTheirPlaces_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QPoint>("place");
  QTest::addColumn<QString>("text");

  QTest::newRow("Label1") << "Label1" << QPoint(56, 8) << "\"Тривекта\" ";
  QTest::newRow("StaticText2") << "StaticText2" << QPoint(24, 32) << "Программа решает систему из трех";
  QTest::newRow("StaticText8 two blanks") << "StaticText8" << QPoint(24, 48) << "уравнений  с не нулевыми";
  QTest::newRow("StaticText9") << "StaticText9" << QPoint(168, 48) << "коэффициентами";
  QTest::newRow("StaticText7") << "StaticText7" << QPoint(24, 64) << "используя схему Гаусса.";
  QTest::newRow("StaticText3 trailing blank") << "StaticText3" << QPoint(24, 96) << "Вычисления производятся с ";
  QTest::newRow("StaticText6 decimal point") << "StaticText6" << QPoint(24, 112) << "точностью до 0.0001";
  QTest::newRow("StaticText5") << "StaticText5" << QPoint(24, 128) << "Выводится подробная расчетная таблица";
  QTest::newRow("StaticText4") << "StaticText4" << QPoint(24, 144) << "и ответ с учетом невязок.";
  QTest::newRow("StaticText1 credit") << "StaticText1" << QPoint(64, 208) << QString::fromUtf8(trivekta::kCreditLine);
}

void AboutWindowTest::textsAtTheirPlaces() {
  QFETCH(QString, name);
  QFETCH(QPoint, place);
  QFETCH(QString, text);

  TForm2 form;
  auto* label = form.findChild<QLabel*>(name);
  QVERIFY(label);
  QCOMPARE(label->text(), text);
  // Plain text keeps the strings from being read as markup.
  QCOMPARE(label->textFormat(), Qt::PlainText);
  QCOMPARE(label->pos(), place);
  // isVisibleTo the form rather than isVisible, because the form itself is never shown here.
  QVERIFY(label->isVisibleTo(&form));
  // The whole text is in view, blanks included, and inside the window.
  QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
  QVERIFY(form.rect().contains(label->geometry()));
}

void AboutWindowTest::okButtonAtItsPlace() {
  TForm2 form;
  QCOMPARE(form.Button1->geometry(), QRect(96, 176, 75, 25));
  QCOMPARE(form.Button1->text(), QStringLiteral("OK"));
  // The two halves of the second line do not run into each other.
  QVERIFY(form.StaticText8->geometry().right() < form.StaticText9->geometry().left());
}

// The background is the button-face colour, not the window colour; the test palette tells the
// two apart, which the default one may not.
void AboutWindowTest::backgroundIsButtonFace() {
  // The palette is restored straight after the grab, before any check, so a failing QCOMPARE,
  // which returns from the slot, cannot leave the test palette in place for later tests.
  const QPalette saved = QApplication::palette();
  QPalette distinct = saved;
  distinct.setColor(QPalette::Window, QColor(255, 255, 255));
  distinct.setColor(QPalette::Button, QColor(212, 208, 200));
  QApplication::setPalette(distinct);

  TForm2 form;
  const QImage image = form.grab().toImage();
  QApplication::setPalette(saved);

  // A corner and the gap between the two groups of lines, where no control lies.
  for (const QPoint point : {QPoint(2, 2), QPoint(260, 233), QPoint(130, 86)})
    QCOMPARE(image.pixelColor(point), QColor(212, 208, 200));
}

// Rows: no parent, and a shown parent at its own place, near the top-left corner and far off. The
// About window must land at kDesignedPlace every time.
void AboutWindowTest::showsModallyAtItsPlace_data() {
  QTest::addColumn<bool>("withMainWindow");
  QTest::addColumn<QPoint>("mainWindowAt");

  QTest::newRow("no main window") << false << QPoint();
  QTest::newRow("main window at its own place") << true << QPoint(261, 129);
  QTest::newRow("main window moved to the top left") << true << QPoint(20, 20);
  QTest::newRow("main window moved far away") << true << QPoint(700, 500);
}

void AboutWindowTest::showsModallyAtItsPlace() {
  QFETCH(bool, withMainWindow);
  QFETCH(QPoint, mainWindowAt);

  QWidget mainWindow;
  // The geometry is set in every row, but only a shown main window becomes the parent.
  mainWindow.setGeometry(QRect(mainWindowAt, QSize(549, 484)));
  if (withMainWindow) mainWindow.show();
  TForm2 form(withMainWindow ? &mainWindow : nullptr);
  // Taken before the modal run, so that the end of the test can check that showing the About
  // window neither moved nor resized the main window.
  const QRect mainWindowBefore = mainWindow.geometry();

  QPoint shownAt;
  bool shown = false;
  bool modal = false;
  bool focusOnOk = false;
  // The middle callback samples the window once it is up, and the last one clicks OK to end
  // exec().
  const ModalRun run = RunModal(
      form, [&] { form.exec(); },
      [&] {
        shown = form.isVisible();
        shownAt = form.geometry().topLeft();
        // The window counts as modal only if Qt reports it as the active modal widget and its
        // modality is application-wide.
        modal = QApplication::activeModalWidget() == &form && form.windowModality() == Qt::ApplicationModal;
        focusOnOk = form.focusWidget() == form.Button1;
      },
      [&] { ClickOk(form); });

  QVERIFY(run.ranBeforeShowReturned);
  QVERIFY(!run.closedByWatchdog);
  QVERIFY(shown);
  QCOMPARE(shownAt, kDesignedPlace);
  QVERIFY(modal);
  QVERIFY(focusOnOk);
  QCOMPARE(form.size(), kClientSize);
  QCOMPARE(mainWindow.geometry(), mainWindowBefore);
}

namespace {
// Passed through the data table as an int and cast back in okButtonCloses.
enum class CloseBy { Click, Space, Enter, Return };
}  // namespace

void AboutWindowTest::okButtonCloses_data() {
  QTest::addColumn<int>("closeBy");
  QTest::newRow("click") << int(CloseBy::Click);
  QTest::newRow("space on the focused button") << int(CloseBy::Space);
  QTest::newRow("enter on the focused button") << int(CloseBy::Enter);
  QTest::newRow("return on the focused button") << int(CloseBy::Return);
}

// OK hides the window, ends the modal show and keeps the window for the next time.
void AboutWindowTest::okButtonCloses() {
  QFETCH(int, closeBy);

  TForm2 form;
  // QPointer turns null if the form is deleted, so the check after the run tells hiding apart from
  // destroying on OK.
  QPointer<TForm2> alive(&form);
  const auto press = [&] {
    QWidget* focused = form.focusWidget();
    if (focused == nullptr) return;  // no focus: nothing to press, the watchdog reports it
    // Keys go to whatever has the focus, which windowLook requires to be Button1 alone, so Space,
    // Enter and Return each exercise the button's own key handling.
    switch (CloseBy(closeBy)) {
      case CloseBy::Click:
        ClickOk(form);
        break;
      case CloseBy::Space:
        QTest::keyClick(focused, Qt::Key_Space);
        break;
      case CloseBy::Enter:
        QTest::keyClick(focused, Qt::Key_Enter);
        break;
      case CloseBy::Return:
        QTest::keyClick(focused, Qt::Key_Return);
        break;
    }
  };
  const ModalRun run = RunModal(
      form, [&] { form.exec(); }, [] {}, press);

  QVERIFY(!run.closedByWatchdog);
  // Closed means hidden, no longer the active modal widget, and still alive for the next show.
  QVERIFY(!form.isVisible());
  QVERIFY(alive);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void AboutWindowTest::escapeDoesNotClose() {
  TForm2 form;
  bool openAfterEscape = false;
  const ModalRun run = RunModal(
      form, [&] { form.exec(); },
      [&] {
        // Escape where it lands, on the focused button, and on the window itself.
        QTest::keyClick(form.Button1, Qt::Key_Escape);
        // Sent to the window as well, since Escape may be handled there rather than on the button.
        // Both must leave the window open.
        QTest::keyClick(&form, Qt::Key_Escape);
        // Read before the last callback's OK click closes the window.
        openAfterEscape = form.isVisible();
      },
      [&] { ClickOk(form); });

  QVERIFY(!run.closedByWatchdog);
  QVERIFY(openAfterEscape);
}

// Shown again, the window looks the same; its heading is set once, at creation, not on each show.
void AboutWindowTest::opensAgainLookingTheSame() {
  TForm2 form;
  QStringList first;
  QStringList second;
  const ModalRun run1 = RunModal(
      form, [&] { form.exec(); }, [&] { first = Look(form); }, [&] { ClickOk(form); });
  const ModalRun run2 = RunModal(
      form, [&] { form.exec(); }, [&] { second = Look(form); }, [&] { ClickOk(form); });
  QVERIFY(!run1.closedByWatchdog && !run2.closedByWatchdog);
  // Non-empty guards against the sampling callbacks never running, which would let the next
  // comparison pass on two empty lists.
  QVERIFY(!first.isEmpty());
  QCOMPARE(second, first);

  // Marker set between shows: if the heading were reset on each show, the third run would
  // overwrite it.
  form.Label1->setText(QStringLiteral("marker"));
  const ModalRun run3 = RunModal(
      form, [&] { form.exec(); }, [] {}, [&] { ClickOk(form); });
  QVERIFY(!run3.closedByWatchdog);
  QCOMPARE(form.Label1->text(), QStringLiteral("marker"));
}

// QTEST_MAIN supplies main(). It creates the application and runs each private slot in order,
// calling a _data slot first to feed rows to its test.
QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
