// TApplication: the application object. It carries the title that the boxes use as their caption
// and is the one place where an error that leaves an event handler is caught and shown.
//
// Qt lets no exception cross its event loop, so notify() catches what an event handler throws
// and hands it to the error box; the program then goes on with the next event. Handlers that Qt
// calls through a signal are guarded by the window itself (see TForm1::Guarded), since an
// exception must not unwind through Qt's signal code either; both end in TBoxes::ShowException.
#pragma once

#include <QApplication>
#include <QString>

#include "app/Boxes.h"

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // The desktop entry's name, without ".desktop" (app/trivekta.desktop, installed with the
  // program).
  static constexpr char kDesktopEntry[] = "trivekta";

  TApplication(int& argc, char** argv);

  const QString& Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

  // Where errors go; until set, an error that leaves a handler is shown by a real error box.
  void SetBoxes(TBoxes* boxes) { boxes_ = boxes; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
  TBoxes* boxes_ = nullptr;
};
