// One system solved the way the Solve button does it, in a fresh table, with what the window
// would show afterwards. A system of three equations is solved by the window's own Calculation;
// one of 2 or 4 to 9 equations by the GeneralCalculation of the same scheme. The reports read the
// table and the answer through Rows(), Columns(), Cell() and AnswerLines(), whichever solved it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "solver/answer_check.h"
#include "solver/calculation.h"
#include "solver/general_calculation.h"
#include "solver/general_exact.h"
#include "solver/solve_record.h"

namespace report {

enum class Outcome {
  kSolved,   // the answer lines are set
  kRefused,  // an empty field or one of exactly "0": the message box, nothing else
  kStopped,  // a conversion error or a floating-point fault: the error box
};

struct SystemRun {
  Outcome outcome = Outcome::kRefused;

  // True once the entry stage has accepted and stored all twelve fields, so the solve began and
  // the window switched to its table. A refusal, or a field that does not parse, leaves the
  // window in its entry state with no table in view.
  bool tableShown = false;

  // The table as far as the solve got; cells it never wrote are "". For a system of other than
  // three equations `general` holds it and `calculation` stays untouched.
  solver::Calculation calculation;
  std::optional<solver::GeneralCalculation> general;

  // For kStopped: the error's class name and its message as raised (no period added).
  std::string errorClass;
  std::string errorMessage;

  // With --explain: what the solve recorded of each cell it wrote. With --exact: the answer
  // checked against the exact solution, once the table was shown.
  bool explain = false;
  bool exact = false;
  numtext::DecimalSeparator separator;
  solver::SolveRecord record;
  std::optional<solver::AnswerCheck> check;
  solver::GeneralSolveRecord generalRecord;          // in place of `record` when `general` is set
  std::optional<solver::GeneralAnswerCheck> generalCheck;  // in place of `check`

  // The number of equations, and the table and answer whichever calculation holds them.
  int Equations() const { return general ? general->Equations() : 3; }
  int Rows() const { return general ? general->Layout().Rows() : solver::kRows; }
  int Columns() const { return general ? general->Layout().Columns() : solver::kColumns; }
  const std::string& Cell(int column, int row) const {
    return general ? general->Cell(column, row) : calculation.Table().Cell(column, row);
  }
  // v(c,r) of the table as the solve kept it, and element k (1 … n(n+1)) of the system as stored.
  double Kept(int column, int row) const {
    return general ? general->Kept(column, row) : calculation.Kept(column, row);
  }
  double Element(int k) const {
    return general ? general->Elements()[static_cast<std::size_t>(k - 1)] : calculation.Coefficients()[k];
  }
  const std::string& AnswerHeading() const { return general ? general->AnswerHeading() : calculation.LastAnswer().heading; }
  // "x1= …" first; as many lines as unknowns (empty texts before a complete solve).
  std::vector<std::string> AnswerLines() const;

  // What the window shows in its box for a refused or stopped system: the message-box text, or
  // the error-box text with its period rule. Empty for a solved system.
  std::string BoxText() const;
};

// Runs the entry stage and the solve on a fresh Calculation.
//   the example system, separator ','       -> kSolved, answer "x1= 0,2266" …
//   a field of exactly "0"                  -> kRefused, no table
//   a11 = "0,0"                             -> kStopped at (2,4), EZeroDivide, table shown
//   a field "1.14" with separator ','       -> kStopped, EConvertError, no table
SystemRun RunSystem(const entry::FieldTexts& fields, numtext::DecimalSeparator separator, bool explain = false,
                    bool exact = false);

// The same for a system of n equations given by its n(n+1) field texts (6, 12, 20, … 90), row by
// row; twelve fields go to the three-equation RunSystem above.
SystemRun RunSystem(std::span<const std::string> fields, numtext::DecimalSeparator separator, bool explain = false,
                    bool exact = false);

}  // namespace report
