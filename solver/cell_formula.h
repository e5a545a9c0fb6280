// The formula table: every cell that a complete solve writes after the headings and block labels,
// in the order of writing, with what the cell shows and the formula that gives its value.
//
// The solve runs its stages through this table (Calculation::Solve), and whatever explains or
// checks a table evaluates the same entries, so each formula exists once. An entry says:
//   cell      (column, row), as the table counts them
//   kind      how the value reaches the cell (CellKind)
//   shape     the formula's form, with up to seven operands filled in left to right (Shape)
//   operands  elements of the coefficient matrix (k = 1 … 12) or kept values v(c,r)
//
// Evaluate() computes an entry with the solve's arithmetic: every operation in Extended, left to
// right, the result stored as a double once (and the residuals' sum of products stored once
// before it is subtracted), with the same faults at the same operations. FormulaText() gives the
// formula in the table's own terms:
//   (2,4)  kQuotient             "a12 / a11"
//   (2,5)  kDifferenceOfProduct  "a22 − a21·v(2,4)"
//   (6,4)  kSum4                 "((v(1,4) + v(2,4)) + v(3,4)) + v(4,4)"
//   (7,1)  kResidual             "b1 − ((a11·v(4,12) + a12·v(4,11)) + a13·v(4,10))"
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "entry/coefficients.h"
#include "solver/table.h"

namespace solver {

enum class CellKind : unsigned char {
  kGiven,           // general text of a matrix element; not read back, later formulas use the element
  kCommitted,       // fixed text, read back: later formulas use the parsed text
  kCommittedShort,  // short general text (five significant digits), read back: only (6,4)
  kShown,           // fixed text, not read back; in column 7 the unrounded value is kept as v(7,r)
};

enum class Shape : unsigned char {
  kOne,                  // the constant 1
  kValue,                // p: an element as given, or a kept value written again
  kQuotient,             // p / q
  kDifferenceOfProduct,  // p − q·r
  kSum2,                 // p + q
  kSum3,                 // (p + q) + r
  kSum4,                 // ((p + q) + r) + s
  kTwoProducts,          // (p − q·r) − s·t
  // p − ((q·r + s·t) + u·w), the sum of products stored as a double before it is subtracted.
  // The three residuals are all computed before the first of them is written.
  kResidual,
};

// One operand: element k of the coefficient matrix (1 … 12), or, with k = 0, the kept v(column,row).
struct Operand {
  signed char element = 0;
  signed char column = 0;
  signed char row = 0;

  constexpr bool IsElement() const { return element != 0; }
};

inline constexpr int kMaxOperands = 7;

struct CellFormula {
  signed char column;
  signed char row;
  CellKind kind;
  Shape shape;
  std::array<Operand, kMaxOperands> operands;

  // True when the cell's text is read back and its parsed value is what later formulas use.
  constexpr bool Committed() const { return kind == CellKind::kCommitted || kind == CellKind::kCommittedShort; }
};

// The kept values v(c,r), one double per cell, indexed by KeptIndex.
using KeptValues = std::array<double, kColumns * kRows>;
constexpr std::size_t KeptIndex(int column, int row) { return static_cast<std::size_t>(row * kColumns + column); }

// The number of operands that a shape takes.
int OperandCount(Shape shape);

// All 65 entries in writing order: the given system column by column, the control sums of rows
// 1 to 3, rows 4 to 9, rows 10 to 12, then column 7 from row 1 to row 12.
std::span<const CellFormula> CellFormulas();

// The entry of a cell, or null for a cell that no formula writes (headings, block labels, the
// cells that stay empty).
const CellFormula* FormulaOf(int column, int row);

// The formula's result as the solve stores it, from any matrix and kept values (a student's
// table, say). It is the formula of the entry of CellFormulas() for the same cell that is
// evaluated, so a copy of an entry will do; a cell that no formula writes raises
// std::invalid_argument. Raises EZeroDivide, EInvalidOp or EOverflow where the solve would.
double Evaluate(const CellFormula& formula, const entry::Coefficients& matrix, const KeptValues& kept);

// An operand's name: "a11" … "a33", "b1" … "b3" for the elements, "v(c,r)" for kept values.
std::string OperandName(const Operand& operand);

// The formula in the table's own terms, with "−" (U+2212) and "·" (U+00B7). `names` replaces the
// operand names, in operand order, when given (to write the formula with numbers); a name that
// begins with "-" and does not stand first is put in parentheses.
std::string FormulaText(const CellFormula& formula);
std::string FormulaText(const CellFormula& formula, std::span<const std::string> names);

}  // namespace solver
