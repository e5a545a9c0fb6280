// The calculation table of the main window by its pixels: the widest texts a solve writes are
// not cut at scale 1, and the lines are equally wide at the scale factors 1, 1.5 and 2.
#include <QLineEdit>
#include <QPainter>
#include <QtTest>
#include <cmath>

#include "MainWindowFixture.h"
#include "WindowTestMain.h"
#include "app/StringGrid.h"

namespace {

const QColor kSilver(192, 192, 192);

// The grid as a screen at `scale` shows it.
QImage Render(TStringGrid* grid, qreal scale) {
  QImage image((QSizeF(grid->size()) * scale).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::magenta);
  grid->render(&image);
  image.setDevicePixelRatio(1);
  return image;
}

// The runs of line colour (black or silver) along a row or a column of device pixels, as
// "colour:length" words: "black:2 silver:2 …".
QStringList LineRuns(const QImage& image, bool horizontal, int at) {
  QStringList runs;
  const int length = horizontal ? image.width() : image.height();
  QColor previous;
  int run = 0;
  auto close = [&] {
    if (run > 0) runs << QStringLiteral("%1:%2").arg(previous == Qt::black ? "black" : "silver").arg(run);
    run = 0;
  };
  for (int i = 0; i < length; ++i) {
    const QColor colour = horizontal ? image.pixelColor(i, at) : image.pixelColor(at, i);
    const bool line = colour == Qt::black || colour == kSilver;
    if (!line || colour != previous) close();
    if (line) ++run;
    previous = colour;
  }
  close();
  return runs;
}

}  // namespace

class TablePixelsTest : public QObject, private MainWindowFixture {
  Q_OBJECT

 public:
  explicit TablePixelsTest(RecordingBoxes& boxes) : MainWindowFixture(boxes) {}

 private slots:
  void init() { StartMainWindow(); }
  void cleanup() { StopMainWindow(); }
  void widestTextsFit_data();
  void widestTextsFit();
  void exponentOfASolveIsInView();
  void evenLines_data();
  void evenLines();

 private:
  TStringGrid* Grid() const { return Find<TStringGrid>(QStringLiteral("StringGrid1")); }
  void Solve(const QStringList& fields) {
    for (int k = 1; k <= fields.size(); ++k) Find<QLineEdit>(QStringLiteral("Edit%1").arg(k))->setText(fields[k - 1]);
    ClickSolve();
  }
  // Fails unless the cell shows `text` exactly as the grid's face draws it uncut from 2, 2.
  void VerifyUncut(int column, int row, const QString& text);
};

void TablePixelsTest::widestTextsFit_data() {
  QTest::addColumn<QString>("text");
  // Fixed text has at most 13 characters: sign, six digits, separator, "E" and four exponent
  // digits; short general text fewer; the headings are the widest words.
  QTest::newRow("fixed, exponent form") << QStringLiteral("-8,88888E0308");
  QTest::newRow("fixed, six integer digits") << QStringLiteral("-999999,0000");
  QTest::newRow("short general") << QStringLiteral("-1,2346E-100");
  QTest::newRow("heading") << QString::fromUtf8("свободные");
}

void TablePixelsTest::widestTextsFit() {
  QFETCH(QString, text);
  Solve({QStringLiteral("1,14"), QStringLiteral("-2,15"), QStringLiteral("-5,11"), QStringLiteral("-4,16"),
         QStringLiteral("-0,71"), QStringLiteral("0,81"), QStringLiteral("-0,02"), QStringLiteral("-0,17"),
         QStringLiteral("0,42"), QStringLiteral("-1,13"), QStringLiteral("7,05"), QStringLiteral("6,15")});
  Grid()->SetCell(3, 5, text);
  VerifyUncut(3, 5, text);
}

// a11 = -1234567: the control sum of row 1 is "-1,23456E0006", its exponent the number's size.
void TablePixelsTest::exponentOfASolveIsInView() {
  Solve({QStringLiteral("-1234567"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
         QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
         QStringLiteral("11"), QStringLiteral("12")});
  QCOMPARE(Grid()->Cell(5, 1), QStringLiteral("-1,23456E0006"));
  VerifyUncut(5, 1, Grid()->Cell(5, 1));
}

void TablePixelsTest::VerifyUncut(int column, int row, const QString& text) {
  const QImage image = Render(Grid(), 1);
  const QRect cell = TStringGrid::CellRect(column, row);
  // The same text on white, uncut: the grid's face, drawn where the grid draws it.
  QImage free(cell.width() * 3, cell.height(), QImage::Format_RGB32);
  free.fill(Grid()->palette().color(QPalette::Base));
  {
    QPainter painter(&free);
    painter.setFont(Grid()->font());
    painter.setPen(Grid()->palette().color(QPalette::WindowText));
    painter.drawText(QRect(2, 2, free.width(), cell.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  int inkedRight = -1;
  for (int x = 0; x < free.width(); ++x)
    for (int y = 0; y < free.height(); ++y)
      if (free.pixelColor(x, y) != Grid()->palette().color(QPalette::Base)) inkedRight = x;
  QVERIFY2(inkedRight >= 0, "no ink");
  QVERIFY2(
      inkedRight < cell.width(),
      qPrintable(QStringLiteral("%1 needs %2 px of the cell's %3").arg(text).arg(inkedRight + 1).arg(cell.width())));
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x)
      QVERIFY2(image.pixelColor(cell.left() + x, cell.top() + y) == free.pixelColor(x, y),
               qPrintable(QStringLiteral("%1: pixel %2, %3 differs").arg(text).arg(x).arg(y)));
}

void TablePixelsTest::evenLines_data() {
  QTest::addColumn<qreal>("scale");
  QTest::newRow("scale 1") << 1.0;
  QTest::newRow("scale 1.5") << 1.5;
  QTest::newRow("scale 2") << 2.0;
}

// Every line, the border included, is ⌊scale⌋ device pixels wide, and nothing lies outside the
// border: across row 5 and down column 6, below and right of their texts.
void TablePixelsTest::evenLines() {
  QFETCH(qreal, scale);
  Solve({QStringLiteral("1,14"), QStringLiteral("-2,15"), QStringLiteral("-5,11"), QStringLiteral("-4,16"),
         QStringLiteral("-0,71"), QStringLiteral("0,81"), QStringLiteral("-0,02"), QStringLiteral("-0,17"),
         QStringLiteral("0,42"), QStringLiteral("-1,13"), QStringLiteral("7,05"), QStringLiteral("6,15")});
  const QImage image = Render(Grid(), scale);
  const QString w = QString::number(static_cast<int>(std::floor(scale)));
  auto device = [scale](int logical) { return static_cast<int>(std::floor((logical + 0.5) * scale)); };
  auto runs = [&w](const QString& pattern) { return pattern.arg(w).split(QLatin1Char(' ')); };

  // Border, the black line after the heading column, six silver lines between the ordinary
  // columns, the silver line after the last, then the border.
  const QStringList across = LineRuns(image, true, device(TStringGrid::CellRect(0, 5).top() + 21));
  QCOMPARE(across, runs(QStringLiteral("black:%1 black:%1 silver:%1 silver:%1 silver:%1 silver:%1 silver:%1 silver:%1 "
                                       "silver:%1 black:%1")));
  // Down column 6: the border, the black line after the heading row, eleven silver lines, the
  // border.
  const QStringList down = LineRuns(image, false, device(TStringGrid::CellRect(6, 0).left() + 60));
  QCOMPARE(down, runs(QStringLiteral("black:%1 black:%1 silver:%1 silver:%1 silver:%1 silver:%1 silver:%1 silver:%1 "
                                     "silver:%1 silver:%1 silver:%1 silver:%1 silver:%1 silver:%1 black:%1")));
  QCOMPARE(image.pixelColor(image.width() - 1, image.height() / 2), QColor(Qt::black));
  QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1), QColor(Qt::black));
}

int main(int argc, char* argv[]) { return RunWindowTest<TablePixelsTest>(argc, argv); }

#include "table_pixels_test.moc"
