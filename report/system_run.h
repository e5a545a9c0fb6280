// One system solved the way the Solve button does it, in a fresh table, with what the window
// would show afterwards.
#pragma once

#include <optional>
#include <string>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "solver/answer_check.h"
#include "solver/calculation.h"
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

  // The table as far as the solve got; cells it never wrote are "".
  solver::Calculation calculation;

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

}  // namespace report
