// A megabyte pasted into an entry field, on Qt's offscreen platform: the paste, one more typed
// digit, a solve that reads it (accepted: the number followed by blanks; refused: a megabyte of
// digits), and the error box that quotes it. Goal: each under a second, so that the window never
// freezes for more than a moment (the error box alone used to take about 20 s). The paste and a
// digit typed into such a field cost most: Qt lays the whole text out again on each change.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "app/Boxes.h"
#include "app/Edit.h"
#include "app/Unit1.h"

namespace {

constexpr int kMegabyte = 1 << 20;

// Boxes that show nothing, so that a refused solve does not wait for a click.
class SilentBoxes : public TBoxes {
 public:
  void ShowMessage(const QString&) override {}
  void ShowError(const QString&) override {}
};

void BM_PasteMegabyte(benchmark::State& state) {
  QWidget window;
  auto* field = new TEdit(QString(), &window);
  window.show();
  QGuiApplication::clipboard()->setText(QString(kMegabyte, QLatin1Char('7')));
  for (auto _ : state) {
    field->selectAll();
    field->paste();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_PasteMegabyte)->Unit(benchmark::kMillisecond);

void BM_TypeIntoMegabyte(benchmark::State& state) {
  QWidget window;
  auto* field = new TEdit(QString(kMegabyte, QLatin1Char('7')), &window);
  window.show();
  field->setFocus();
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QCoreApplication::sendEvent(field, &press);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_TypeIntoMegabyte)->Unit(benchmark::kMillisecond);

// arg 0: b3 is "6,15" followed by a megabyte of blanks (accepted); 1: a11 is a megabyte of
// digits (refused).
void BM_SolveWithMegabyteField(benchmark::State& state) {
  SilentBoxes boxes;
  TForm1 form(boxes);
  form.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  const bool refused = state.range(0) == 1;
  auto* field = form.findChild<TEdit*>(refused ? QStringLiteral("Edit1") : QStringLiteral("Edit12"));
  field->setText(refused ? QString(kMegabyte, QLatin1Char('7')) : QStringLiteral("6,15").leftJustified(kMegabyte));
  form.show();
  auto* solve = form.findChild<QPushButton*>(QStringLiteral("Button1"));
  QCoreApplication::processEvents();
  for (auto _ : state) {
    solve->click();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_SolveWithMegabyteField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The real error box with a message that quotes a megabyte, from opening to its first moment on
// screen, closed at once.
void BM_ErrorBoxMegabyte(benchmark::State& state) {
  TDialogBoxes boxes(QStringLiteral("Тривекта"));
  const QString message = "'" + QString(kMegabyte, QLatin1Char('7')) + "' is not a valid floating point value.";
  for (auto _ : state) {
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    boxes.ShowError(message);
  }
}
BENCHMARK(BM_ErrorBoxMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
