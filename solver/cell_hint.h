// The explanations a student reads: one for each written cell (the window's hover hint and the
// cell's description for screen readers, and the lines of the tool's --explain), and one for each
// answer line. Russian, with the separator the solve wrote its texts with.
//
// A cell is named by its row and its column's heading, then come the formula with names, the
// formula with the numbers the solve took, the stored result before rounding and the text:
//   "Строка 4, столбец x2: a12 / a11 = -2,15 / 1,14 = -1,885964912… → -1,8860
//    (дальше в расчёте используется -1,8860)"
// An S cell adds E − S of its row; a cell of column 7 says that its unrounded value goes on; the
// cell where a stopped solve faulted gives the fault's message instead of a result.
#pragma once

#include <string>

#include "numtext/separator.h"
#include "solver/answer_check.h"
#include "solver/calculation.h"
#include "solver/solve_record.h"

namespace solver {

// "Строка 4, столбец x2", "Строка 1, столбец «свободные»".
std::string CellName(int column, int row);

std::string CellHint(const CellRecord& record, numtext::DecimalSeparator separator);

// The hint of the answer line of x`unknown` (1, 2 or 3) after a complete solve of `calculation`:
// x from the table plus its correction, the corrected value and the answer, then, from `check`,
// the exact solution and the error of the answer, and whether it is below 0,0001.
std::string AnswerHint(int unknown, const Calculation& calculation, const AnswerCheck& check,
                       numtext::DecimalSeparator separator);

}  // namespace solver
