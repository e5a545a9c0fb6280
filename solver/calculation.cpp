#include "solver/calculation.h"

#include "numtext/errors.h"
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
    const double kept = numtext::FixedTextAndValue(value, separator_, table_.CellText(column, row));
    if (view_ != nullptr) view_->CellWritten(column, row);
    V(column, row) = kept;
    return kept;
  }
  Write(column, row, numtext::ShortGeneralText(value, separator_));
  // The cell's own text, read back, is what every later formula computes with.
  V(column, row) = numtext::ParseToDouble(table_.Cell(column, row), separator_);
  return V(column, row);
}

void Calculation::ShowCell(double value, int column, int row) {
  numtext::FixedTextInto(value, separator_, table_.CellText(column, row));
  if (view_ != nullptr) view_->CellWritten(column, row);
}

void Calculation::Solve(numtext::DecimalSeparator separator, SolveView* view, SolveRecord* record) {
  separator_ = separator;
  view_ = view;
  record_ = record;
  if (record_ != nullptr) {
    record_->separator = separator;
    record_->cells.clear();
  }
  if (view_ != nullptr) view_->ShowTable();
  WriteHeadings();
  WriteFormulaCells();
  ShowAnswer();
}

// Headings of row 0 and the block labels of column 0.
void Calculation::WriteHeadings() {
  struct Label {
    int column;
    int row;
    std::string_view text;
  };
  static constexpr Label kLabels[] = {{1, 0, "x1"}, {2, 0, "x2"}, {3, 0, "x3"}, {4, 0, "свободные"}, {5, 0, "E"},
                                      {6, 0, "S"},  {7, 0, "невязки"}, {0, 1, "A"}, {0, 5, "A1"}, {0, 8, "A2"},
                                      {0, 10, "B"}};
  for (const Label& label : kLabels) Write(label.column, label.row, label.text);
}

// Every other cell, in the formula table's order; each is finished before the next formula runs.
void Calculation::WriteFormulaCells() {
  const std::span<const CellFormula> formulas = CellFormulas();
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (formulas[i].shape == Shape::kResidual) {
      i = WriteResiduals(formulas, i) - 1;
      continue;
    }
    if (record_ == nullptr) {
      WriteFormulaCell(formulas[i], Evaluate(formulas[i], matrix_, kept_));
    } else {
      WriteFormulaCell(formulas[i], EvaluateRecorded(formulas[i]));
      FinishRecord(record_->cells.back());
    }
  }
}

// The residuals from `first` on: all computed before the first of them is written. Returns the
// index after them.
std::size_t Calculation::WriteResiduals(std::span<const CellFormula> formulas, std::size_t first) {
  const std::size_t recorded = record_ != nullptr ? record_->cells.size() : 0;
  std::size_t end = first;
  try {
    for (; end < formulas.size() && formulas[end].shape == Shape::kResidual; ++end) {
      const CellFormula& f = formulas[end];
      V(f.column, f.row) = record_ != nullptr ? EvaluateRecorded(f) : Evaluate(f, matrix_, kept_);
    }
  } catch (...) {
    // The record ends at the faulted residual; the ones before it were never written.
    if (record_ != nullptr) record_->cells.erase(record_->cells.begin() + static_cast<std::ptrdiff_t>(recorded), record_->cells.end() - 1);
    throw;
  }
  for (std::size_t i = first; i < end; ++i) {
    const CellFormula& f = formulas[i];
    ShowCell(V(f.column, f.row), f.column, f.row);
    if (record_ != nullptr) FinishRecord(record_->cells[recorded + (i - first)]);
  }
  return end;
}

// Notes the formula and its operands as the table shows them now, then evaluates it; a fault is
// noted with its message and goes on to the caller.
double Calculation::EvaluateRecorded(const CellFormula& formula) {
  CellRecord& entry = record_->cells.emplace_back();
  entry.formula = &formula;
  const int count = OperandCount(formula.shape);
  entry.operands.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const Operand& operand = formula.operands[static_cast<std::size_t>(i)];
    if (operand.IsElement())
      entry.operands.push_back(numtext::GeneralText(matrix_[operand.element], separator_));
    else if (operand.column == 7)
      entry.operands.push_back(UnroundedText(V(operand.column, operand.row), separator_));
    else
      entry.operands.push_back(table_.Cell(operand.column, operand.row));
  }
  if (formula.column == 6) entry.rowE = table_.Cell(5, formula.row);
  try {
    entry.value = Evaluate(formula, matrix_, kept_);
  } catch (const base::Exception& error) {
    entry.fault = error.Message();
    throw;
  }
  return entry.value;
}

// The cell is written: its text, and the value that later formulas use.
void Calculation::FinishRecord(CellRecord& entry) {
  entry.text = table_.Cell(entry.Column(), entry.Row());
  entry.kept = entry.formula->Committed() ? V(entry.Column(), entry.Row()) : entry.value;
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
