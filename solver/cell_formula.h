// The formula list of the scheme for n equations (2 ≤ n ≤ 9): every cell that a complete solve
// writes after the headings and block labels, in the order of writing, with what the cell shows
// and the formula that gives its value. The solve runs its stages through this list
// (Calculation::Solve), and whatever explains or checks a table evaluates the same entries, so
// each formula exists once. An entry says:
//   cell      (column, row), as the table counts them (layout in scheme_layout.h)
//   kind      how the value reaches the cell (CellKind)
//   shape     the formula's form, with its operands filled in left to right (Shape)
//   operands  elements of the system (k = 1 … n(n+1)) or kept values v(c,r)
//
// The shapes take any number of terms:
//   kOne                      1
//   kValue                    p
//   kQuotient                 p / q
//   kSum                      ((t1 + t2) + t3) + …                       added left to right
//   kDifferenceOfProducts     ((p − q1·r1) − q2·r2) − …                  at least one product
//   kResidual                 p − ((q1·r1 + q2·r2) + …)                  the sum stored first
//
// The order of writing, for n equations:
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
//
// Evaluate() computes an entry with the solve's arithmetic: every operation in Extended, left to
// right, the result stored as a double once (and a residual's sum of products stored once before
// it is subtracted), with the same faults at the same operations. FormulaText() gives the formula
// in the table's own terms; for three equations:
//   (2,4)  kQuotient              "a12 / a11"
//   (2,5)  kDifferenceOfProducts  "a22 − a21·v(2,4)"
//   (6,4)  kSum                   "((v(1,4) + v(2,4)) + v(3,4)) + v(4,4)"
//   (7,1)  kResidual              "b1 − ((a11·v(4,12) + a12·v(4,11)) + a13·v(4,10))"
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

#include "solver/scheme_layout.h"

namespace solver {

enum class CellKind : unsigned char {
  kGiven,           // general text of an element; not read back, later formulas use the element
  kCommitted,       // fixed text, read back: later formulas use the parsed text
  kCommittedShort,  // short general text (five significant digits), read back: block 0's S only
  kShown,           // fixed text, not read back; in the residual column the unrounded value is kept
};

enum class Shape : unsigned char { kOne, kValue, kQuotient, kSum, kDifferenceOfProducts, kResidual };

// One operand: element k of the system (1 … n(n+1)), or, with k = 0, the kept v(column,row).
struct Operand {
  signed char element = 0;
  signed char column = 0;
  signed char row = 0;
  // Where the operand stands in the elements (k − 1) or in the kept values (r · (n+5) + c); the
  // list of each n works it out once, so that an evaluation only reads.
  unsigned short place = 0;
  // Where it stands in the solve's one array of values, the kept values followed by the elements
  // (SchemeLayout::Cells() + k − 1): see EvaluateJoined.
  unsigned short joined = 0;

  constexpr bool IsElement() const { return element != 0; }
  friend constexpr bool operator==(const Operand& a, const Operand& b) {
    return a.element == b.element && a.column == b.column && a.row == b.row;
  }
};

// The most operands a formula takes: a residual of nine equations, b and nine products.
inline constexpr int kMaxOperands = 2 * kMaxEquations + 1;

// A formula's operands, held in the entry itself: the evaluator reads them from one block of
// memory, as a formula written out by hand would, with no allocation per entry.
class Operands {
 public:
  constexpr Operands() = default;
  constexpr Operands(std::initializer_list<Operand> operands) {
    for (const Operand& o : operands) push_back(o);
  }

  constexpr void push_back(const Operand& operand) { items_.at(size_++) = operand; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const Operand& operator[](std::size_t i) const { return items_[i]; }
  constexpr Operand& operator[](std::size_t i) { return items_[i]; }
  constexpr const Operand* begin() const { return items_.data(); }
  constexpr const Operand* end() const { return items_.data() + size_; }

 private:
  std::array<Operand, kMaxOperands> items_{};
  std::size_t size_ = 0;
};

struct CellFormula;

// An evaluator made for one shape and number of operands, reading the joined values.
using JoinedEvaluator = double (*)(const CellFormula& formula, const double* values);

struct CellFormula {
  int column = 0;
  int row = 0;
  CellKind kind = CellKind::kCommitted;
  Shape shape = Shape::kValue;
  Operands operands;
  // Set in the entries of CellFormulas(n) (and their copies); null in an entry made otherwise.
  JoinedEvaluator evaluateJoined = nullptr;

  // True when the cell's text is read back and its parsed value is what later formulas use.
  constexpr bool Committed() const { return kind == CellKind::kCommitted || kind == CellKind::kCommittedShort; }
};

// The formulas of a system of n equations (kMinEquations … kMaxEquations), in writing order. Made
// once for each n and kept for the life of the program; 65 entries for three equations.
std::span<const CellFormula> CellFormulas(int n);

// The entry of cell (column, row) in the list of n equations, or null for a cell that no formula
// writes (headings, block labels, the cells that stay empty, cells outside the table).
const CellFormula* FormulaOf(int n, int column, int row);

// The formula's result as the solve stores it, from any elements and kept values (a student's
// table, say). `elements` holds the n(n+1) elements, element k at k − 1; `kept` the values v(c,r)
// at r · (n+5) + c. The formula is an entry of CellFormulas(n), or a copy of one (its operands
// know their places). Raises EZeroDivide, EInvalidOp or EOverflow where the solve would.
double Evaluate(const CellFormula& formula, std::span<const double> elements, std::span<const double> kept);

// The same value, with the same faults at the same operations, from the solve's own array:
// `values` holds the kept values v(c,r) at r · (n+5) + c and after them the n(n+1) elements
// (element k at SchemeLayout::Cells() + k − 1). Each entry of CellFormulas(n) carries an evaluator
// made for its shape and number of operands, whose loops unroll as a formula written out by hand
// would: the solve's cost per cell.
inline double EvaluateJoined(const CellFormula& formula, const double* values) {
  return formula.evaluateJoined(formula, values);
}

// "a11" … "a99", "b1" … "b9" for the elements of an n-equation system; "v(c,r)" for kept values.
std::string OperandName(const Operand& operand, const SchemeLayout& layout);

// The formula in the table's own terms, with "−" (U+2212) and "·" (U+00B7). `names` replaces the
// operand names, in operand order (to write the formula with numbers); a name that begins with
// "-" and does not stand first is put in parentheses.
std::string FormulaText(const CellFormula& formula, const SchemeLayout& layout);
std::string FormulaText(const CellFormula& formula, std::span<const std::string> names);

}  // namespace solver
