// TForm2: the About window, Form2 of the program.
//
// A borderless window with a button-face background at screen position 412, 241, created hidden
// right after the main window and shown modally from the main window's logo (exec()). It names
// the program in Label1, says what the program does in static texts, and closes with its OK
// button, Button1: the window is hidden, not destroyed, so it can be shown again and looks the
// same each time. Escape does not close it. The credit line StaticText1 is the build setting
// TRIVEKTA_CREDIT (app/build_settings.h).
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Controls, top to bottom.
  QLabel* Label1;
  QLabel* StaticText2;
  QLabel* StaticText8;
  QLabel* StaticText9;
  QLabel* StaticText7;
  QLabel* StaticText3;
  QLabel* StaticText6;
  QLabel* StaticText5;
  QLabel* StaticText4;
  QPushButton* Button1;
  QLabel* StaticText1;

  // Handlers.
  void Button1Click();
  void FormCreate();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
