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

const QString kEarlier = QString::fromUtf8(" (из предыдущего расчёта)");

QString Description(TStringGrid* grid, int column, int row) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  return table->tableInterface()->cellAt(row, column)->text(QAccessible::Description);
}

}  // namespace

class HintsTest : public QObject {
  Q_OBJECT

 public:
  explicit HintsTest(RecordingBoxes& boxes) : boxes_(boxes) {}

 private slots:
  void init();
  void cleanup();
  void cellHints_data();
  void cellHints();
  void tooltipOnlyOverAHintedCell();
  void answerLines();
  void zeroPivotStop();
  void copyWithCtrlC();
  void copyFromContextMenu();

 private:
  template <class Control>
  Control* Find(const QString& name) const {
    return form_->findChild<Control*>(name);
  }
  TStringGrid* Grid() const { return Find<TStringGrid>(QStringLiteral("StringGrid1")); }
  void Solve(const entry::FieldTexts& fields) {
    for (int k = 1; k <= entry::kFieldCount; ++k)
      Find<QLineEdit>(QStringLiteral("Edit%1").arg(k))->setText(QString::fromStdString(fields[static_cast<std::size_t>(k - 1)]));
    QTest::mouseClick(Find<QPushButton>(QStringLiteral("Button1")), Qt::LeftButton);
  }
  void VerifyCopied(const QMimeData* data) const;

  RecordingBoxes& boxes_;
  std::unique_ptr<TForm1> form_;
};

void HintsTest::init() {
  form_ = std::make_unique<TForm1>(boxes_);
  form_->show();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void HintsTest::cleanup() {
  form_.reset();
  QCOMPARE(boxes_.TakeMessages(), QStringList());
  QCOMPARE(boxes_.TakeErrors(), QStringList());
}

void HintsTest::cellHints_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("hint");
  auto row = [](const char* name, int column, int r, const char* hint) {
    QTest::newRow(name) << column << r << QString::fromUtf8(hint);
  };
  row("given", 2, 1, "Строка 1, столбец x2: a12 = -2,15 (коэффициент системы; дальше в расчёте используется само это число)");
  row("E of a given row", 5, 3,
      "Строка 3, столбец E: ((a31 + a32) + a33) + b3 = ((0,42 + (-1,13)) + 7,05) + 6,15 = 12,49 → 12,4900 (дальше в "
      "расчёте используется 12,4900)");
  row("committed", 2, 4,
      "Строка 4, столбец x2: a12 / a11 = -2,15 / 1,14 = -1,885964912… → -1,8860 (дальше в расчёте используется -1,8860)");
  row("short general", 6, 4,
      "Строка 4, столбец S: ((v(1,4) + v(2,4)) + v(3,4)) + v(4,4) = ((1,0000 + (-1,8860)) + (-4,4825)) + (-3,6491) = "
      "-9,0176 → -9,0176 (до 5 значащих цифр; дальше в расчёте используется -9,0176); E − S = 0,0001");
  row("S", 6, 7,
      "Строка 7, столбец S: (v(2,7) + v(3,7)) + v(4,7) = (1,0000 + 6,0529) + 5,2181 = 12,271 → 12,2710 (дальше в расчёте "
      "используется 12,2710); E − S = -0,0004");
  row("one-cell", 1, 12, "Строка 12, столбец x1: v(1,4) = 1,0000 → 1,0000 (только показывается, обратно не читается)");
  row("column 7", 7, 10,
      "Строка 10, столбец «невязки»: поправка к x3, v(7,9) = 0,00004096856280… → 0,0000 (только показывается; дальше в "
      "расчёте используется неокруглённое 0,00004096856280…)");
  row("heading", 4, 0, "");
  row("block label", 0, 5, "");
  row("never written", 1, 5, "");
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
  const QPoint overCell = TStringGrid::CellRect(2, 4).center();
  QHelpEvent over(QEvent::ToolTip, overCell, Grid()->mapToGlobal(overCell));
  QApplication::sendEvent(Grid(), &over);
  QTRY_VERIFY(QToolTip::isVisible());
  QVERIFY(QToolTip::text().contains(QString::fromUtf8("a12 / a11 = -2,15 / 1,14")));

  const QPoint overHeading = TStringGrid::CellRect(2, 0).center();
  QHelpEvent heading(QEvent::ToolTip, overHeading, Grid()->mapToGlobal(overHeading));
  QApplication::sendEvent(Grid(), &heading);
  QTRY_VERIFY(!QToolTip::isVisible());
}

void HintsTest::answerLines() {
  Solve(entry::kExampleSystem);
  const QString x2 = QString::fromUtf8(
      "x2 из таблицы (строка 11) 0,0102 + поправка (-0,0002247349063…) = 0,009975265094… → 0,0100. Точное решение: "
      "x2 = 0,009975245020…; погрешность ответа 0,00002475498007… — меньше 0,0001.");
  QLabel* line = Find<QLabel>(QStringLiteral("Label14"));
  QCOMPARE(line->accessibleDescription(), x2);
  QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description), x2);
  QVERIFY(line->toolTip().contains(x2.toHtmlEscaped()));
  QCOMPARE(line->text(), QStringLiteral("x2= 0,0100"));  // the answer itself is untouched
  QVERIFY(Find<QLabel>(QStringLiteral("Label15"))->accessibleDescription().startsWith(QStringLiteral("x1 ")));
  QVERIFY(Find<QLabel>(QStringLiteral("Label13"))->accessibleDescription().startsWith(QStringLiteral("x3 ")));
}

// A stop explains itself at its cell; cells it did not reach keep their texts and hints from the
// solve before, marked so; the answer lines keep the earlier answer and its hints.
void HintsTest::zeroPivotStop() {
  Solve(entry::kExampleSystem);
  const QString earlierAnswerHint = Find<QLabel>(QStringLiteral("Label15"))->accessibleDescription();
  const QString earlierRow7 = Grid()->CellHint(3, 7);
  Solve({"1", "2", "3", "6", "2", "4", "1", "7", "1", "1", "1", "3"});
  QCOMPARE(boxes_.TakeErrors(), QStringList{QStringLiteral("Invalid floating point operation.")});

  QCOMPARE(Grid()->CellHint(2, 7),
           QString::fromUtf8("Строка 7, столбец x2: v(2,5) / v(2,5) = 0,0000 / 0,0000 — расчёт остановлен: Invalid floating "
                             "point operation"));
  QCOMPARE(Grid()->CellHint(2, 5),
           QString::fromUtf8("Строка 5, столбец x2: a22 − a21·v(2,4) = 4 − 2·2,0000 = 0 → 0,0000 (дальше в расчёте "
                             "используется 0,0000)"));
  QCOMPARE(Grid()->CellHint(3, 7), earlierRow7 + kEarlier);
  QCOMPARE(Grid()->Cell(3, 7), QStringLiteral("6,0529"));
  QCOMPARE(Find<QLabel>(QStringLiteral("Label15"))->accessibleDescription(), earlierAnswerHint);

  // Solved again, every cell is this solve's: no mark, and the stop's explanation is gone.
  Solve(entry::kExampleSystem);
  QCOMPARE(Grid()->CellHint(3, 7), earlierRow7);
  QVERIFY(Grid()->CellHint(2, 7).contains(QString::fromUtf8("v(2,5) / v(2,5) = -0,5291 / (-0,5291) = 1 → 1,0000")));
}

void HintsTest::VerifyCopied(const QMimeData* data) const {
  QVERIFY(data != nullptr);
  const QStringList lines = data->text().split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 14);  // 13 rows, each ended by a line break
  QCOMPARE(lines[0], QString::fromUtf8("\tx1\tx2\tx3\tсвободные\tE\tS\tневязки"));
  QCOMPARE(lines[4], QStringLiteral("\t1,0000\t-1,8860\t-4,4825\t-3,6491\t-9,0175\t-9,0176\t-0,0001"));
  QCOMPARE(lines[12], QStringLiteral("\t1,0000\t\t\t0,2269\t1,2269\t\t-0,0003"));
  const QString html = data->html();
  QVERIFY(html.startsWith(QStringLiteral("<table><tr><td></td><td>x1</td>")));
  QCOMPARE(html.count(QStringLiteral("<tr>")), 13);
  QCOMPARE(html.count(QStringLiteral("<td>")), 13 * 8);
  QVERIFY(html.contains(QString::fromUtf8("<td>свободные</td>")));
}

void HintsTest::copyWithCtrlC() {
  Solve(entry::kExampleSystem);
  QApplication::clipboard()->clear();
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
  VerifyCopied(QApplication::clipboard()->mimeData());
  QCOMPARE(Grid()->CurrentCell(), QPoint(1, 1));  // copying selects and changes nothing
  QCOMPARE(Grid()->Cell(2, 4), QStringLiteral("-1,8860"));
}

void HintsTest::copyFromContextMenu() {
  Solve(entry::kExampleSystem);
  QApplication::clipboard()->clear();
  std::unique_ptr<QMenu> menu(Grid()->CreateContextMenu(nullptr));
  QCOMPARE(menu->actions().size(), 1);
  QCOMPARE(menu->actions()[0]->text(), QString::fromUtf8("Копировать таблицу"));
  menu->actions()[0]->trigger();
  VerifyCopied(QApplication::clipboard()->mimeData());
}

int main(int argc, char* argv[]) { return RunWindowTest<HintsTest>(argc, argv); }

#include "hints_test.moc"
