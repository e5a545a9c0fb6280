// The table's hints and descriptions, the answer lines' hints, and copying the table, in the
// main window as the user drives it.
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

#include "app/StringGrid.h"
#include "app/Unit1.h"
#include "WindowTestMain.h"
#include "entry/entry.h"

namespace {

// The suffix expected on hints carried over from the solve before a stop. It is compared by exact
// concatenation, leading space included.
const QString kEarlier = QString::fromUtf8(" (из предыдущего расчёта)");

// Reads a cell's description the way a screen reader would, through the grid's accessible table
// interface.
QString Description(TStringGrid* grid, int column, int row) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  // The accessible cellAt takes the row first, while the grid's own calls and this helper take the
  // column first.
  return table->tableInterface()->cellAt(row, column)->text(QAccessible::Description);
}

}  // namespace

// Each test builds a new TForm1 on the RecordingBoxes given to the constructor, drives it through
// its fields and buttons, and inspects the grid, labels and clipboard. The boxes outlive every
// form, and cleanup requires each test to have taken every message and error it caused.
class HintsTest : public QObject {
  Q_OBJECT

 public:
  // The boxes are held by reference, so they must outlive this test object.
  explicit HintsTest(RecordingBoxes& boxes) : boxes_(boxes) {}

 private slots:
  void init();
  void cleanup();
  void cellHints_data();
  void cellHints();
  void headingHints();
  void tooltipOnlyOverAHintedCell();
  void answerLines();
  void zeroPivotStop();
  void copyWithCtrlC();
  void copyFromContextMenu();
  void copyAfterAStop();

 private:
  // Looks up a child of the form by object name and type; findChild returns null when there is
  // none.
  template <class Control>
  Control* Find(const QString& name) const {
    return form_->findChild<Control*>(name);
  }
  TStringGrid* Grid() const { return Find<TStringGrid>(QStringLiteral("StringGrid1")); }
  // Fills Edit1 to Edit(kFieldCount) in order, field k from index k-1, then clicks Button1. The
  // tests read results right after the click, so they rely on the solve finishing inside it.
  void Solve(const entry::FieldTexts& fields) {
    for (int k = 1; k <= entry::kFieldCount; ++k)
      Find<QLineEdit>(QStringLiteral("Edit%1").arg(k))
          ->setText(QString::fromStdString(fields[static_cast<std::size_t>(k - 1)]));
    QTest::mouseClick(Find<QPushButton>(QStringLiteral("Button1")), Qt::LeftButton);
  }
  void VerifyCopied(const QMimeData* data) const;

  RecordingBoxes& boxes_;
  std::unique_ptr<TForm1> form_;
};

// The window must be active before each test, because tooltips, key clicks and focus depend on it.
void HintsTest::init() {
  form_ = std::make_unique<TForm1>(boxes_);
  form_->show();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

// The form is destroyed before the boxes are checked. A test that expects a message or error must
// take it itself, as zeroPivotStop does; anything left over fails the test here.
void HintsTest::cleanup() {
  form_.reset();
  QCOMPARE(boxes_.TakeMessages(), QStringList());
  QCOMPARE(boxes_.TakeErrors(), QStringList());
}

// Each row gives a cell as column and row, plus its full expected hint after solving the example
// system. An empty hint means no step writes that cell.
void HintsTest::cellHints_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("hint");
  auto row = [](const char* name, int column, int r, const char* hint) {
    QTest::newRow(name) << column << r << QString::fromUtf8(hint);
  };
  row("given", 2, 1,
      "Строка 1 (блок A, уравнение 1), столбец x2: a12 = -2,15 (коэффициент системы; дальше в расчёте используется само "
      "это число)");
  row("plain decimal", 5, 1,
      "Строка 1 (блок A, уравнение 1), столбец E: E1 = ((a11 + a12) + a13) + b1 = ((1,14 + (-2,15)) + (-5,11)) + (-4,16) "
      "= -10,28 → -10,2800 (дальше в расчёте используется -10,2800)");
  // This hint shows the unrounded quotient, its four-decimal form, and the value used later.
  row("committed", 2, 4,
      "Строка 4 (блок A, уравнение 1, делённое на a11), столбец x2: a′12 = a12 / a11 = -2,15 / 1,14 = -1,8859649122807 → "
      "-1,8860 (дальше в расчёте используется -1,8860)");
  // The two ties: the stored values lie just below them, and the hints show the digits that say so.
  row("tie in x3", 3, 6,
      "Строка 6 (блок A1, уравнение 3 без x1), столбец x3: a′33 = a33 − a31·a′13 = 7,05 − 0,42·(-4,4825) = "
      "8,932649999999999 → 8,9326 (дальше в расчёте используется 8,9326)");
  // 12,4900 − 0,42·(-9,0175) = 12,4900 + 3,78735 = 16,27735 exactly. The stored value,
  // 16,277349999999998, lies just below that, so it rounds to 16,2773.
  row("tie in E", 5, 6,
      "Строка 6 (блок A1, уравнение 3 без x1), столбец E: E′3 = E3 − a31·E′1 = 12,4900 − 0,42·(-9,0175) = "
      "16,277349999999998 → 16,2773 (дальше в расчёте используется 16,2773)");
  // The hint ends with the check difference E″2 − S″2 for the row.
  row("S", 6, 7,
      "Строка 7 (блок A1, строка 5, делённая на a′22), столбец S: S″2 = (a″22 + a″23) + b″2 = (1,0000 + 6,0529) + 5,2181 "
      "= 12,271 → 12,2710 (дальше в расчёте используется 12,2710); E″2 − S″2 = -0,0004");
  row("one-cell", 1, 12,
      "Строка 12 (блок B, x1), столбец x1: a′11 = 1,0000 → 1,0000 (только показывается, обратно не читается)");
  // The correction is shown rounded to 0,0000, but the hint states that the unrounded value is
  // carried on.
  row("column 7", 7, 10,
      "Строка 10 (блок B, x3), столбец «невязки»: поправка к x3, δx3 = ε‴3 = 0,0000409685628026076 → 0,0000 (только "
      "показывается; дальше в расчёте используется неокруглённое 0,0000409685628026076)");
  // Cell (1,5) is also the empty cell that tooltipOnlyOverAHintedCell hovers.
  row("never written", 1, 5, "");
}

// Every heading and every cell of column 0 says what its column or block holds; so does the
// corner.
void HintsTest::headingHints() {
  // The headings are checked after a solve, so the test covers the state the user sees.
  Solve(entry::kExampleSystem);
  for (int column = 0; column < TStringGrid::kColumns; ++column)
    QVERIFY2(!Grid()->CellHint(column, 0).isEmpty(), qPrintable(QStringLiteral("heading %1").arg(column)));
  for (int row = 1; row < TStringGrid::kRows; ++row)
    QVERIFY2(!Grid()->CellHint(0, row).isEmpty(), qPrintable(QStringLiteral("row %1").arg(row)));
  QVERIFY(Grid()->CellHint(4, 0).startsWith(QString::fromUtf8("Столбец «свободные»: свободные члены")));
  QVERIFY(Grid()->CellHint(0, 5).startsWith(QString::fromUtf8("Блок A1: x1 исключён")));
  // Rows 5 and 6 both belong to block A1, so their column-0 hints must be identical.
  QCOMPARE(Grid()->CellHint(0, 6), Grid()->CellHint(0, 5));  // the block's rows tell the same
  // Headings give screen readers the same text as the hint, just as data cells do in cellHints.
  QCOMPARE(Description(Grid(), 6, 0), Grid()->CellHint(6, 0));
}

// The hint and the screen reader's description are one text.
void HintsTest::cellHints() {
  QFETCH(int, column);
  QFETCH(int, row);
  QFETCH(QString, hint);
  Solve(entry::kExampleSystem);
  QCOMPARE(Grid()->CellHint(column, row), hint);
  QCOMPARE(Description(Grid(), column, row), hint);
}

void HintsTest::tooltipOnlyOverAHintedCell() {
  Solve(entry::kExampleSystem);
  // CellRect is static and gives the cell's rectangle in grid coordinates; cell (2,4) is the
  // "committed" cell from cellHints_data.
  const QPoint overCell = TStringGrid::CellRect(2, 4).center();
  // Sending a QHelpEvent directly avoids depending on real mouse hover timing.
  QHelpEvent over(QEvent::ToolTip, overCell, Grid()->mapToGlobal(overCell));
  QApplication::sendEvent(Grid(), &over);
  // QTRY_VERIFY polls because the tooltip may appear only after the event loop runs.
  QTRY_VERIFY(QToolTip::isVisible());
  QVERIFY(QToolTip::text().contains(QString::fromUtf8("a12 / a11 = -2,15 / 1,14")));

  const QPoint overEmpty = TStringGrid::CellRect(1, 5).center();  // a cell no step writes
  QHelpEvent empty(QEvent::ToolTip, overEmpty, Grid()->mapToGlobal(overEmpty));
  QApplication::sendEvent(Grid(), &empty);
  // A tooltip is still showing from the previous step, so this checks that an unhinted cell hides
  // it rather than leaving it up.
  QTRY_VERIFY(!QToolTip::isVisible());
}

void HintsTest::answerLines() {
  Solve(entry::kExampleSystem);
  // Worked example: 0,0102 + (-0,000224734906334143) = 0,00997526509366586, which rounds to
  // 0,0100. Its distance from the exact 0,009975245020… is about 0,0000247, below 0,0001.
  const QString x2 = QString::fromUtf8(
      "x2 = x2 из таблицы + поправка δx2 = 0,0102 + (-0,000224734906334143) = 0,00997526509366586 → 0,0100. Точное "
      "решение: x2 = 0,009975245020…; погрешность ответа 0,00002475498007… — меньше 0,0001.");
  QLabel* line = Find<QLabel>(QStringLiteral("Label14"));
  QCOMPARE(line->accessibleDescription(), x2);
  QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description), x2);
  // The text appears HTML-escaped inside the tooltip, so the expected text is escaped before
  // comparing.
  QVERIFY(line->toolTip().contains(x2.toHtmlEscaped()));
  QCOMPARE(line->text(), QStringLiteral("x2= 0,0100"));  // the answer itself is untouched
  QVERIFY(Find<QLabel>(QStringLiteral("Label15"))->accessibleDescription().startsWith(QStringLiteral("x1 = ")));
  QVERIFY(Find<QLabel>(QStringLiteral("Label13"))->accessibleDescription().startsWith(QStringLiteral("x3 = ")));
}

// A stop explains itself at its cell; cells it did not reach keep their texts and hints from the
// solve before, marked so; the answer lines keep the earlier answer, and their hints are marked too.
void HintsTest::zeroPivotStop() {
  Solve(entry::kExampleSystem);
  // The answer hint and the row 7 hint are saved from the good solve, so the stop can be checked
  // against them.
  const QString earlierAnswerHint = Find<QLabel>(QStringLiteral("Label15"))->accessibleDescription();
  const QString earlierRow7 = Grid()->CellHint(3, 7);
  // These fields give a′12 = 2 / 1 = 2 and then a′22 = 4 − 2·2 = 0, so the solve stops at the
  // pivot in row 5.
  Solve({"1", "2", "3", "6", "2", "4", "1", "7", "1", "1", "1", "3"});
  // Taking the error here is required, or cleanup would find it and fail.
  QCOMPARE(boxes_.TakeErrors(), QStringList{QStringLiteral("Invalid floating point operation.")});

  // The fault's hint is Russian; the error box keeps the program's own message.
  const QString fault = Grid()->CellHint(2, 7);
  QVERIFY(
      fault.contains(QString::fromUtf8("— расчёт остановлен: ведущий элемент a′22 (строка 5, столбец x2) равен нулю")));
  // The English message goes only to the error box; it must not leak into the cell hint.
  QVERIFY(!fault.contains(QStringLiteral("Invalid")));
  QCOMPARE(
      Grid()->CellHint(2, 5),
      QString::fromUtf8("Строка 5 (блок A1, уравнение 2 без x1), столбец x2: a′22 = a22 − a21·a′12 = 4 − 2·2,0000 = 0 "
                        "→ 0,0000 (дальше в расчёте используется 0,0000)"));
  // Row 7 lies beyond the stop, so it keeps the earlier hint with the marker appended.
  QCOMPARE(Grid()->CellHint(3, 7), earlierRow7 + kEarlier);
  // The cell's shown value is also the one from the earlier solve.
  QCOMPARE(Grid()->Cell(3, 7), QStringLiteral("6,0529"));
  QLabel* x1Line = Find<QLabel>(QStringLiteral("Label15"));
  QCOMPARE(x1Line->accessibleDescription(), earlierAnswerHint + kEarlier);
  QVERIFY(x1Line->toolTip().contains(kEarlier));
  QCOMPARE(x1Line->text(), QStringLiteral("x1= 0,2266"));

  // A second stop marks nothing twice.
  Solve({"1", "2", "3", "6", "2", "4", "1", "7", "1", "1", "1", "3"});
  // The repeated stop raises the same single error.
  QCOMPARE(boxes_.TakeErrors(), QStringList{QStringLiteral("Invalid floating point operation.")});
  // The description carries one marker, not two, after a second stop.
  QCOMPARE(x1Line->accessibleDescription(), earlierAnswerHint + kEarlier);

  // Solved again, every cell is this solve's: no mark, and the stop's explanation is gone.
  Solve(entry::kExampleSystem);
  // A fresh solve rewrites row 7, so the marker must be gone.
  QCOMPARE(Grid()->CellHint(3, 7), earlierRow7);
  // Cell (2,7), which held the stop's explanation, is back to its ordinary step hint.
  QVERIFY(Grid()->CellHint(2, 7).contains(QString::fromUtf8("a″22 = a′22 / a′22 = -0,5291 / (-0,5291) = 1 → 1,0000")));
  QCOMPARE(x1Line->accessibleDescription(), earlierAnswerHint);
}

// Checks both clipboard forms. The text form has 13 tab-separated table rows, an empty line, the
// answer block and the exact solution. The HTML form has one bordered table followed by
// paragraphs.
void HintsTest::VerifyCopied(const QMimeData* data) const {
  QVERIFY(data != nullptr);
  // Every line ends in a newline, so the split leaves a final empty string; the expected list
  // includes it.
  const QStringList lines = data->text().split(QLatin1Char('\n'));
  // The leading tab stands for the empty corner cell.
  QCOMPARE(lines[0], QString::fromUtf8("\tx1\tx2\tx3\tсвободные\tE\tS\tневязки"));
  QCOMPARE(lines[4], QStringLiteral("\t1,0000\t-1,8860\t-4,4825\t-3,6491\t-9,0175\t-9,0176\t-0,0001"));
  // Cells with nothing in them stay empty between the tabs, so the columns remain aligned.
  QCOMPARE(lines[12], QStringLiteral("\t1,0000\t\t\t0,2269\t1,2269\t\t-0,0003"));
  // Below the table, after an empty line: the answer as the window shows it and the exact solution.
  QCOMPARE(lines.mid(13), QStringList({QString(), QString::fromUtf8("ОТВЕТ:"), QStringLiteral("x1= 0,2266"),
                                       QStringLiteral("x2= 0,0100"), QStringLiteral("x3= 0,8604"),
                                       QString::fromUtf8("Точное решение: x1 = 0,2265790551…, x2 = 0,009975245020…, "
                                                         "x3 = 0,8604409679…"),
                                       QString()}));
  const QString html = data->html();
  QVERIFY(html.startsWith(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\"")));
  // Thirteen rows: the heading row plus twelve table rows.
  QCOMPARE(html.count(QStringLiteral("<tr>")), 13);
  // Row 0 and column 0 are header cells, the rest data cells.
  QCOMPARE(html.count(QStringLiteral("<th>")), 8 + 12);
  // Twelve data rows times seven data columns gives 84 data cells.
  QCOMPARE(html.count(QStringLiteral("<td>")), 12 * 7);
  QVERIFY(html.contains(QString::fromUtf8("<th>свободные</th>")));
  // An unwritten cell is still emitted as an empty <td>, which keeps the columns aligned.
  QVERIFY(html.contains(QString::fromUtf8("<tr><th>A1</th><td></td><td>-0,5291</td>")));
  QVERIFY(
      html.contains(QString::fromUtf8("</table><p>ОТВЕТ:</p><p>x1= 0,2266</p><p>x2= 0,0100</p><p>x3= 0,8604</p>"
                                      "<p>Точное решение: x1 = 0,2265790551…")));
  QVERIFY(html.endsWith(QStringLiteral("</body></html>")));
}

void HintsTest::copyWithCtrlC() {
  Solve(entry::kExampleSystem);
  // The clipboard is cleared first, so a copy left over from an earlier test cannot pass.
  QApplication::clipboard()->clear();
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
  VerifyCopied(QApplication::clipboard()->mimeData());
  // Ctrl+C must not move the current cell or alter any cell text.
  QCOMPARE(Grid()->CurrentCell(), QPoint(1, 1));  // copying selects and changes nothing
  QCOMPARE(Grid()->Cell(2, 4), QStringLiteral("-1,8860"));
}

void HintsTest::copyFromContextMenu() {
  Solve(entry::kExampleSystem);
  QApplication::clipboard()->clear();
  // The menu is built directly and its action triggered, so no popup has to be shown.
  std::unique_ptr<QMenu> menu(Grid()->CreateContextMenu(nullptr));
  // The grid's menu must hold exactly one command.
  QCOMPARE(menu->actions().size(), 1);
  QCOMPARE(menu->actions()[0]->text(), QString::fromUtf8("Копировать таблицу"));
  menu->actions()[0]->trigger();
  VerifyCopied(QApplication::clipboard()->mimeData());
}

// A stopped solve leaves the earlier answer in view, and a copy says whose it is; with no answer
// in view a copy carries none.
void HintsTest::copyAfterAStop() {
  // The same zero-pivot fields used in zeroPivotStop.
  const entry::FieldTexts zeroPivot = {"1", "2", "3", "6", "2", "4", "1", "7", "1", "1", "1", "3"};
  Solve(entry::kExampleSystem);
  Solve(zeroPivot);
  QCOMPARE(boxes_.TakeErrors().size(), 1);
  // CopyTable is called directly; it is the same copy that Ctrl+C and the menu perform.
  Grid()->CopyTable();
  QStringList lines = QApplication::clipboard()->mimeData()->text().split(QLatin1Char('\n'));
  QCOMPARE(lines[14], QString::fromUtf8("ОТВЕТ: (из предыдущего расчёта)"));
  QCOMPARE(lines[15], QStringLiteral("x1= 0,2266"));

  // The test expects Button2 to leave no answer in view, so the next stopped solve has none to
  // carry over.
  QTest::mouseClick(Find<QPushButton>(QStringLiteral("Button2")), Qt::LeftButton);
  Solve(zeroPivot);
  QCOMPARE(boxes_.TakeErrors().size(), 1);
  Grid()->CopyTable();
  lines = QApplication::clipboard()->mimeData()->text().split(QLatin1Char('\n'));
  // The 13 rows each end in a newline, so the split gives 14 pieces, the last one empty.
  QCOMPARE(lines.size(), 14);  // the 13 rows only
}

int main(int argc, char* argv[]) { return RunWindowTest<HintsTest>(argc, argv); }

#include "hints_test.moc"
