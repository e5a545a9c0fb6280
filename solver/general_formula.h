// The formula list of the scheme for n equations: every cell that a complete solve writes after
// the headings and block labels, in the order of writing, with its kind and its formula. The
// same cell kinds and operands as the three-equation table (cell_formula.h), with shapes that
// take any number of terms:
//   kOne                      1
//   kValue                    p
//   kQuotient                 p / q
//   kSum                      ((t1 + t2) + t3) + …                       added left to right
//   kDifferenceOfProducts     ((p − q1·r1) − q2·r2) − …                  at least one product
//   kResidual                 p − ((q1·r1 + q2·r2) + …)                  the sum stored first
// For n = 3 the list is the three-equation table entry for entry (a test holds them together).
//
// The order of writing, for n equations (layout in scheme_layout.h):
//   1. the given system as general text, column by column, each top to bottom;
//   2. the control sums E of the given rows, ((ai1 + ai2) + …) + bi;
//   3. block 0's divided row: 1, a1j / a11 for j = 2 … n+1, E / a11, and its S in short general
//      text;
//   4. blocks k = 1 … n−1: each equation i, columns k+1 … n+2: the value in block k−1 less
//      m · (block k−1's divided row), m the equation's value in column k of block k−1 (for k = 1
//      the raw elements and the committed E), then S; then the divided row, over the committed
//      pivot (the pivot over itself first), then its S;
//   5. block B, xn first: the 1-cell (shown, not read back), xj = the divided row's free term less
//      its values at t = j+1 … n times xt, and the check (E again for xn, 1 + xj for the others);
//   6. the residuals bi − ((ai1·x1 + ai2·x2) + …), then the free-term formulas of steps 3 to 5
//      again on the residuals, in row order, shown and not read back.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "solver/cell_formula.h"
#include "solver/scheme_layout.h"

namespace solver {

enum class GeneralShape : unsigned char { kOne, kValue, kQuotient, kSum, kDifferenceOfProducts, kResidual };

struct GeneralFormula {
  int column = 0;
  int row = 0;
  CellKind kind = CellKind::kCommitted;
  GeneralShape shape = GeneralShape::kValue;
  // Elements k = 1 … n(n+1) of the system, or kept values v(c,r).
  std::vector<Operand> operands;

  bool Committed() const { return kind == CellKind::kCommitted || kind == CellKind::kCommittedShort; }
};

// The formulas of a system of n equations (kMinEquations … kMaxEquations), in writing order. Made
// once for each n and kept for the life of the program.
std::span<const GeneralFormula> GeneralFormulas(int n);

// The entry of cell (column, row) in the list of n equations, or null for a cell that no formula
// writes (headings, block labels, the cells that stay empty): what a marker of a student's table
// looks a cell up by.
const GeneralFormula* GeneralFormulaOf(int n, int column, int row);

// The formula's result as the solve stores it: every operation in Extended, left to right, the
// result rounded to a double once (and a residual's sum of products once before it is
// subtracted). `elements` holds the n(n+1) elements, element k at k − 1; `kept` the values
// v(c,r) at r · (n+5) + c. Raises EZeroDivide, EInvalidOp or EOverflow where the solve would.
double Evaluate(const GeneralFormula& formula, const SchemeLayout& layout, std::span<const double> elements,
                std::span<const double> kept);

// "a11" … "a99", "b1" … "b9" for the elements of an n-equation system; "v(c,r)" for kept values.
std::string OperandName(const Operand& operand, const SchemeLayout& layout);

// The formula in the table's own terms, with "−" (U+2212) and "·" (U+00B7), as FormulaText of the
// three-equation table writes them. `names` replaces the operand names, in operand order (a name
// that begins with "-" and does not stand first is put in parentheses).
std::string FormulaText(const GeneralFormula& formula, const SchemeLayout& layout);
std::string FormulaText(const GeneralFormula& formula, std::span<const std::string> names);

}  // namespace solver
