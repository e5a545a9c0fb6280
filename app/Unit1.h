// TForm1: the main window. It carries the three equations with their twelve entry fields, the
// Solve button, the calculation table, the answer lines, the logo and the link label, and switches
// between two states:
//   entry state    the equations are in view; the table, the back button, the answer and the
//                  table caption are hidden (the state at start and after Button2);
//   results state  the table and Button2 cover the equation area, which stays enabled and in the
//                  tab order beneath it; after a complete solve the answer and caption show too.
//
// The pieces: TEdit (the fields) with TFieldFilter (their key filter), TStringGrid (the table),
// TImage (the pictures), TBoxes (message and error box), TSolveHints (the hints of the table's
// cells and of the answer lines, made from what each solve records); FixedFrame.h announces the
// fixed frame. The solve itself is solver::Calculation of three equations, which this window runs
// as every front end does (solver::EnterAndSolve) and follows through the solver::SolveView
// callbacks.
//
// A screen reader reads the labels and buttons by their texts; the window names the fields after
// the elements they fill ("a11" … "b3"), the table "Расчетная таблица" and the logo "О программе".
#pragma once

#include <QWidget>
#include <array>
#include <exception>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "app/SolveHints.h"
#include "solver/calculation.h"
#include "solver/system_run.h"
#include "solver/solve_record.h"
#include "solver/solve_view.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBoxes;
class TEdit;
class TFieldFilter;
class TForm2;
class TImage;
class TLinkLabel;
class TStringGrid;

class TForm1 : public QWidget, private solver::SolveView {
  Q_OBJECT

 public:
  // `boxes` shows the message box and the errors that leave the click handlers; it must outlive
  // the window.
  explicit TForm1(TBoxes& boxes, QWidget* parent = nullptr);
  ~TForm1() override;

  // The About window that a click on the logo shows; created after this window, so set later.
  void SetAboutWindow(TForm2* about) { about_ = about; }

  const solver::Calculation& Calculation() const { return calculation_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void CreateFields();
  void SetTabOrder();
  void FormCreate();
  void ReadSeparator();

  void MarkCopiedAnswerEarlier();
  void FieldSeparatorDiscarded(QLineEdit* field);

  void Button1Click();
  void Button2Click();
  void Image2Click();

  // Runs a click handler; an error that leaves it is shown in the error box, and the program
  // goes on. Slots must not let exceptions through Qt's signal code.
  template <void (TForm1::*Handler)()>
  void Guarded();

  // solver::SolveView
  void ShowTable() override;
  void CellWritten(int column, int row) override;
  void ShowAnswer(const solver::Answer& answer) override;

  TBoxes& boxes_;
  TForm2* about_ = nullptr;
  solver::Calculation calculation_;
  numtext::DecimalSeparator separator_;
  // What the last solve recorded, the fields it solved, and the hints made from them.
  solver::SolveRecord record_;
  entry::FieldTexts solvedFields_;
  TSolveHints hints_;

  // The controls, in creation order. Each also carries its name as its objectName.
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  TImage* Image1;
  TImage* Image2;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label11;
  QLabel* Label12;
  QLabel* Label13;
  QLabel* Label14;
  QLabel* Label15;
  QLabel* Label16;
  QLabel* Label17;
  TLinkLabel* LinkLabel1;
  std::array<TEdit*, entry::kFieldCount> Edit;  // Edit1 … Edit12 are Edit[0] … Edit[11]
  QPushButton* Button1;
  TStringGrid* StringGrid1;
  QPushButton* Button2;
  TFieldFilter* fieldFilter_ = nullptr;
};
