// The explanations a student reads: one for each written cell (the window's hover hint and the
// cell's description for screen readers, the lines of the tool's --explain, the first error of a
// marked table), and one for each answer line. Russian, with the separator the solve wrote its
// texts with, and the names of cell_names.h.
//
// A cell's hint names the cell, then gives its value's name, the formula with names, the formula
// with the numbers the solve took, the stored result before rounding (with the digits that show
// which way it rounds) and the text written:
//   "Строка 4 (блок A, уравнение 1, делённое на a11), столбец x2: a′12 = a12 / a11 = -2,15 / 1,14 =
//    -1,8859649122807 → -1,8860 (дальше в расчёте используется -1,8860)"
// An S cell adds E − S of its row; a residual-column cell says that its unrounded value goes on;
// the cell where a stopped solve faulted says in words which pivot or result stopped it.
#pragma once

#include <string>

#include "numtext/separator.h"
#include "solver/answer_check.h"
#include "solver/calculation.h"
#include "solver/cell_names.h"
#include "solver/solve_record.h"

namespace solver {

std::string CellHint(const CellRecord& record, const SchemeLayout& layout, numtext::DecimalSeparator separator);

// The hint of the answer line of x`unknown` (1 … n) after a complete solve of `calculation`: x from
// the table plus its correction, the corrected value and the answer, then, from `check`, the exact
// solution and the error of the answer, and whether it is below 0,0001.
std::string AnswerHint(int unknown, const Calculation& calculation, const AnswerCheck& check,
                       numtext::DecimalSeparator separator);

// The exact solution for a copy of the table: "Точное решение: x1 = 0,2265790551…, x2 = …, x3 = …",
// or that there is none.
std::string ExactSolutionLine(const AnswerCheck& check, numtext::DecimalSeparator separator);

}  // namespace solver
