// The calculation table's grid: its pixels (lines, colours, text placement) and its current cell.
#include <QtTest>

#include "app/StringGrid.h"

namespace {

// A palette with distinct, known colours, so that every probe names the role it expects.
QPalette KnownPalette(bool silverWindow) {
  // Base is the fill of ordinary cells; with silverWindow it becomes the same silver that ordinary
  // grid lines use, so the pixels test can check the lines it then expects to be grey.
  QPalette palette;
  palette.setColor(QPalette::Base, silverWindow ? QColor(192, 192, 192) : QColor(Qt::white));
  palette.setColor(QPalette::Button, QColor(240, 240, 240));
  palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  return palette;
}

}  // namespace

class StringGridTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void size();
  void pixels_data();
  void pixels();
  void focusedCurrentCell();
  void textStartsAtTwoTwoAndIsClipped();
  void arrowKeys_data();
  void arrowKeys();
  void mouse_data();
  void mouse();

 private:
  // The window owns the grid through Qt parenting, so resetting window_ in cleanup also deletes
  // the grid; grid_ is left dangling until the next init sets it again.
  std::unique_ptr<QWidget> window_;
  TStringGrid* grid_ = nullptr;
};

// Runs before each test, so every test starts from a fresh grid with its current cell at (1, 1).
// The test waits for the window to be exposed because the key and mouse tests send events to the
// shown widget.
void StringGridTest::init() {
  window_ = std::make_unique<QWidget>();
  grid_ = new TStringGrid(window_.get());
  window_->resize(600, 400);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void StringGridTest::cleanup() { window_.reset(); }

// The inside holds exactly 8 × (64 + 1) by 13 × (24 + 1) pixels within a 1-px border.
void StringGridTest::size() {
  // Worked numbers: width 1 + 8 × 65 + 1 = 522, height 1 + 13 × 25 + 1 = 327. CellRect takes the
  // column first: column 7 starts at x = 1 + 7 × 65 = 456, and row 12 starts at y = 1 + 12 × 25 =
  // 301.
  QCOMPARE(grid_->size(), QSize(522, 327));
  QCOMPARE(TStringGrid::CellRect(0, 0), QRect(1, 1, 64, 24));
  QCOMPARE(TStringGrid::CellRect(7, 12), QRect(456, 301, 64, 24));
}

void StringGridTest::pixels_data() {
  QTest::addColumn<bool>("silverWindow");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QColor>("expected");

  const QColor black(Qt::black);
  const QColor silver(192, 192, 192);
  const QColor grey(128, 128, 128);
  const QColor buttonFace(240, 240, 240);
  const QColor highlight(0, 120, 215);

  // Column 1 covers x 66..129, so its right line is at x 130. Row 0 covers y 1..24 with its line
  // at y 25, and column 0 has its line at x 65. Row 12 ends at y 324, so y 325 is its line and y
  // 326 is the border.
  QTest::newRow("border, top left") << false << QPoint(0, 0) << black;
  QTest::newRow("border, right") << false << QPoint(521, 200) << black;
  QTest::newRow("border, bottom") << false << QPoint(300, 326) << black;
  QTest::newRow("heading cell in row 0") << false << QPoint(200, 12) << buttonFace;
  QTest::newRow("heading cell in column 0") << false << QPoint(30, 90) << buttonFace;
  QTest::newRow("ordinary cell") << false << QPoint(200, 90) << QColor(Qt::white);
  QTest::newRow("current cell (1, 1) without focus") << false << QPoint(100, 40) << highlight;
  QTest::newRow("line between headings of row 0") << false << QPoint(130, 10) << black;
  QTest::newRow("line between headings of column 0") << false << QPoint(30, 50) << black;
  QTest::newRow("line after column 0, ordinary rows") << false << QPoint(65, 200) << black;
  QTest::newRow("line after row 0, ordinary columns") << false << QPoint(300, 25) << black;
  QTest::newRow("crossing of heading and ordinary lines") << false << QPoint(130, 25) << black;
  QTest::newRow("line between ordinary columns") << false << QPoint(130, 100) << silver;
  QTest::newRow("line between ordinary rows") << false << QPoint(200, 50) << silver;
  QTest::newRow("line after the last column") << false << QPoint(520, 100) << silver;
  QTest::newRow("line after the last row") << false << QPoint(200, 325) << silver;
  QTest::newRow("silver window: ordinary line grey") << true << QPoint(130, 100) << grey;
  QTest::newRow("silver window: heading line black") << true << QPoint(65, 200) << black;
}

void StringGridTest::pixels() {
  QFETCH(bool, silverWindow);
  QFETCH(QPoint, at);
  QFETCH(QColor, expected);

  grid_->setPalette(KnownPalette(silverWindow));
  // Without the focus, the current cell is painted as a solid highlight rather than a dotted
  // rectangle, so the probe at (100, 40) inside cell (1, 1) sees the Highlight colour.
  grid_->clearFocus();
  const QImage image = grid_->grab().toImage();
  QCOMPARE(image.size(), QSize(522, 327));
  QCOMPARE(image.pixelColor(at), expected);
}

// With the focus, the current cell loses its highlight and gets a dotted rectangle instead.
void StringGridTest::focusedCurrentCell() {
  grid_->setPalette(KnownPalette(false));
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  grid_->setFocus();
  QVERIFY(grid_->hasFocus());
  const QImage image = grid_->grab().toImage();
  const QRect cell = TStringGrid::CellRect(1, 1);

  QCOMPARE(image.pixelColor(cell.center()), QColor(Qt::white));
  int dark = 0;
  int light = 0;
  // The top edge of the 64-px cell is sampled; needing more than 20 black and more than 20
  // non-black pixels tells a dotted line from a solid one or a missing one.
  for (int x = cell.left(); x <= cell.right(); ++x) (image.pixelColor(x, cell.top()) == Qt::black ? dark : light)++;
  QVERIFY2(dark > 20 && light > 20, qPrintable(QStringLiteral("%1 dark, %2 light").arg(dark).arg(light)));
}

void StringGridTest::textStartsAtTwoTwoAndIsClipped() {
  grid_->setPalette(KnownPalette(false));
  grid_->SetCell(2, 3, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
  const QImage image = grid_->grab().toImage();
  const QRect cell = TStringGrid::CellRect(2, 3);
  const QColor white(Qt::white);

  auto inkIn = [&](const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixelColor(x, y) != white) return true;
    return false;
  };
  // The text must draw somewhere inside the cell once its 2-px indent is left out, but nowhere in
  // the two strips before the indent, and none of it may reach cell (3, 3) to the right.
  QVERIFY(inkIn(cell.adjusted(2, 2, 0, 0)));
  QVERIFY2(!inkIn(QRect(cell.left(), cell.top(), 2, cell.height())), "ink left of the 2-px indent");
  QVERIFY2(!inkIn(QRect(cell.left(), cell.top(), cell.width(), 2)), "ink above the 2-px indent");
  QVERIFY2(!inkIn(TStringGrid::CellRect(3, 3)), "text ran into the next cell");
  // The grid line just right of the clipped cell must still be the ordinary silver, so the clipped
  // text cannot have painted over it.
  QCOMPARE(image.pixelColor(cell.right() + 1, cell.center().y()), QColor(192, 192, 192));
}

void StringGridTest::arrowKeys_data() {
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QPoint>("expected");

  // The cursor starts at (1, 1) and moves only within columns 1..7 and rows 1..12. Extra presses
  // at an edge leave it there: ten Rights end at column 7.
  QTest::newRow("start") << QList<int>{} << QPoint(1, 1);
  QTest::newRow("right, down") << QList<int>{Qt::Key_Right, Qt::Key_Down} << QPoint(2, 2);
  QTest::newRow("left stops before the heading column") << QList<int>{Qt::Key_Left} << QPoint(1, 1);
  QTest::newRow("up stops before the heading row") << QList<int>{Qt::Key_Up} << QPoint(1, 1);
  QTest::newRow("right stops at column 7") << QList<int>(10, Qt::Key_Right) << QPoint(7, 1);
  QTest::newRow("down stops at row 12") << QList<int>(15, Qt::Key_Down) << QPoint(1, 12);
  QTest::newRow("other keys do not move") << QList<int>{Qt::Key_A, Qt::Key_Return, Qt::Key_Home} << QPoint(1, 1);
}

void StringGridTest::arrowKeys() {
  QFETCH(QList<int>, keys);
  QFETCH(QPoint, expected);

  for (int key : keys) QTest::keyClick(grid_, Qt::Key(key));
  QCOMPARE(grid_->CurrentCell(), expected);
}

void StringGridTest::mouse_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QPoint>("expected");

  QTest::newRow("inside cell (3, 5)") << TStringGrid::CellRect(3, 5).center() << QPoint(3, 5);
  // x 130 is the vertical line after column 1, and y 74 is the last pixel of row 2 (y 51..74).
  // Clicking on the line selects the cell to its left. Clicks on heading cells or on the border
  // leave the current cell at (1, 1).
  QTest::newRow("on the line after cell (1, 2)") << QPoint(130, 74) << QPoint(1, 2);
  QTest::newRow("heading row: no move") << QPoint(200, 10) << QPoint(1, 1);
  QTest::newRow("heading column: no move") << QPoint(30, 200) << QPoint(1, 1);
  QTest::newRow("border: no move") << QPoint(0, 100) << QPoint(1, 1);
}

void StringGridTest::mouse() {
  QFETCH(QPoint, at);
  QFETCH(QPoint, expected);

  QTest::mouseClick(grid_, Qt::LeftButton, Qt::NoModifier, at);
  QCOMPARE(grid_->CurrentCell(), expected);
}

QTEST_MAIN(StringGridTest)
#include "string_grid_test.moc"
