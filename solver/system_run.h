// One system solved the way the Solve button does it: the entry stage, the solve, and what the
// window shows afterwards (the table, the answer, or the text of its message or error box), with
// the answer checked against the exact solution and the record of every cell for the hints. The
// window, the command-line tool, the marking of a student's table and the WebAssembly module all
// run a system through here, for any number of equations from 2 to 9.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "numtext/separator.h"
#include "solver/answer_check.h"
#include "solver/calculation.h"
#include "solver/solve_record.h"
#include "solver/solve_view.h"

namespace solver {

// The Solve button's sequence on `calculation`, whose size must match the fields (n(n+1) of them):
// the entry stage, then, once it has accepted and stored every field, the solve. False, with
// nothing changed, when the entry refuses the fields (an empty field, or one of exactly "0"). A
// field that does not parse and a fault of the solve raise their errors, with what was written
// so far left in the table.
bool EnterAndSolve(Calculation& calculation, std::span<const std::string> fields, numtext::DecimalSeparator separator,
                   SolveView* view = nullptr, SolveRecord* record = nullptr);

enum class Outcome {
  kSolved,   // the answer lines are set
  kRefused,  // an empty field or one of exactly "0": the message box, nothing else
  kStopped,  // a conversion error or a floating-point fault: the error box
};

struct SystemRun {
  SystemRun() = default;
  explicit SystemRun(int equations) : calculation(equations) {}

  Outcome outcome = Outcome::kRefused;

  // True once the entry stage has accepted and stored every field, so the solve began and the
  // window switched to its table. A refusal, or a field that does not parse, leaves the window in
  // its entry state with no table in view.
  bool tableShown = false;

  // The table as far as the solve got; cells it never wrote are "".
  solver::Calculation calculation;

  // For kStopped: the error's class name and its message as raised (no period added).
  std::string errorClass;
  std::string errorMessage;

  // With explain, for a refusal or a field that does not parse: that field (from 1), so that a
  // front end can point at it. The first empty one, or else the first "0"; the first unreadable.
  std::optional<std::size_t> faultyField;

  // With explain: what the solve recorded of each cell it wrote. With exact: the answer checked
  // against the exact solution, once the table was shown.
  bool explain = false;
  bool exact = false;
  numtext::DecimalSeparator separator;
  SolveRecord record;
  std::optional<AnswerCheck> check;

  int Equations() const { return calculation.Equations(); }
  int Rows() const { return calculation.Layout().Rows(); }
  int Columns() const { return calculation.Layout().Columns(); }
  const std::string& Cell(int column, int row) const { return calculation.Cell(column, row); }
  // v(c,r) of the table as the solve kept it, and element k (1 … n(n+1)) of the system as stored.
  double Kept(int column, int row) const { return calculation.Kept(column, row); }
  double Element(int k) const { return calculation.Elements()[static_cast<std::size_t>(k - 1)]; }
  const std::string& AnswerHeading() const { return calculation.LastAnswer().heading; }
  // "x1= …" first; as many lines as unknowns (empty texts before a complete solve).
  std::vector<std::string> AnswerLines() const;

  // What the window shows in its box for a refused or stopped system: the message-box text, or
  // the error-box text with its period rule. Empty for a solved system.
  std::string BoxText() const;
};

// Runs the entry stage and the solve on a fresh table for the n(n+1) field texts (6, 12, 20, … 90),
// row by row:
//   the example system, separator ','       -> kSolved, answer "x1= 0,2266" …
//   a field of exactly "0"                  -> kRefused, no table
//   a11 = "0,0"                             -> kStopped at (2,4), EZeroDivide, table shown
//   a field "1.14" with separator ','       -> kStopped, EConvertError, no table
SystemRun RunSystem(std::span<const std::string> fields, numtext::DecimalSeparator separator, bool explain = false,
                    bool exact = false);

}  // namespace solver
