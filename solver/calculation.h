// The solve: the Gauss single-division scheme with control sums for a system of n equations
// (2 ≤ n ≤ 9; the window's is three), written into the calculation table cell by cell.
//
// A Calculation holds what the solver module keeps for the life of the program: the system's
// elements (written by the entry stage), the table of texts and the kept values v(c,r). Solve()
// writes the headings and then runs the formula list (cell_formula.h), whose entries are the four
// stages in order, each cell finished before the next formula is evaluated:
//   1. headings, block labels, the given rows as general text, their control sums E;
//   2. forward elimination, block by block, every cell committed;
//   3. back substitution, block B (xn … x1 and their checks);
//   4. residuals and corrections in the residual column, then the corrected answer.
// Each formula is evaluated left to right in Extended (every operation rounded to 64 bits) and
// rounded to a double once, when stored. A committed cell is formatted, written, read back and
// parsed (CommitCell); the parsed double is what later formulas use. ShowCell writes a value's
// fixed text and reads nothing back.
//
// A fault (EZeroDivide, EInvalidOp, EOverflow) leaves Solve() at the formula that causes it: that
// cell and every later one keep their earlier texts, the answer is not shown, and the cells
// already written stay.
#pragma once

#include <span>
#include <vector>

#include "numtext/separator.h"
#include "solver/cell_formula.h"
#include "solver/scheme_layout.h"
#include "solver/solve_record.h"
#include "solver/solve_view.h"
#include "solver/table.h"

namespace solver {

enum class TextKind { Fixed, ShortGeneral };

class Calculation {
 public:
  // A fresh table of n equations (three, the window's, by default): every cell empty, every
  // element and kept value 0.
  Calculation() : Calculation(3) {}
  explicit Calculation(int n);

  const SchemeLayout& Layout() const { return table_.Layout(); }
  int Equations() const { return table_.Layout().n; }

  // The system's elements a11 … a1n, b1, a21 … bn; element k at k − 1. The entry stage fills them.
  std::span<double> Elements() { return std::span(values_).subspan(Cells()); }
  std::span<const double> Elements() const { return std::span(values_).subspan(Cells()); }

  const solver::Table& Table() const { return table_; }
  const std::string& Cell(int column, int row) const { return table_.Cell(column, row); }

  // v(c,r): the parsed text of a committed cell, the unrounded value of a residual-column cell.
  double Kept(int column, int row) const { return values_[table_.Index(column, row)]; }
  std::span<const double> KeptValues() const { return std::span(values_).first(Cells()); }

  // The answer of the last complete solve: "ОТВЕТ:" and the n lines "x1= …" … "xn= …"; empty
  // texts before the first.
  const solver::Answer& LastAnswer() const { return answer_; }

  // True once a solve has begun on this table: the entry accepted its fields and the window
  // switched to the table.
  bool Began() const { return began_; }

  // Corrected x1 … xn of the last complete solve, the values behind the answer lines.
  const std::vector<double>& Corrected() const { return corrected_; }

  // Runs the whole solve on the current elements. `view` may be null. A `record`, when given, is
  // cleared and then gets one entry for each cell that a formula writes, in writing order, ending
  // with the faulted cell when the solve stops.
  void Solve(numtext::DecimalSeparator separator, SolveView* view = nullptr, SolveRecord* record = nullptr);

 private:
  // Formats value (fixed or short general text), writes it into (column, row), reads the cell
  // back, parses it and keeps the double as v(column, row), which it returns.
  double CommitCell(double value, int column, int row, TextKind kind = TextKind::Fixed);

  // Writes the fixed text of value into (column, row); nothing is read back.
  void ShowCell(double value, int column, int row);

  std::size_t Cells() const { return static_cast<std::size_t>(Layout().Cells()); }
  double& V(int column, int row) { return values_[table_.Index(column, row)]; }
  void Write(int column, int row, std::string_view text);
  void Written(int column, int row) {
    if (view_ != nullptr) view_->CellWritten(column, row);
  }

  void WriteHeadings();
  void WriteFormulaCell(const CellFormula& formula, double value);
  std::size_t WriteResiduals(std::span<const CellFormula> formulas, std::size_t first);
  double EvaluateRecorded(const CellFormula& formula);
  void FinishRecord(CellRecord& entry);
  void ShowAnswer();

  solver::Table table_;
  // The kept values v(c,r), cell by cell, and after them the elements: the one array that the
  // formulas read (EvaluateJoined).
  std::vector<double> values_;
  std::vector<double> corrected_;
  solver::Answer answer_;
  std::string answerText_;  // an answer line's number, kept for its buffer
  numtext::DecimalSeparator separator_;
  SolveView* view_ = nullptr;
  SolveRecord* record_ = nullptr;
  bool began_ = false;
};

}  // namespace solver
