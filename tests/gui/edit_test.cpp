// The entry field TEdit with the key filter that the window gives it: its context menu (texts,
// order, shortcuts that really work, enabled states), its sunken edge at several scales, and a
// text longer than Qt's default limit.
#include <QClipboard>
#include <QMenu>
#include <QtTest>
#include <cmath>
#include <functional>

#include "app/Edit.h"
#include "app/FieldFilter.h"

class EditTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void menuCommands();
  void command_data();
  void command();
  void emptyFieldDisablesAll();
  void sunkenEdge_data();
  void sunkenEdge();
  void megabytePasteArrivesWhole();

 private:
  // The commands in menu order, separators as empty texts.
  static QStringList Texts(const QMenu& menu);
  QAction* Command(QMenu& menu, const QString& text) const;

  std::unique_ptr<QWidget> window_;
  TEdit* field_ = nullptr;
};

void EditTest::init() {
  window_ = std::make_unique<QWidget>();
  field_ = new TEdit(QString(), window_.get());
  field_->setGeometry(10, 10, 49, 21);
  field_->installEventFilter(new TFieldFilter(window_.get()));
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  field_->setFocus();
}

void EditTest::cleanup() { window_.reset(); }

QStringList EditTest::Texts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) texts << action->text();
  return texts;
}

QAction* EditTest::Command(QMenu& menu, const QString& text) const {
  for (QAction* action : menu.actions())
    if (action->text() == text) return action;
  return nullptr;
}

// The six commands a Russian desktop names, in the usual order and groups; no "Redo". Shortcuts
// only where the key reaches the field: Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A are discarded.
void EditTest::menuCommands() {
  const std::unique_ptr<QMenu> menu(field_->CreateContextMenu());
  QCOMPARE(Texts(*menu),
           (QStringList{"&Отменить", "", "Вы&резать", "&Копировать", "Вст&авить", "&Удалить", "", "Выделить в&се"}));
  QStringList shortcuts;
  for (const QAction* action : menu->actions()) shortcuts << action->shortcut().toString();
  QCOMPARE(shortcuts, (QStringList{"", "", "Shift+Del", "Ctrl+Ins", "Shift+Ins", "Del", "", ""}));
}

void EditTest::command_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("text");     // inserted, so that undo has something to undo
  QTest::addColumn<int>("selectStart");  // -1: nothing selected, the caret at the end
  QTest::addColumn<int>("selectLength");
  QTest::addColumn<QString>("expectedText");
  QTest::addColumn<QString>("expectedSelection");
  QTest::addColumn<QString>("expectedClipboard");  // "ab" before

  QTest::newRow("undo") << "&Отменить"
                        << "1,5" << -1 << 0 << ""
                        << ""
                        << "ab";
  QTest::newRow("cut") << "Вы&резать"
                       << "1,5" << 0 << 2 << "5"
                       << ""
                       << "1,";
  QTest::newRow("copy") << "&Копировать"
                        << "1,5" << 1 << 2 << "1,5"
                        << ",5"
                        << ",5";
  QTest::newRow("paste, unfiltered") << "Вст&авить"
                                     << "1,5" << 0 << 1 << "ab,5"
                                     << ""
                                     << "ab";
  QTest::newRow("delete") << "&Удалить"
                          << "1,5" << 1 << 1 << "15"
                          << ""
                          << "ab";
  QTest::newRow("select all") << "Выделить в&се"
                              << "1,5" << -1 << 0 << "1,5"
                              << "1,5"
                              << "ab";
}

// Each command does its work from the menu, and the key shown beside it, pressed in the field
// past the key filter, does the same.
void EditTest::command() {
  QFETCH(QString, command);
  QFETCH(QString, text);
  QFETCH(int, selectStart);
  QFETCH(int, selectLength);
  QFETCH(QString, expectedText);
  QFETCH(QString, expectedSelection);
  QFETCH(QString, expectedClipboard);

  auto prepare = [&] {
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    field_->clear();
    field_->insert(text);
    if (selectStart >= 0) field_->setSelection(selectStart, selectLength);
  };

  prepare();
  const std::unique_ptr<QMenu> menu(field_->CreateContextMenu());
  QAction* action = Command(*menu, command);
  QVERIFY(action != nullptr);
  QVERIFY(action->isEnabled());
  const QKeySequence keys = action->shortcut();
  action->trigger();
  QCOMPARE(field_->text(), expectedText);
  QCOMPARE(field_->selectedText(), expectedSelection);
  QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);

  if (keys.isEmpty()) return;
  prepare();
  QTest::keySequence(field_, keys);
  QCOMPARE(field_->text(), expectedText);
  QCOMPARE(field_->selectedText(), expectedSelection);
  QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
}

// Nothing to undo, select, cut, copy or delete, and nothing to paste.
void EditTest::emptyFieldDisablesAll() {
  QGuiApplication::clipboard()->clear();
  const std::unique_ptr<QMenu> menu(field_->CreateContextMenu());
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) QVERIFY2(!action->isEnabled(), qPrintable(action->text()));

  field_->setText(QStringLiteral("12"));
  field_->selectAll();
  const std::unique_ptr<QMenu> allSelected(field_->CreateContextMenu());
  QVERIFY(!Command(*allSelected, QStringLiteral("Выделить в&се"))->isEnabled());
  QVERIFY(Command(*allSelected, QStringLiteral("&Копировать"))->isEnabled());
}

void EditTest::sunkenEdge_data() {
  QTest::addColumn<qreal>("scale");

  QTest::newRow("scale 1") << 1.0;
  QTest::newRow("scale 1.5") << 1.5;
  QTest::newRow("scale 2") << 2.0;
}

// Two rings on every side: dark (shadow, then dark shadow) at the top and left, light (highlight,
// then light face) at the bottom and right, then the white inside; at a fractional scale the
// rings still meet with no gap of the inside between them.
void EditTest::sunkenEdge() {
  QFETCH(qreal, scale);

  field_->setText(QString());
  field_->clearFocus();
  const QSize size = field_->size();
  QImage image((QSizeF(size) * scale).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::magenta);
  field_->render(&image);

  const QPalette& palette = field_->palette();
  const QRgb dark = palette.color(QPalette::Dark).rgb();
  const QRgb shadow = palette.color(QPalette::Shadow).rgb();
  const QRgb light = palette.color(QPalette::Light).rgb();
  const QRgb midlight = palette.color(QPalette::Midlight).rgb();
  const QRgb base = palette.color(QPalette::Base).rgb();
  QVERIFY(qGray(dark) < qGray(midlight) && qGray(shadow) < qGray(midlight));

  // The device pixel in the middle of logical pixel `i` along an edge.
  auto at = [scale](double i) { return static_cast<int>(std::floor((i + 0.5) * scale)); };
  const int w = size.width();
  const int h = size.height();
  const int midX = at(w / 2);
  const int midY = at(h / 2);
  struct Side {
    const char* name;
    std::function<QRgb(double)> pixel;  // by logical distance from the side, inwards
    QRgb outer;
    QRgb inner;
  };
  const Side sides[] = {
      {"left", [&](double d) { return image.pixel(at(d), midY); }, dark, shadow},
      {"top", [&](double d) { return image.pixel(midX, at(d)); }, dark, shadow},
      {"right", [&](double d) { return image.pixel(at(w - 1 - d), midY); }, light, midlight},
      {"bottom", [&](double d) { return image.pixel(midX, at(h - 1 - d)); }, light, midlight},
  };
  for (const Side& side : sides) {
    QCOMPARE(QColor(side.pixel(0)), QColor(side.outer));
    QCOMPARE(QColor(side.pixel(1)), QColor(side.inner));
    QCOMPARE(QColor(side.pixel(TEdit::kEdgeWidth)), QColor(base));
  }
  // Every device pixel of the left edge, fractional ones included, belongs to one of the rings.
  for (int x = 0; x < static_cast<int>(TEdit::kEdgeWidth * scale); ++x)
    QVERIFY2(image.pixel(x, midY) == dark || image.pixel(x, midY) == shadow, qPrintable(QString::number(x)));
}

// Qt's fields stop at 32,767 characters by default; these take a pasted megabyte whole.
void EditTest::megabytePasteArrivesWhole() {
  const QString megabyte(1 << 20, QLatin1Char('7'));
  QGuiApplication::clipboard()->setText(megabyte);
  field_->setText(QStringLiteral("1"));
  field_->selectAll();
  QTest::keyClick(field_, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(field_->text().size(), megabyte.size());
  QVERIFY(field_->text() == megabyte);
}

QTEST_MAIN(EditTest)
#include "edit_test.moc"
