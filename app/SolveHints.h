// The hints of the calculation table and of the answer lines, kept in step with their texts.
//
// After each solve, complete or stopped, the cells that it wrote get the hints made from its
// record (solver/cell_hint.h), and the cell where it faulted gets the fault's explanation. A cell
// that it did not write keeps its text from an earlier solve, and so its hint, marked as such; an
// earlier fault's explanation goes. The headings and column 0 say what their column or block
// holds; cells never written have no hint. The answer lines get theirs when a solve completes,
// with the exact solution of the fields as typed; a solve that stops leaves the earlier answer in
// view, and its hints are marked as the earlier cells' are. Every hint is also the accessible
// description of its cell or label.
#pragma once

#include <QString>
#include <array>

#include "entry/entry.h"
#include "solver/calculation.h"
#include "solver/table.h"
#include "solver/solve_record.h"

class QLabel;
class TStringGrid;

class TSolveHints {
 public:
  void Update(TStringGrid& grid, const solver::SolveRecord& record);

  // x1, x2 and x3 lines, in that order. Gives the exact solution's line for a copy of the table.
  QString SetAnswerHints(const std::array<QLabel*, 3>& lines, const solver::Calculation& calculation,
                         const entry::FieldTexts& fields, numtext::DecimalSeparator separator);

  // After a stopped solve: the answer lines still show the answer of an earlier one.
  void MarkAnswersEarlier(const std::array<QLabel*, 3>& lines);

  // " (из предыдущего расчёта)"
  static QString EarlierMark();

 private:
  static constexpr solver::SchemeLayout kLayout{3};
  static constexpr int kCells = solver::kColumns * solver::kRows;
  static std::size_t Index(int column, int row) { return static_cast<std::size_t>(row * solver::kColumns + column); }
  std::array<QString, kCells> hints_;
  std::array<bool, kCells> earlier_{};  // hint of a text from an earlier solve
  std::array<bool, kCells> fault_{};    // hint that explains a stop
  std::array<QString, 3> answerHints_;  // as the solve that wrote the answer made them
};
