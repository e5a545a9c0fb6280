// The pictures: the brace JPEG through libjpeg, and the logo and icon as the windows load them.
#include <QFile>
#include <QtTest>

#include "app/Jpeg.h"

namespace {

QByteArray Brace() {
  QFile file(QStringLiteral(":/trivekta/brace.jpg"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void brace();
  void refusedJpeg_data();
  void refusedJpeg();
  void truncatedJpegStillDecodes();
  void iconAndLogo_data();
  void iconAndLogo();
};

// A thin dark brace on white: white corners, dark pixels on the spine.
void PicturesTest::brace() {
  const QImage image = DecodeJpeg(Brace());
  QCOMPARE(image.size(), QSize(66, 173));
  QVERIFY(qGray(image.pixel(0, 0)) > 240);
  QVERIFY(qGray(image.pixel(65, 172)) > 240);
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) dark += qGray(image.pixel(40, y)) < 100 ? 1 : 0;
  QVERIFY2(dark > 80, qPrintable(QString::number(dark)));
}

void PicturesTest::refusedJpeg_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QString>("message");

  QTest::newRow("not a JPEG") << QByteArray("BM not a JPEG at all") << "Not a JPEG file: starts with 0x42 0x4d";
  QTest::newRow("empty") << QByteArray() << "";
  QTest::newRow("cut off in its header") << Brace().left(20) << "";
}

// libjpeg's fatal errors come back as EJPEG with libjpeg's message, and nothing is left behind.
void PicturesTest::refusedJpeg() {
  QFETCH(QByteArray, data);
  QFETCH(QString, message);

  try {
    DecodeJpeg(data);
    QFAIL("no error");
  } catch (const EJPEG& error) {
    QVERIFY(!error.Message().empty());
    if (!message.isEmpty()) QCOMPARE(QString::fromStdString(error.Message()), message);
  }
}

// A file cut off after its header is only a warning for libjpeg: the picture keeps its size.
void PicturesTest::truncatedJpegStillDecodes() {
  const QByteArray whole = Brace();
  QCOMPARE(DecodeJpeg(whole.left(whole.size() / 2)).size(), QSize(66, 173));
}

void PicturesTest::iconAndLogo_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("alpha");

  QTest::newRow("logo, 24-bit") << ":/trivekta/logo.png" << QSize(44, 40) << false;
  QTest::newRow("icon, with alpha") << ":/trivekta/icon.png" << QSize(48, 48) << true;
}

void PicturesTest::iconAndLogo() {
  QFETCH(QString, path);
  QFETCH(QSize, size);
  QFETCH(bool, alpha);

  const QImage image(path);
  QCOMPARE(image.size(), size);
  QCOMPARE(image.hasAlphaChannel(), alpha);
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
