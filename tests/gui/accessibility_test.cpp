// What a screen reader reads and drives, through the accessible interfaces that Qt serves on the
// desktop's accessibility bus: the fields by the elements they fill, the calculation table cell by
// cell after a complete and after a stopped solve, the answer lines, every label and button, the
// logo and the About window.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/Application.h"
#include "app/Image.h"
#include "app/StringGrid.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "MainWindowFixture.h"
#include "WindowTestMain.h"
#include "tests/support/example_table.h"

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Every name below an interface, depth first: what a reader that walks the tree can find.
void CollectNames(QAccessibleInterface* node, QStringList& names) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    names << child->text(QAccessible::Name);
    CollectNames(child, names);
  }
}

QStringList NamesBelow(QWidget* window) {
  QStringList names;
  CollectNames(Accessible(window), names);
  return names;
}

// Whatever a label or a button shows, with its kind; other widgets have no text to compare.
std::optional<QString> ShownText(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<const QPushButton*>(control)) return button->text();
  return std::nullopt;
}

}  // namespace

class AccessibilityTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 public:
  explicit AccessibilityTest(RecordingBoxes& boxes) : MainWindowFixture(boxes) {}

 private slots:
  void init();
  void cleanup();

  void fieldNames_data();
  void fieldNames();
  void tableShownAndHiddenWithGrid();
  void completeSolve();
  void zeroPivotStopsSolve_data();
  void zeroPivotStopsSolve();
  void driveThroughInterfaces();

  void cellPlaces_data();
  void cellPlaces();
  void currentCellIsSelectedAndFocused();
  void cellsLiveWithTheGrid();

  void labelsAndButtonsReadTheirTexts();
  void logoIsNamedAndPressable();
  void aboutWindowReadsItsTexts();

 private:
  TStringGrid* Grid() const { return Find<TStringGrid>(QStringLiteral("StringGrid1")); }
  QAccessibleInterface* Table() const { return Accessible(Grid()); }
  QAccessibleInterface* CellAt(int row, int column) const { return Table()->tableInterface()->cellAt(row, column); }
  QString Read(int row, int column) const { return CellAt(row, column)->text(QAccessible::Name); }
  QString ReadLabel(const char* name) const {
    return Accessible(Find<QLabel>(QLatin1String(name)))->text(QAccessible::Name);
  }
  void VerifyTableReadsGrid() const;
};

void AccessibilityTest::init() { StartMainWindow(); }

void AccessibilityTest::cleanup() { StopMainWindow(); }

// Every cell, headings included, reads exactly what the grid holds, whether a reader asks by row
// and column or walks the children; and each cell knows where it stands.
void AccessibilityTest::VerifyTableReadsGrid() const {
  QAccessibleInterface* table = Table();
  for (int row = 0; row < TStringGrid::kRows; ++row) {
    for (int column = 0; column < TStringGrid::kColumns; ++column) {
      const QByteArray where = QStringLiteral("(%1, %2)").arg(column).arg(row).toUtf8();
      QAccessibleInterface* cell = CellAt(row, column);
      QVERIFY2(cell != nullptr, where);
      QVERIFY2(cell->text(QAccessible::Name) == Grid()->Cell(column, row), where);
      QVERIFY2(table->child(TStringGrid::CellIndex(column, row)) == cell, where);
      QVERIFY2(table->indexOfChild(cell) == TStringGrid::CellIndex(column, row), where);
      QVERIFY2(cell->tableCellInterface()->rowIndex() == row, where);
      QVERIFY2(cell->tableCellInterface()->columnIndex() == column, where);
      QVERIFY2(cell->parent() == table, where);
    }
  }
}

void AccessibilityTest::fieldNames_data() {
  QTest::addColumn<QString>("name");

  const char* const names[] = {"a11", "a12", "a13", "b1", "a21", "a22", "a23", "b2", "a31", "a32", "a33", "b3"};
  for (int k = 1; k <= 12; ++k) QTest::newRow(qPrintable(QStringLiteral("Edit%1").arg(k))) << names[k - 1];
}

// A field is named after the element that it fills, and a reader gets its text as typed.
void AccessibilityTest::fieldNames() {
  QFETCH(QString, name);

  auto* field = Find<QLineEdit>(QString::fromLatin1(QTest::currentDataTag()));
  field->setText(QStringLiteral("-12,5"));
  QAccessibleInterface* accessible = Accessible(field);
  QCOMPARE(accessible->text(QAccessible::Name), name);
  QCOMPARE(accessible->role(), QAccessible::EditableText);
  QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("-12,5"));
  QAccessibleTextInterface* text = accessible->textInterface();
  QVERIFY(text != nullptr);
  QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("-12,5"));
}

// The table is named, has the grid's shape and is in view exactly while the grid is.
void AccessibilityTest::tableShownAndHiddenWithGrid() {
  QAccessibleInterface* table = Table();
  QCOMPARE(table->role(), QAccessible::Table);
  QCOMPARE(table->text(QAccessible::Name), QString::fromUtf8("Расчетная таблица"));
  QCOMPARE(table->tableInterface()->rowCount(), 13);
  QCOMPARE(table->tableInterface()->columnCount(), 8);
  QCOMPARE(table->childCount(), 104);
  QVERIFY(table->state().invisible);
  QVERIFY(CellAt(5, 3)->state().invisible);
  QCOMPARE(Read(5, 3), QString());

  ClickSolve();
  QVERIFY(!table->state().invisible);
  QVERIFY(!CellAt(5, 3)->state().invisible);

  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
  QVERIFY(table->state().invisible);
  QVERIFY(CellAt(5, 3)->state().invisible);
  QCOMPARE(Read(5, 3), "-3,2026");  // hidden, not cleared
}

void AccessibilityTest::completeSolve() {
  ClickSolve();

  for (int r = 0; r < TStringGrid::kRows; ++r)
    for (int c = 0; c < TStringGrid::kColumns; ++c)
      QCOMPARE(Read(r, c), QString::fromUtf8(golden::kExampleTable[r][c]));
  VerifyTableReadsGrid();
  QCOMPARE(ReadLabel("Label12"), QString::fromUtf8("ОТВЕТ:"));
  QCOMPARE(ReadLabel("Label15"), golden::kExampleAnswer[0]);
  QCOMPARE(ReadLabel("Label14"), golden::kExampleAnswer[1]);
  QCOMPARE(ReadLabel("Label13"), golden::kExampleAnswer[2]);
  for (const char* line : {"Label12", "Label13", "Label14", "Label15", "Label17"})
    QVERIFY2(!Accessible(Find<QLabel>(QLatin1String(line)))->state().invisible, line);
}

void AccessibilityTest::zeroPivotStopsSolve_data() {
  QTest::addColumn<bool>("afterSolve");
  QTest::addColumn<QString>("cell24");  // what (2, 4) keeps: the stopped solve never reaches it
  QTest::addColumn<QString>("x1Line");

  QTest::newRow("first solve") << false << ""
                               << "";
  QTest::newRow("after a complete solve") << true << "-1,8860"
                                          << "x1= 0,2266";
}

// A first pivot of "0,0" stops the solve at cell (2, 4). While the error box is open a reader
// finds the table as far as the solve got; afterwards the answer lines read what they read before.
void AccessibilityTest::zeroPivotStopsSolve() {
  QFETCH(bool, afterSolve);
  QFETCH(QString, cell24);
  QFETCH(QString, x1Line);

  if (afterSolve) ClickSolve();
  Find<QLineEdit>("Edit1")->setText(QStringLiteral("0,0"));
  QStringList readWhileOpen;
  boxes_.whileOpen = [&] {
    readWhileOpen << Read(4, 1) << Read(4, 2) << (Table()->state().invisible ? "hidden" : "shown");
  };

  ClickSolve();

  QCOMPARE(boxes_.TakeErrors(), QStringList{"Floating point division by zero."});
  QCOMPARE(readWhileOpen, (QStringList{"1,0000", cell24, "shown"}));
  QCOMPARE(Read(1, 1), "0");
  QCOMPARE(Read(1, 5), "-11,4200");
  VerifyTableReadsGrid();
  QCOMPARE(ReadLabel("Label15"), x1Line);
  QCOMPARE(bool(Accessible(Find<QLabel>("Label15"))->state().invisible), !afterSolve);
}

// What a client of the accessibility bus does: set each field's text, press "Решить систему",
// read the table and the answer. The press is Qt's own press action, which clicks a moment later.
void AccessibilityTest::driveThroughInterfaces() {
  const QStringList system = {"2", "1", "-1", "8", "-3", "-1", "2", "-11", "-2", "1", "2", "-3"};
  for (int k = 1; k <= 12; ++k) {
    QAccessibleInterface* field = Accessible(Find<QLineEdit>(QStringLiteral("Edit%1").arg(k)));
    QAccessibleEditableTextInterface* editable = field->editableTextInterface();
    QVERIFY(editable != nullptr);
    editable->replaceText(0, field->textInterface()->characterCount(), system.at(k - 1));
  }
  auto* button1 = Find<QPushButton>("Button1");
  QAccessibleInterface* solve = Accessible(button1);
  QCOMPARE(solve->text(QAccessible::Name), QString::fromUtf8("Решить систему"));
  QSignalSpy clicked(button1, &QPushButton::clicked);

  solve->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

  QVERIFY(clicked.wait());
  QVERIFY(!Table()->state().invisible);
  QCOMPARE(Read(1, 1), "2");
  QCOMPARE(Read(3, 4), "-3");
  QCOMPARE(Read(12, 4), "2,0000");
  QCOMPARE(Read(9, 7), "0,0000");
  VerifyTableReadsGrid();
  QCOMPARE(ReadLabel("Label15"), "x1= 2,0000");
  QCOMPARE(ReadLabel("Label14"), "x2= 3,0000");
  QCOMPARE(ReadLabel("Label13"), "x3= -1,0000");
}

void AccessibilityTest::cellPlaces_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("column");

  QTest::newRow("corner heading (0, 0)") << 0 << 0;
  QTest::newRow("heading (3, 0)") << 0 << 3;
  QTest::newRow("block label (0, 10)") << 10 << 0;
  QTest::newRow("ordinary (1, 1)") << 1 << 1;
  QTest::newRow("last (7, 12)") << 12 << 7;
}

// A reader that follows the pointer or shows where a cell is: each cell's rectangle on the screen
// is the grid's, and a point in it or on the lines after it finds that cell.
void AccessibilityTest::cellPlaces() {
  QFETCH(int, row);
  QFETCH(int, column);

  ClickSolve();
  const QRect local = TStringGrid::CellRect(column, row);
  const QRect screen(Grid()->mapToGlobal(local.topLeft()), local.size());
  QAccessibleInterface* cell = CellAt(row, column);

  QCOMPARE(cell->rect(), screen);
  QCOMPARE(Table()->childAt(screen.center().x(), screen.center().y()), cell);
  QCOMPARE(Table()->childAt(screen.right() + 1, screen.bottom() + 1), cell);  // the lines after it
  QCOMPARE(cell->role(), QAccessible::Cell);
  QVERIFY(cell->state().readOnly);
  QCOMPARE(cell->state().selectable, row > 0 && column > 0);
}

// The current cell is the one selected; with the focus in the grid it is the focused child, and
// the arrow keys move both.
void AccessibilityTest::currentCellIsSelectedAndFocused() {
  ClickSolve();
  QAccessibleInterface* table = Table();
  QCOMPARE(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{CellAt(1, 1)});
  QVERIFY(CellAt(1, 1)->tableCellInterface()->isSelected());
  QVERIFY(!CellAt(1, 1)->state().focused);
  QCOMPARE(table->focusChild(), nullptr);

  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_Down);
  QTest::keyClick(Grid(), Qt::Key_Right);

  QAccessibleInterface* current = CellAt(2, 2);
  QCOMPARE(table->focusChild(), current);
  QVERIFY(current->state().focused && current->state().selected);
  QVERIFY(!CellAt(1, 1)->state().selected);
  QCOMPARE(current->text(QAccessible::Name), "0,81");
}

// A cell keeps one identity while the grid lives (a reader's reference stays good), and its
// registration goes with the grid.
void AccessibilityTest::cellsLiveWithTheGrid() {
  const QAccessible::Id cell = QAccessible::uniqueId(CellAt(3, 2));
  QCOMPARE(QAccessible::uniqueId(Table()->child(TStringGrid::CellIndex(2, 3))), cell);
  ClickSolve();
  QCOMPARE(QAccessible::uniqueId(CellAt(3, 2)), cell);

  form_.reset();

  QCOMPARE(QAccessible::accessibleInterface(cell), nullptr);
}

// Every label and button of the main window reads as it shows, the answer lines included, and a
// reader that walks the window finds the fields, the table, the answer and the logo.
void AccessibilityTest::labelsAndButtonsReadTheirTexts() {
  ClickSolve();

  int compared = 0;
  for (QWidget* control : form_->findChildren<QWidget*>()) {
    const std::optional<QString> shown = ShownText(control);
    if (!shown) continue;
    QVERIFY2(Accessible(control)->text(QAccessible::Name) == *shown, qPrintable(control->objectName()));
    ++compared;
  }
  QCOMPARE(compared, 17 + 1 + 2);  // Label1 … Label17, LinkLabel1, Button1 and Button2

  const QStringList names = NamesBelow(form_.get());
  for (const char* name : {"a11", "b3", "Расчетная таблица", "Решить систему", "ОТВЕТ:", "x1= 0,2266", "x3= 0,8604",
                           "О программе", "свободные", "-10,2800"})
    QVERIFY2(names.contains(QString::fromUtf8(name)), name);
}

// The logo is a graphic named "О программе" that a reader can press to open the About window;
// the brace, which nothing handles, offers no press.
void AccessibilityTest::logoIsNamedAndPressable() {
  QAccessibleInterface* logo = Accessible(Find<TImage>("Image2"));
  QCOMPARE(logo->role(), QAccessible::Graphic);
  QCOMPARE(logo->text(QAccessible::Name), QString::fromUtf8("О программе"));
  QVERIFY(logo->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  QVERIFY(!Accessible(Find<TImage>("Image1"))
               ->actionInterface()
               ->actionNames()
               .contains(QAccessibleActionInterface::pressAction()));

  TForm2 about;
  form_->SetAboutWindow(&about);
  // Posted before the press: it finds the window open only if the press opened it at once, which
  // would keep the reader's request waiting until the window closed.
  bool openedWhileAsked = false;
  QMetaObject::invokeMethod(
      &about,
      [&] {
        openedWhileAsked = about.isVisible();
        about.hide();
      },
      Qt::QueuedConnection);

  logo->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

  QVERIFY(!openedWhileAsked);
  // Posted after the press, so it runs inside the About window's own loop.
  bool shownModally = false;
  QMetaObject::invokeMethod(
      &about,
      [&] {
        shownModally = about.isVisible() && about.isModal();
        about.hide();
      },
      Qt::QueuedConnection);
  QCoreApplication::sendPostedEvents();
  QVERIFY(shownModally);
  QVERIFY(!about.isVisible());
}

// Every text of the About window reads as it shows, and the window is found by its caption.
void AccessibilityTest::aboutWindowReadsItsTexts() {
  TForm2 about;
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));

  QCOMPARE(Accessible(&about)->text(QAccessible::Name), QString::fromUtf8("О программе"));
  const QStringList names = NamesBelow(&about);
  int compared = 0;
  for (QWidget* control : about.findChildren<QWidget*>()) {
    const std::optional<QString> shown = ShownText(control);
    if (!shown) continue;
    QVERIFY2(Accessible(control)->text(QAccessible::Name) == *shown, qPrintable(control->objectName()));
    QVERIFY2(names.contains(*shown), qPrintable(control->objectName()));
    ++compared;
  }
  QCOMPARE(compared, 11);  // Label1, eight static texts, OK and the credit line
  QVERIFY(names.contains(QString::fromUtf8("\"Тривекта\" ")));
  about.hide();
}

int main(int argc, char* argv[]) { return RunWindowTest<AccessibilityTest>(argc, argv); }

#include "accessibility_test.moc"
