// The explanation of a written cell for a table of n equations, in the words that CellHint
// (cell_hint.h) uses for the three-equation table: the cell by its row and its column's heading,
// the formula with names and with the numbers taken, the stored result before rounding and the
// text written:
//   "Строка 5, столбец x2: a12 / a11 = 1 / 2 = 0,5 → 0,5000 (дальше в расчёте используется 0,5000)"
// For n = 3 it gives CellHint's text, word for word (a test holds the two together).
#pragma once

#include <string>

#include "numtext/separator.h"
#include "solver/general_calculation.h"

namespace solver {

// "Строка 4, столбец x2", "Строка 1, столбец «свободные»".
std::string CellName(int column, int row, const SchemeLayout& layout);

std::string CellHint(const GeneralCellRecord& record, const SchemeLayout& layout, numtext::DecimalSeparator separator);

}  // namespace solver
