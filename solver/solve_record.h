// What a solve did at each cell it wrote, recorded by the solve itself as it wrote the cell: the
// formula, its operands as their cells show them, the double it stored, the text it wrote and
// whether later steps read that text back. A stopped solve's record ends at the cell whose
// formula faulted, with the fault's message and no value or text.
//
// Calculation::Solve fills a SolveRecord when it is given one; the window's hints, the screen
// reader's descriptions and the command-line tool's --explain are made from it (cell_hint.h). A
// marker builds the same record from a student's numbers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "numtext/decimal_form.h"
#include "numtext/separator.h"
#include "solver/cell_formula.h"

namespace solver {

struct CellRecord {
  const CellFormula* formula = nullptr;  // the cell, its kind and its formula

  // Each operand as the table shows it: an element as its general text in the given rows, a
  // committed cell as its text; a residual-column value is not read back from its cell, so it
  // appears unrounded (UnroundedText).
  std::vector<std::string> operands;

  double value = 0;  // the result as stored, before any rounding to a text
  std::string text;  // the text written into the cell
  double kept = 0;   // committed cells: the parsed text, which later formulas use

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

// A stored double as a decimal of 15 significant digits, the most that every double keeps, so a
// decimal result shows without binary leftovers; trailing zeros are dropped, and the exponent
// form is used only below 10^-6 or from 10^17:
//   -10.280000000000001 -> "-10,28"     -2.15 / 1.14 -> "-1,88596491228070"  (15 digits)
//   0.25 -> "0,25"      1e-7 / 3 -> "3,33333333333333E-8"
std::string UnroundedText(double value, numtext::DecimalSeparator separator);

// How a cell's text rounds its value: to `precision` significant digits and `decimals` decimals.
struct TextRounding {
  int precision;
  int decimals;
};
inline constexpr TextRounding kFixedRounding{6, 4};                          // fixed text
inline constexpr TextRounding kShortRounding{5, numtext::kNoDecimalsLimit};  // short general text

// The value before it is rounded into a text, as UnroundedText, but with as many more digits (up
// to 17, which give the double back) as it takes for the digits shown to round, half away from
// zero, to the text that the program writes, whose rounding works on 18 digits of the value:
//   0.00015 (just below, 0.000149999999999999987…) -> "0,00014999999999999999" (fixed "0,0001")
//   8.932649999999998869…                          -> "8,932649999999999"      (fixed "8,9326")
//   14.77365 (just below, but 18 digits end in 5)  -> "14,77365"               (fixed "14,7737")
std::string UnroundedText(double value, TextRounding rounding, numtext::DecimalSeparator separator);

}  // namespace solver
