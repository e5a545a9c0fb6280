#include "solver/calculation.h"

#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"

namespace solver {

namespace {

using numtext::Extended;
using numtext::StoreDouble;

// Widens a double exactly; every formula starts from these.
Extended X(double d) { return d; }

}  // namespace

void Calculation::Write(int column, int row, std::string_view text) {
  table_.SetCell(column, row, text);
  if (view_ != nullptr) view_->CellWritten(column, row);
}

double Calculation::CommitCell(double value, int column, int row, TextKind kind) {
  if (kind == TextKind::Fixed) {
    // The value that parse reads back from the fixed text, worked out with the text itself (the
    // same double, bit for bit; a test holds the two together): the read-back was the costliest
    // step of a solve.
    std::string text;
    const double kept = numtext::FixedTextAndValue(value, separator_, text);
    Write(column, row, text);
    V(column, row) = kept;
    return kept;
  }
  Write(column, row, numtext::ShortGeneralText(value, separator_));
  // The cell's own text, read back, is what every later formula computes with.
  V(column, row) = numtext::ParseToDouble(table_.Cell(column, row), separator_);
  return V(column, row);
}

void Calculation::ShowCell(double value, int column, int row) {
  Write(column, row, numtext::FixedText(value, separator_));
}

void Calculation::Solve(numtext::DecimalSeparator separator, SolveView* view) {
  separator_ = separator;
  view_ = view;
  if (view_ != nullptr) view_->ShowTable();
  WriteHeadings();
  WriteFormulaCells();
  ShowAnswer();
}

// Headings of row 0 and the block labels of column 0.
void Calculation::WriteHeadings() {
  static constexpr const char* kHeadings[kColumns] = {nullptr, "x1", "x2", "x3", "свободные", "E", "S", "невязки"};
  for (int c = 1; c < kColumns; ++c) Write(c, 0, kHeadings[c]);
  Write(0, 1, "A");
  Write(0, 5, "A1");
  Write(0, 8, "A2");
  Write(0, 10, "B");
}

// Every other cell, in the formula table's order; each is finished before the next formula runs.
void Calculation::WriteFormulaCells() {
  const std::span<const CellFormula> formulas = CellFormulas();
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (formulas[i].shape == Shape::kResidual) {
      // All residuals are computed before the first of them is written.
      std::size_t end = i;
      for (; end < formulas.size() && formulas[end].shape == Shape::kResidual; ++end)
        V(formulas[end].column, formulas[end].row) = Evaluate(formulas[end], matrix_, kept_);
      for (; i < end; ++i) ShowCell(V(formulas[i].column, formulas[i].row), formulas[i].column, formulas[i].row);
      --i;
      continue;
    }
    WriteFormulaCell(formulas[i], Evaluate(formulas[i], matrix_, kept_));
  }
}

void Calculation::WriteFormulaCell(const CellFormula& formula, double value) {
  const int c = formula.column;
  const int r = formula.row;
  switch (formula.kind) {
    case CellKind::kGiven:
      Write(c, r, numtext::GeneralText(value, separator_));
      break;
    case CellKind::kCommitted:
      CommitCell(value, c, r);
      break;
    case CellKind::kCommittedShort:
      CommitCell(value, c, r, TextKind::ShortGeneral);
      break;
    case CellKind::kShown:
      if (c == 7) V(c, r) = value;  // column 7 keeps its unrounded values; the 1-cells hold none
      ShowCell(value, c, r);
      break;
  }
}

// The corrections added to the rounded unknowns give the answer.
void Calculation::ShowAnswer() {
  std::array<double, 3> corrected;
  corrected[2] = StoreDouble(X(V(4, 10)) + X(V(7, 10)));
  corrected[1] = StoreDouble(X(V(4, 11)) + X(V(7, 11)));
  corrected[0] = StoreDouble(X(V(4, 12)) + X(V(7, 12)));
  corrected_ = corrected;

  Answer answer;
  answer.heading = "ОТВЕТ:";
  answer.x3Line = "x3= " + numtext::FixedText(corrected[2], separator_);
  answer.x2Line = "x2= " + numtext::FixedText(corrected[1], separator_);
  answer.x1Line = "x1= " + numtext::FixedText(corrected[0], separator_);
  answer_ = answer;
  if (view_ != nullptr) view_->ShowAnswer(answer_);
}

}  // namespace solver
