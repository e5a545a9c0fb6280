// The solve of a system of n equations, 2 ≤ n ≤ 9, by the same scheme with control sums and the
// same rules as the three-equation Calculation: every cell formatted, written, and for a committed
// cell read back and parsed, the parsed double being what later formulas use; every formula in
// Extended, left to right, stored as a double once; the same faults at the same operations, a
// fault leaving the cells written so far and nothing after them.
//
// It runs the formula list of general_formula.h. The window keeps its own three-equation
// Calculation; the command-line tool solves n = 3 with that one too and the others with this
// (for n = 3 both give the same table, values and answer; a test holds them together).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "numtext/separator.h"
#include "solver/general_formula.h"
#include "solver/scheme_layout.h"

namespace solver {

// What a solve did at one cell it wrote (the n-equation counterpart of CellRecord).
struct GeneralCellRecord {
  const GeneralFormula* formula = nullptr;
  std::vector<std::string> operands;  // as the table shows them; residual-column values unrounded
  double value = 0;                   // the result as stored, before any rounding to a text
  std::string text;                   // the text written
  double kept = 0;                    // committed cells: the parsed text
  std::optional<std::string> rowE;    // S cells: the text of the row's E
  std::string fault;                  // the formula faulted: its message; value and text unset

  bool Faulted() const { return !fault.empty(); }
  int Column() const { return formula->column; }
  int Row() const { return formula->row; }
};

struct GeneralSolveRecord {
  numtext::DecimalSeparator separator;
  std::vector<GeneralCellRecord> cells;  // in writing order
};

class GeneralCalculation {
 public:
  // A fresh table of n equations: every cell empty, every element 0.
  explicit GeneralCalculation(int n);

  const SchemeLayout& Layout() const { return layout_; }
  int Equations() const { return layout_.n; }

  // The system's elements a11 … a1n, b1, a21 … bn; element k at k − 1.
  std::span<double> Elements() { return elements_; }
  std::span<const double> Elements() const { return elements_; }

  const std::string& Cell(int column, int row) const { return cells_[Index(column, row)]; }
  // v(c,r): the parsed text of a committed cell, the unrounded value of a residual-column cell.
  double Kept(int column, int row) const { return kept_[Index(column, row)]; }

  // "ОТВЕТ:" and the lines "x1= …" … "xn= …" of the last complete solve; empty before one.
  const std::string& AnswerHeading() const { return heading_; }
  const std::vector<std::string>& AnswerLines() const { return lines_; }
  // Corrected x1 … xn of the last complete solve.
  const std::vector<double>& Corrected() const { return corrected_; }

  // The whole solve on the current elements. A `record`, when given, is cleared and gets one
  // entry for each cell that a formula writes, ending with the faulted cell when the solve stops.
  void Solve(numtext::DecimalSeparator separator, GeneralSolveRecord* record = nullptr);

 private:
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(layout_.Columns()) + static_cast<std::size_t>(column);
  }
  void WriteHeadings();
  void WriteCell(const GeneralFormula& formula, double value);
  double EvaluateRecorded(const GeneralFormula& formula);
  void FinishRecord(GeneralCellRecord& entry);
  std::size_t WriteResiduals(std::span<const GeneralFormula> formulas, std::size_t first);
  void ShowAnswer();

  SchemeLayout layout_;
  std::vector<double> elements_;
  std::vector<std::string> cells_;
  std::vector<double> kept_;
  std::string heading_;
  std::vector<std::string> lines_;
  std::vector<double> corrected_;
  numtext::DecimalSeparator separator_;
  GeneralSolveRecord* record_ = nullptr;
};

// The entry stage for n(n+1) field texts: false, with nothing stored, when a field is empty or
// else one is exactly "0" (the caller shows "Не все поля заполнены!!!"); otherwise each field's
// element as the three-equation entry stores it (a leading "-" negates the rest), in field order,
// with the same errors.
bool ReadFields(std::span<const std::string> fields, GeneralCalculation& calculation, numtext::DecimalSeparator separator);

}  // namespace solver
