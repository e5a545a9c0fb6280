// The explanation of a written cell for a table of n equations, in the words that CellHint
// (cell_hint.h) uses for the three-equation table, which is this one at n = 3: the cell by its
// row in words and its column's heading, the value's name, the formula with names and with the
// numbers taken, the stored result before rounding and the text written:
//   "Строка 6 (блок A1, уравнение 2 без x1), столбец x2: a′22 = a22 − a21·a′12 = … → … (дальше в
//    расчёте используется …)"
#pragma once

#include <string>

#include "numtext/separator.h"
#include "solver/cell_names.h"
#include "solver/general_calculation.h"

namespace solver {

std::string CellHint(const GeneralCellRecord& record, const SchemeLayout& layout, numtext::DecimalSeparator separator);

}  // namespace solver
