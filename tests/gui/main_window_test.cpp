// The main window: its controls against the design, its two states, the solve as the user starts
// it, refusals and errors in the boxes, and the keyboard around the covered equation area.
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include "app/Application.h"
#include "app/FixedFrame.h"
#include "app/Image.h"
#include "app/StringGrid.h"
#include "app/Unit1.h"
#include "MainWindowFixture.h"
#include "WindowTestMain.h"
#include "entry/entry.h"
#include "numtext/errors.h"
#include "tests/support/example_table.h"

namespace {

const QString kIncomplete = QString::fromUtf8("Не все поля заполнены!!!");
const QStringList kResultsOnly = {"StringGrid1", "Button2", "Label12", "Label13", "Label14", "Label15", "Label17"};

// An object whose event handler fails, as a handler of the program's own can.
class FailingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw numtext::EOverflow();
    return QObject::event(event);
  }
};

}  // namespace

class MainWindowTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 public:
  explicit MainWindowTest(RecordingBoxes& boxes) : MainWindowFixture(boxes) {}

 private slots:
  void init();
  void cleanup();
  void discardedSeparatorIsExplained_data();
  void discardedSeparatorIsExplained();

  void startState();
  void controls_data();
  void controls();
  void tabOrder();
  void tabWalk_data();
  void tabWalk();
  void mouseClickPlacesCaret();
  void everyFieldFiltersKeys();

  void refusal_data();
  void refusal();
  void completeSolve();
  void zeroPivotStopsSolve_data();
  void zeroPivotStopsSolve();
  void button2BackToEntry_data();
  void button2BackToEntry();
  void button1KeysSolveAgain_data();
  void button1KeysSolveAgain();
  void separatorFollowsLocale_data();
  void separatorFollowsLocale();

  void answerFaceDrawsCyrillic_data();
  void answerFaceDrawsCyrillic();
  void fixedFrameHints_data();
  void fixedFrameHints();
  void taskbarName();
  void pastedMegabyte_data();
  void pastedMegabyte();

  void errorFromEventHandlerIsShown();

 private:
  QLineEdit* Edit(int k) const { return Find<QLineEdit>(QStringLiteral("Edit%1").arg(k)); }
  TStringGrid* Grid() const { return Find<TStringGrid>(QStringLiteral("StringGrid1")); }
  QString Text(const char* label) const { return Find<QLabel>(QLatin1String(label))->text(); }
  void VerifyEntryState() const;
  void VerifyResultsState(bool answerShown) const;
};

void MainWindowTest::init() { StartMainWindow(); }

// No test may leave a box that it did not expect.
void MainWindowTest::cleanup() { StopMainWindow(); }

void MainWindowTest::VerifyEntryState() const {
  for (QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    QVERIFY2(control->isVisible() != kResultsOnly.contains(control->objectName()), qPrintable(control->objectName()));
}

void MainWindowTest::VerifyResultsState(bool answerShown) const {
  QVERIFY(Grid()->isVisible());
  QVERIFY(Find<QPushButton>("Button2")->isVisible());
  for (const char* label : {"Label12", "Label13", "Label14", "Label15", "Label17"})
    QVERIFY2(Find<QLabel>(QLatin1String(label))->isVisible() == answerShown, label);
  // The equation area stays usable beneath the table.
  QVERIFY(Find<QPushButton>("Button1")->isVisible());
  QVERIFY(Edit(1)->isVisible() && Edit(1)->isEnabled());
}

void MainWindowTest::startState() {
  VerifyEntryState();
  QCOMPARE(form_->windowTitle(), QString::fromUtf8("Тривекта. Сверхточное решение систем уравнений."));
  QCOMPARE(form_->pos(), QPoint(261, 129));
  QCOMPARE(form_->size(), QSize(549, 484));
  QCOMPARE(form_->minimumSize(), form_->maximumSize());
  const Qt::WindowFlags flags = form_->windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint) && !flags.testFlag(Qt::WindowMaximizeButtonHint));
  QCOMPARE(form_->palette().color(QPalette::Window), QColor(Qt::white));
  QVERIFY(!form_->windowIcon().isNull());

  for (int k = 1; k <= entry::kFieldCount; ++k)
    QCOMPARE(Edit(k)->text(), QString::fromStdString(entry::kExampleSystem[static_cast<std::size_t>(k - 1)]));
  QCOMPARE(QApplication::focusWidget(), Edit(1));
  QCOMPARE(Edit(1)->selectedText(), QStringLiteral("1,14"));
  QCOMPARE(Grid()->Cell(1, 1), QString());
  QCOMPARE(Grid()->CurrentCell(), QPoint(1, 1));
}

// Every control of the design: kind, place, size (-1: sized to its text), text (null: a build
// setting), font and whether it is shown at start.
void MainWindowTest::controls_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("underline");
  QTest::addColumn<bool>("shown");

  auto row = [](const char* name, const char* kind, QRect geometry, const char* text, int pixels, bool bold,
                bool underline, bool shown) {
    QTest::newRow(name) << QString::fromLatin1(kind) << geometry << (text ? QString::fromUtf8(text) : QString())
                        << pixels << bold << underline << shown;
  };
  row("Label1", "QLabel", {120, 56, 329, 13}, "Используя схему Гаусса решить  систему уравнений", 11, true, false,
      true);
  row("Label2", "QLabel", {176, 128, -1, -1}, "X1 +", 15, true, false, true);
  row("Label3", "QLabel", {256, 128, -1, -1}, "X2 +", 15, true, false, true);
  row("Label4", "QLabel", {344, 128, -1, -1}, "X3 =", 15, true, false, true);
  row("Image1", "TImage", {56, 110, 65, 177}, "", 11, false, false, true);
  row("Image2", "TImage", {496, 424, 41, 41}, "", 11, false, false, true);
  row("Label5", "QLabel", {176, 248, -1, -1}, "X1 +", 15, true, false, true);
  row("Label6", "QLabel", {176, 184, -1, -1}, "X1 +", 15, true, false, true);
  row("Label7", "QLabel", {256, 248, -1, -1}, "X2 +", 15, true, false, true);
  row("Label8", "QLabel", {256, 184, -1, -1}, "X2 +", 15, true, false, true);
  row("Label9", "QLabel", {344, 248, -1, -1}, "X3 =", 15, true, false, true);
  row("Label10", "QLabel", {344, 184, -1, -1}, "X3 =", 15, true, false, true);
  row("Label11", "QLabel", {208, 72, -1, -1}, " с точностью до 0,0001", 11, true, false, true);
  row("Label12", "QLabel", {16, 392, -1, -1}, "ОТВЕТ:", 19, true, true, false);
  row("Label13", "QLabel", {104, 440, -1, -1}, "", 19, true, false, false);
  row("Label14", "QLabel", {104, 416, -1, -1}, "", 19, true, false, false);
  row("Label15", "QLabel", {104, 392, -1, -1}, "", 19, true, false, false);
  row("Label16", "QLabel", {496, 464, -1, -1}, nullptr, 11, false, false, true);
  row("Label17", "QLabel", {16, 8, -1, -1}, "Расчетная таблица:", 11, false, false, false);
  row("LinkLabel1", "TLinkLabel", {416, 8, -1, -1}, nullptr, 11, false, true, true);
  const int fieldLeft[] = {128, 216, 296, 384};
  const int fieldWidth[] = {49, 41, 49, 49};
  const int fieldTop[] = {128, 184, 248};
  for (int k = 1; k <= 12; ++k) {
    const int i = (k - 1) / 4;
    const int j = (k - 1) % 4;
    row(qPrintable(QStringLiteral("Edit%1").arg(k)), "QLineEdit", {fieldLeft[j], fieldTop[i], fieldWidth[j], 21},
        entry::kExampleSystem[static_cast<std::size_t>(k - 1)].c_str(), 11, false, false, true);
  }
  row("Button1", "QPushButton", {200, 320, 113, 25}, "Решить систему", 11, false, false, true);
  row("StringGrid1", "TStringGrid", {16, 24, 522, 327}, "", 11, false, false, false);
  row("Button2", "QPushButton", {16, 360, 153, 25}, "<-       ввести новые данные", 11, false, false, false);
}

void MainWindowTest::controls() {
  QFETCH(QString, kind);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(bool, underline);
  QFETCH(bool, shown);

  auto* control = Find<QWidget>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control != nullptr);
  QVERIFY(control->inherits(qPrintable(kind)));
  QCOMPARE(control->pos(), geometry.topLeft());
  const QSize size = geometry.width() < 0 ? control->sizeHint() : geometry.size();
  QCOMPARE(control->size(), size);
  if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && !text.isNull()) QCOMPARE(label->text(), text);
  if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), text);
  if (auto* field = qobject_cast<QLineEdit*>(control)) QCOMPARE(field->text(), text);
  QCOMPARE(control->font().pixelSize(), pixels);
  QCOMPARE(control->font().bold(), bold);
  QCOMPARE(control->font().underline(), underline);
  QCOMPARE(control->isVisible(), shown);
  // Only fields, buttons and the table take the focus.
  QCOMPARE(control->focusPolicy() != Qt::NoFocus,
           kind == "QLineEdit" || kind == "QPushButton" || kind == "TStringGrid");
}

// Tab order 0 to 14: the table, the twelve fields, Button1, Button2.
void MainWindowTest::tabOrder() {
  QStringList expected = {"StringGrid1"};
  for (int k = 1; k <= 12; ++k) expected << QStringLiteral("Edit%1").arg(k);
  expected << "Button1"
           << "Button2";

  QStringList chain;
  QWidget* widget = Grid();
  do {
    if (widget->focusPolicy() & Qt::TabFocus) chain << widget->objectName();
    widget = widget->nextInFocusChain();
  } while (widget != Grid());
  QCOMPARE(chain, expected);
}

void MainWindowTest::tabWalk_data() {
  QTest::addColumn<bool>("results");
  QTest::addColumn<QStringList>("expected");

  QTest::newRow("entry state: table and Button2 skipped")
      << false << QStringList{"Edit12", "Button1", "Edit1", "Edit2"};
  QTest::newRow("results state: the covered controls too")
      << true << QStringList{"Edit12", "Button1", "Button2", "StringGrid1", "Edit1", "Edit2"};
}

// Tab walks on from Edit11, and a field entered by Tab has its whole text selected.
void MainWindowTest::tabWalk() {
  QFETCH(bool, results);
  QFETCH(QStringList, expected);

  if (results) ClickSolve();
  Edit(11)->setFocus();
  QStringList walked;
  for (qsizetype i = 0; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    walked << focus->objectName();
    if (auto* field = qobject_cast<QLineEdit*>(focus)) QCOMPARE(field->selectedText(), field->text());
  }
  QCOMPARE(walked, expected);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget()->objectName(), expected.at(expected.size() - 2));
}

void MainWindowTest::mouseClickPlacesCaret() {
  QLineEdit* field = Edit(6);
  QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 3, field->height() / 2));
  QVERIFY(field->hasFocus());
  QCOMPARE(field->selectedText(), QString());
  QCOMPARE(field->cursorPosition(), field->text().size());
}

// All twelve fields carry the filter.
void MainWindowTest::everyFieldFiltersKeys() {
  for (int k = 1; k <= 12; ++k) {
    QLineEdit* field = Edit(k);
    field->setFocus();
    field->setText(QStringLiteral("1"));
    QTest::keyClicks(field, QStringLiteral("a2.,+-"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("12,-"));
  }
}

void MainWindowTest::refusal_data() {
  QTest::addColumn<bool>("afterSolve");
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("text");

  QTest::newRow("Edit12 empty") << false << 12 << "";
  QTest::newRow("Edit1 empty") << false << 1 << "";
  QTest::newRow("Edit7 is 0") << false << 7 << "0";
  QTest::newRow("Edit4, a free term, is 0") << false << 4 << "0";
  QTest::newRow("results state, Edit9 empty") << true << 9 << "";
}

// A refused system is told in the message box; nothing changes: state, fields, table, matrix.
void MainWindowTest::refusal() {
  QFETCH(bool, afterSolve);
  QFETCH(int, field);
  QFETCH(QString, text);

  if (afterSolve) ClickSolve();
  const std::vector<double> before(form_->Calculation().Elements().begin(), form_->Calculation().Elements().end());
  const QString cell = Grid()->Cell(7, 12);
  const QString answer = Text("Label15");
  Edit(field)->setText(text);

  ClickSolve();

  QCOMPARE(boxes_.TakeMessages(), QStringList{kIncomplete});
  if (afterSolve) {
    VerifyResultsState(true);
  } else {
    VerifyEntryState();
  }
  QVERIFY(std::equal(before.begin(), before.end(), form_->Calculation().Elements().begin()));
  QCOMPARE(Grid()->Cell(7, 12), cell);
  QCOMPARE(Text("Label15"), answer);
  QCOMPARE(Edit(field)->text(), text);
}

// The grid shows the example's whole table, and the answer lines its answer.
void MainWindowTest::completeSolve() {
  ClickSolve();

  VerifyResultsState(true);
  for (int r = 0; r < TStringGrid::kRows; ++r)
    for (int c = 0; c < TStringGrid::kColumns; ++c)
      QCOMPARE(Grid()->Cell(c, r), QString::fromUtf8(golden::kExampleTable[r][c]));
  QCOMPARE(Text("Label12"), QString::fromUtf8("ОТВЕТ:"));
  QCOMPARE(Text("Label15"), golden::kExampleAnswer[0]);
  QCOMPARE(Text("Label14"), golden::kExampleAnswer[1]);
  QCOMPARE(Text("Label13"), golden::kExampleAnswer[2]);
  // Answer lines are sized to their new texts, not cut off.
  QCOMPARE(Find<QLabel>("Label15")->size(), Find<QLabel>("Label15")->sizeHint());
}

void MainWindowTest::zeroPivotStopsSolve_data() {
  QTest::addColumn<bool>("afterSolve");
  QTest::addColumn<QString>("cell24");  // what (2, 4) keeps: the stopped solve never reaches it

  QTest::newRow("first solve") << false << "";
  QTest::newRow("after a complete solve") << true << "-1,8860";
}

// A first pivot of "0,0" passes the entry and stops the solve at cell (2, 4). The error box
// opens with the table as far as the solve got, and the answer stays as it was.
void MainWindowTest::zeroPivotStopsSolve() {
  QFETCH(bool, afterSolve);
  QFETCH(QString, cell24);

  if (afterSolve) ClickSolve();
  Edit(1)->setText(QStringLiteral("0,0"));
  QStringList seenWhileOpen;
  boxes_.whileOpen = [&] {
    seenWhileOpen << Grid()->Cell(1, 4) << Grid()->Cell(2, 4) << QString::number(Grid()->isVisible());
  };

  ClickSolve();

  QCOMPARE(boxes_.TakeErrors(), QStringList{"Floating point division by zero."});
  QCOMPARE(seenWhileOpen, (QStringList{"1,0000", cell24, "1"}));
  VerifyResultsState(afterSolve);
  QCOMPARE(Grid()->Cell(1, 1), "0");
  QCOMPARE(Grid()->Cell(5, 1), "-11,4200");
  QCOMPARE(Text("Label15"), afterSolve ? "x1= 0,2266" : "");
}

void MainWindowTest::button2BackToEntry_data() {
  QTest::addColumn<QString>("firstField");
  QTest::addColumn<QString>("cell11");

  QTest::newRow("after a complete solve") << "1,14"
                                          << "1,14";
  QTest::newRow("after a stopped solve") << "0,0"
                                         << "0";
}

// Back to the entry state exactly as at start, with nothing cleared.
void MainWindowTest::button2BackToEntry() {
  QFETCH(QString, firstField);
  QFETCH(QString, cell11);

  Edit(1)->setText(firstField);
  ClickSolve();
  boxes_.TakeErrors();
  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);

  VerifyEntryState();
  QCOMPARE(Edit(1)->text(), firstField);
  QCOMPARE(Edit(12)->text(), "6,15");
  QCOMPARE(Grid()->Cell(1, 1), cell11);
  QCOMPARE(Grid()->Cell(1, 4), "1,0000");
}

void MainWindowTest::button1KeysSolveAgain_data() {
  QTest::addColumn<int>("key");

  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  QTest::newRow("Space") << int(Qt::Key_Space);
}

// After a click the focus stays on Button1 beneath the table, so a key solves again with the
// current field texts.
void MainWindowTest::button1KeysSolveAgain() {
  QFETCH(int, key);

  ClickSolve();
  auto* button1 = Find<QPushButton>("Button1");
  QCOMPARE(QApplication::focusWidget(), button1);
  Edit(1)->setText(QStringLiteral("2"));

  QTest::keyClick(button1, Qt::Key(key));

  QCOMPARE(Grid()->Cell(1, 1), "2");
  QCOMPARE(QApplication::focusWidget(), button1);
}

void MainWindowTest::separatorFollowsLocale_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("error");

  QTest::newRow("point: the example is refused") << QLocale::c() << "'1,14' is not a valid floating point value.";
  QTest::newRow("comma, German") << QLocale(QLocale::German, QLocale::Germany) << "";
  QTest::newRow("comma, Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "";
}

// The separator is re-read when the locale changes; with a point, the example's commas are no
// numbers and the table is never shown.
void MainWindowTest::separatorFollowsLocale() {
  QFETCH(QLocale, locale);
  QFETCH(QString, error);

  form_->setLocale(locale);
  ClickSolve();

  if (error.isEmpty()) {
    VerifyResultsState(true);
  } else {
    QCOMPARE(boxes_.TakeErrors(), QStringList{error});
    VerifyEntryState();
  }
}

void MainWindowTest::answerFaceDrawsCyrillic_data() {
  QTest::addColumn<QString>("text");

  QTest::newRow("Label12") << QString::fromUtf8("ОТВЕТ:");
  QTest::newRow("Label13") << "x3= -0,8604";
  QTest::newRow("Label14") << "x2= 0,0100";
  QTest::newRow("Label15") << "x1= 0,2266";
}

// The answer's face is one of the comic faces asked for and draws every character of its label
// itself: a face without Cyrillic would leave "ОТВЕТ" to a fallback family beside its own colon.
void MainWindowTest::answerFaceDrawsCyrillic() {
  QFETCH(QString, text);

  const QFont font = Find<QLabel>(QString::fromLatin1(QTest::currentDataTag()))->font();
  const QString face = QFontInfo(font).family();
  QVERIFY2(font.families().contains(face), qPrintable(face));
  for (const QFontDatabase::WritingSystem script : {QFontDatabase::Latin, QFontDatabase::Cyrillic}) {
    const QRawFont raw = QRawFont::fromFont(font, script);
    QCOMPARE(raw.familyName(), face);
    for (const QChar c : text) QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
  }
}

void MainWindowTest::fixedFrameHints_data() {
  QTest::addColumn<int>("flags");
  QTest::addColumn<uint>("functions");
  QTest::addColumn<uint>("decorations");

  // Motif bits: functions resize 2, move 4, minimise 8, maximise 16, close 32; decorations
  // border 2, resize handle 4, title 8, menu 16, minimise 32, maximise 64.
  QTest::newRow("main window: move and close only") << -1 << 0x24U << 0x1aU;
  QTest::newRow("dialog with a close box")
      << int(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) << 0x24U << 0x1aU;
  QTest::newRow("buttons asked for stay, resizing does not")
      << int(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
             Qt::WindowCloseButtonHint)
      << 0x3cU << 0x7aU;
}

// The frame announced to an X11 window manager: never a resize function or handle; for the main
// window, no minimise and no maximise either.
void MainWindowTest::fixedFrameHints() {
  QFETCH(int, flags);
  QFETCH(uint, functions);
  QFETCH(uint, decorations);

  const Qt::WindowFlags windowFlags = flags < 0 ? form_->windowFlags() : Qt::WindowFlags(flags);
  const MotifHints hints = FixedFrameHints(windowFlags);
  QCOMPARE(hints.flags, 3U);  // functions and decorations given
  QCOMPARE(hints.functions, functions);
  QCOMPARE(hints.decorations, decorations);
}

// A taskbar shows the program as "Тривекта": the windows are tied to the desktop entry of that
// name, and the main window's icon name is the title while its caption stays the designed one.
void MainWindowTest::taskbarName() {
  QCOMPARE(form_->windowIconText(), QString::fromUtf8("Тривекта"));
  QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("trivekta"));
  QFile entry(QStringLiteral(TRIVEKTA_SOURCE_DIR "/app/%1.desktop").arg(QGuiApplication::desktopFileName()));
  QVERIFY2(entry.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(entry.fileName()));
  const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
  QVERIFY(lines.contains(QString::fromUtf8("Name=Тривекта")));
  QVERIFY(lines.contains(QStringLiteral("StartupWMClass=trivekta")));
}

void MainWindowTest::pastedMegabyte_data() {
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");

  const int megabyte = 1 << 20;
  QTest::newRow("b3 with a megabyte of blanks after it")
      << 12 << QStringLiteral("6,15").leftJustified(megabyte) << true;
  QTest::newRow("a megabyte of digits: beyond every range") << 1 << QString(megabyte, QLatin1Char('7')) << false;
}

// A pasted megabyte reaches the field whole, and the solve judges it by the parse rule: blanks
// after a number are allowed, a number beyond the extended range is refused with its whole text.
void MainWindowTest::pastedMegabyte() {
  QFETCH(int, field);
  QFETCH(QString, text);
  QFETCH(bool, accepted);

  QGuiApplication::clipboard()->setText(text);
  Edit(field)->setFocus();
  Edit(field)->selectAll();
  QTest::keyClick(Edit(field), Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(Edit(field)->text().size(), text.size());

  ClickSolve();

  if (accepted) {
    VerifyResultsState(true);
    QCOMPARE(Text("Label15"), "x1= 0,2266");
  } else {
    QCOMPARE(boxes_.TakeErrors(), QStringList{"'" + text + "' is not a valid floating point value."});
    VerifyEntryState();
  }
}

// An error that leaves any event handler reaches the error box, and the program goes on.
void MainWindowTest::errorFromEventHandlerIsShown() {
  FailingObject failing;
  QEvent event(QEvent::User);
  QVERIFY(QCoreApplication::sendEvent(&failing, &event));
  QCOMPARE(boxes_.TakeErrors(), QStringList{"Floating point overflow."});
}

void MainWindowTest::discardedSeparatorIsExplained_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("hint");  // empty: no hint

  const QString comma = QString::fromUtf8("Дробную часть отделяйте запятой");
  const QString point = QString::fromUtf8(
      "Дробную часть здесь отделяет «.», а набрать можно только цифры, запятую и минус: "
      "дробное число вставьте (Shift+Insert)");
  QTest::newRow("point, comma in force") << QLocale(QLocale::Russian, QLocale::Russia) << "." << comma;
  QTest::newRow("point, point in force") << QLocale::c() << "." << point;
  QTest::newRow("a letter") << QLocale(QLocale::Russian, QLocale::Russia) << "a"
                            << "";
}

// "2.34" typed with a comma in force: the point is still discarded, and a hint by the field says
// why; nothing else changes.
void MainWindowTest::discardedSeparatorIsExplained() {
  QFETCH(QLocale, locale);
  QFETCH(QString, typed);
  QFETCH(QString, hint);

  form_->setLocale(locale);
  QToolTip::hideText();
  QTRY_VERIFY(!QToolTip::isVisible());
  auto* field = Find<QLineEdit>(QStringLiteral("Edit2"));
  field->setFocus();
  field->setText(QStringLiteral("2"));
  QTest::keyClicks(field, typed + QStringLiteral("34"));
  QCOMPARE(field->text(), QStringLiteral("234"));
  if (hint.isEmpty()) {
    QVERIFY(!QToolTip::isVisible());
  } else {
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
  }
}

int main(int argc, char* argv[]) { return RunWindowTest<MainWindowTest>(argc, argv); }

#include "main_window_test.moc"
