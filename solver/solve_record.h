// What a solve did at each cell it wrote, recorded by the solve itself as it wrote the cell: the
// formula, its operands as their cells show them, the double it stored, the text it wrote and
// whether later steps read that text back. A stopped solve's record ends at the cell whose
// formula faulted, with the fault's message and no value or text.
//
// Calculation::Solve fills a SolveRecord when it is given one; the window's hints, the screen
// reader's descriptions and the command-line tool's --explain are made from it (cell_hint.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "numtext/separator.h"
#include "solver/cell_formula.h"

namespace solver {

struct CellRecord {
  const CellFormula* formula = nullptr;  // the cell, its kind and its formula

  // Each operand as the table shows it: an element as its general text in rows 1 to 3, a
  // committed cell as its text; a column-7 value is not read back from its cell, so it appears
  // unrounded (UnroundedText).
  std::vector<std::string> operands;

  double value = 0;   // the result as stored, before any rounding to a text
  std::string text;   // the text written into the cell
  double kept = 0;    // committed cells: the parsed text, which later formulas use

  std::optional<std::string> rowE;  // S cells: the text of the row's E, to compare with

  std::string fault;  // the formula faulted: the error's message; value and text are then unset
  bool Faulted() const { return !fault.empty(); }

  int Column() const { return formula->column; }
  int Row() const { return formula->row; }
};

struct SolveRecord {
  numtext::DecimalSeparator separator;  // the one the solve wrote its texts with
  std::vector<CellRecord> cells;        // in writing order
};

// A stored double as a decimal of 10 significant digits; when those digits do not give the double
// back, all ten are shown, zeros included, followed by "…":
//   -1.885964912280701754… -> "-1,885964912…"      0.25 -> "0,25"      -1.886 -> "-1,886"
//   -10.280000000000001    -> "-10,28000000…"
std::string UnroundedText(double value, numtext::DecimalSeparator separator);

}  // namespace solver
