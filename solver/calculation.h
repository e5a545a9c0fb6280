// The solve: the Gauss single-division scheme with control sums, written into the calculation
// table cell by cell.
//
// A Calculation holds what the solver module keeps for the life of the program: the coefficient
// matrix (written by the entry stage), the table of texts and the kept values v(c,r). Solve()
// writes the headings and then runs the formula table (cell_formula.h), whose entries are the
// four stages in order, each cell finished before the next formula is evaluated:
//   1. headings, block labels, the given rows as general text, their control sums (column 5);
//   2. forward elimination, rows 4 to 9 (29 cells, all committed);
//   3. back substitution, rows 10 to 12 (x3, x2, x1 and their checks);
//   4. residuals and corrections in column 7, then the corrected answer.
// Each formula is evaluated left to right in Extended (every operation rounded to 64 bits) and
// rounded to a double once, when stored. A committed cell is formatted, written, read back from
// the table and parsed; the parsed double is what later formulas use.
//
// A fault (EZeroDivide, EInvalidOp, EOverflow) or a conversion error leaves Solve() unchanged
// at the formula that causes it: that cell and every later one keep their earlier texts, the
// answer is not shown, and the cells already written stay.
#pragma once

#include <array>

#include "entry/coefficients.h"
#include "numtext/separator.h"
#include "solver/cell_formula.h"
#include "solver/solve_record.h"
#include "solver/solve_view.h"
#include "solver/table.h"

namespace solver {

enum class TextKind { Fixed, ShortGeneral };

class Calculation {
 public:
  entry::Coefficients& Coefficients() { return matrix_; }
  const entry::Coefficients& Coefficients() const { return matrix_; }
  const solver::Table& Table() const { return table_; }

  // v(c,r): the parsed text of a committed cell, the unrounded value of a column-7 cell.
  double Kept(int column, int row) const { return kept_[Index(column, row)]; }

  // The answer of the last complete solve; empty texts before the first.
  const solver::Answer& LastAnswer() const { return answer_; }

  // Corrected x1, x2, x3 of the last complete solve, the values behind the answer lines.
  const std::array<double, 3>& Corrected() const { return corrected_; }

  // Runs the whole solve on the current coefficient matrix. `view` may be null. A `record`, when
  // given, is cleared and then gets one entry for each cell that a formula writes, in writing
  // order, ending with the faulted cell when the solve stops.
  void Solve(numtext::DecimalSeparator separator, SolveView* view = nullptr, SolveRecord* record = nullptr);

 private:
  // Formats value (fixed or short general text), writes it into (column, row), reads the cell
  // back, parses it and keeps the double as v(column, row), which it returns.
  double CommitCell(double value, int column, int row, TextKind kind = TextKind::Fixed);

  // Writes the fixed text of value into (column, row); nothing is read back.
  void ShowCell(double value, int column, int row);

  static std::size_t Index(int column, int row) { return static_cast<std::size_t>(row * kColumns + column); }
  double& V(int column, int row) { return kept_[Index(column, row)]; }
  void Write(int column, int row, std::string_view text);

  void WriteHeadings();
  void WriteFormulaCells();
  void WriteFormulaCell(const CellFormula& formula, double value);
  std::size_t WriteResiduals(std::span<const CellFormula> formulas, std::size_t first);
  void FinishRecord(CellRecord& entry);
  double EvaluateRecorded(const CellFormula& formula);
  void ShowAnswer();

  entry::Coefficients matrix_;
  solver::Table table_;
  KeptValues kept_{};
  std::array<double, 3> corrected_{};
  solver::Answer answer_;
  numtext::DecimalSeparator separator_;
  SolveView* view_ = nullptr;
  SolveRecord* record_ = nullptr;
};

}  // namespace solver
