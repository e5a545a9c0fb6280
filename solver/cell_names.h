// The names a student reads in the hints: the table's rows in words, each value of the scheme by
// the name a textbook of the single-division scheme gives it, and what every heading and block
// label stands for. The table itself shows no row numbers and no names; these only explain it.
//
// A prime counts the steps of elimination a value has been through, as textbooks write it:
//   rows 1–3   a11 … a33, b1 … b3, E1 … E3; in «невязки» the residuals ε1 … ε3
//   row 4      a′11 = 1, a′12, a′13, b′1, E′1, S′1, ε′1   (equation 1 over a11)
//   rows 5, 6  a′22, a′23, b′2, …; a′32, a′33, b′3, …    (x1 eliminated)
//   row 7      a″22 = 1, a″23, b″2, E″2, S″2, ε″2        (row 5 over a′22)
//   row 8      a″33, b″3, E″3, S″3, ε″3                  (x2 eliminated)
//   row 9      a‴33 = 1, b‴3, E‴3, S‴3, ε‴3              (row 8 over a″33)
//   rows 10–12 x3, x2, x1; in «невязки» the corrections δx3, δx2, δx1
#pragma once

#include <string>

#include "solver/cell_formula.h"
#include "solver/scheme_layout.h"

namespace solver {

// "Строка 5 (блок A1, уравнение 2 без x1), столбец x2"; "Строка 1 (блок A, уравнение 1), столбец
// «свободные»". The blocks are A, A1 … A(n−1), B; a value gets one prime for each elimination
// step, "⁽⁴⁾" and up from the fourth ("a⁽⁴⁾55").
std::string CellName(int column, int row, const SchemeLayout& layout);

// "строка 5, столбец x2": where a cell is, without the row's description.
std::string ShortCellName(int column, int row, const SchemeLayout& layout);

// The textbook name of the value a written cell holds: "a′22" for (2,5), "x1" for (4,12),
// "δx2" for (7,11); "контроль x2" for the checks of block B in column E.
std::string ValueName(int column, int row, const SchemeLayout& layout);

// An operand's name: "a21", "b1" for the elements, ValueName for kept values.
std::string OperandLabel(const Operand& operand, const SchemeLayout& layout);

// What a heading of row 0 or a cell of column 0 stands for; empty for the other cells. Column 0
// is described by the block that its row belongs to, so the block's label and the empty cells
// below it tell the same. For three equations:
//   (4,0) "Столбец «свободные»: свободные члены (правые части) уравнений; в строках 10–12 —
//          найденные x3, x2, x1 до поправки."
//   (0,8) "Блок A2: x2 исключён из уравнения 3 (строка 8); строка 9 — строка 8, делённая на
//          ведущий элемент a″33."
std::string HeadingHint(int column, int row, const SchemeLayout& layout);

}  // namespace solver
