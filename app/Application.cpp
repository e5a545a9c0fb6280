#include "app/Application.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Ties the windows to the desktop entry trivekta.desktop, whose Name is the title, so that a
  // taskbar shows the program by its entry's name and icon.
  setDesktopFileName(QString::fromLatin1(kDesktopEntry));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    if (boxes_ != nullptr) {
      boxes_->ShowException(error);
    } else {
      TDialogBoxes(title_).ShowException(error);
    }
    return true;  // the rest of the handler does not run; the event counts as handled
  }
}
