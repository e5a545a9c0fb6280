// Start-up: the application object and its title, the main window, the hidden About window, the
// event loop. An error before the loop runs is shown as an application error and ends the
// program with exit code 1; closing the main window ends it with 0.
#include <QIcon>
#include <memory>

#include "app/Application.h"
#include "app/Boxes.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "numtext/faults.h"

int main(int argc, char* argv[]) {
  numtext::ResetFloatingPoint();
  TApplication application(argc, argv);
  application.SetTitle(QStringLiteral("Тривекта"));
  TDialogBoxes boxes(application.Title());
  std::unique_ptr<TForm1> Form1;
  std::unique_ptr<TForm2> Form2;
  try {
    application.SetBoxes(&boxes);
    application.setWindowIcon(QIcon(QStringLiteral(":/trivekta/icon.png")));

    Form1 = std::make_unique<TForm1>(boxes);
    // After the main window, so that it stays the application's main window; hidden until the
    // logo is clicked. Its parent makes the desktop keep it above the main window it blocks.
    Form2 = std::make_unique<TForm2>(Form1.get());
    Form1->SetAboutWindow(Form2.get());
    Form1->show();
  } catch (const std::exception& error) {
    ShowStartupError(error);
    return 1;
  }
  return QApplication::exec();
}
