// The hand rule: the faultless table a person gets by working the scheme with control sums by
// hand, which the worksheets print as their key and explain in their guide.
//
// Every number is written rounded half away from zero (half up in magnitude) and every step is
// worked, in exact decimal arithmetic, from the numbers already written, never from unrounded
// ones. The cells are those of the formula list (solver/cell_formula.h) with these digits:
//   the table's cells and the answer       four decimals (kHandDecimals);
//   the residuals and corrections δx       six decimals (kHandCorrectionDecimals): a residual is
//                                          b − A·x̄ worked exactly from the given numbers and
//                                          the written x̄, and rounded once.
// Six, not four: a residual is of the order of the table's rounding, so four decimals keep hardly
// a digit of it, and the corrected answer misses the exact solution by 0,0001 or more for 17 % of
// the systems generate keeps of two equations, 38 % of three and 81 % of six (seed 5, 5000
// systems a size, defaults); with five decimals 0,6 % of three and 4 % of six. With six it missed
// on none of them (nor on any of 20 000 draws of each size), and generate keeps only systems
// where it does not (HandAnswerFault).
// The control columns hold, in every row:
//   E  what the scheme computes: in the given rows their sum; in a block the same formula as the
//      row's other cells; in block B x̃j by the control back substitution, x̃n = E of the last
//      divided row, x̃j = E of the divided row of block j−1 less its aj,t·x̃t, t > j;
//   S  the sum of the row's written entries from its first non-empty column to the free term:
//      in the given rows the same sum as E, in block B 1 + x̄j. E and S agree to rounding.
// A cell that the hand rule writes and the program leaves empty (S of the given rows and of
// block B) is the program's blank for `check`, which marks only the program's cells.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "numtext/separator.h"
#include "solver/scheme_layout.h"

namespace teach {

inline constexpr int kHandDecimals = 4;
inline constexpr int kHandCorrectionDecimals = 6;

// The decimals the hand rule writes in `column` of a table of `layout`: six in the residual
// column, four elsewhere.
int HandDecimals(const solver::SchemeLayout& layout, int column);

struct HandTable {
  solver::SchemeLayout layout;
  std::vector<std::string> cells;        // Rows() × Columns(), row by row; headings and labels too
  std::vector<mpq_class> values;         // the written values, 0 where nothing is written
  std::vector<mpq_class> answer;         // x̄j + δxj, rounded to four decimals, x1 first
  std::vector<std::string> answerLines;  // "x1= 0,2022" …

  const std::string& Cell(int column, int row) const {
    return cells[static_cast<std::size_t>(row * layout.Columns() + column)];
  }
  const mpq_class& Value(int column, int row) const {
    return values[static_cast<std::size_t>(row * layout.Columns() + column)];
  }
};

// The hand table of the n(n+1) field texts of n equations; std::nullopt when a step divides by 0.
// The given cells are the field texts as typed.
std::optional<HandTable> WorkByHand(std::span<const std::string> fields, int n, numtext::DecimalSeparator separator);

// Why the hand table's answer misses the exact solution `exact` by 0,0001 or more, or a division
// by zero stops it; "" when every answer line lies within 0,0001.
std::string HandAnswerFault(std::span<const std::string> fields, int n, std::span<const mpq_class> exact,
                            numtext::DecimalSeparator separator);

}  // namespace teach
