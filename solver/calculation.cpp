#include "solver/calculation.h"

#include <array>

#include "base/exception.h"
#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"

namespace solver {

Calculation::Calculation(int n)
    : table_(n), values_(static_cast<std::size_t>(table_.Layout().Cells() + table_.Layout().Fields())) {
  answer_.lines.resize(static_cast<std::size_t>(n));
}

void Calculation::Write(int column, int row, std::string_view text) {
  table_.SetCell(column, row, text);
  Written(column, row);
}

double Calculation::CommitCell(double value, int column, int row, TextKind kind) {
  if (kind == TextKind::Fixed) {
    // The value that parse reads back from the fixed text, worked out with the text itself (the
    // same double, bit for bit; a test holds the two together): the read-back was the costliest
    // step of a solve.
    const std::size_t cell = table_.Index(column, row);
    const double kept = numtext::FixedTextAndValue(value, separator_, table_.CellText(cell));
    Written(column, row);
    values_[cell] = kept;
    return kept;
  }
  Write(column, row, numtext::ShortGeneralText(value, separator_));
  // The cell's own text, read back, is what every later formula computes with.
  V(column, row) = numtext::ParseToDouble(table_.Cell(column, row), separator_);
  return V(column, row);
}

void Calculation::ShowCell(double value, int column, int row) {
  numtext::FixedTextInto(value, separator_, table_.CellText(column, row));
  Written(column, row);
}

void Calculation::Solve(numtext::DecimalSeparator separator, SolveView* view, SolveRecord* record) {
  separator_ = separator;
  view_ = view;
  record_ = record;
  if (record_ != nullptr) {
    record_->separator = separator;
    record_->cells.clear();
  }
  began_ = true;
  if (view_ != nullptr) view_->ShowTable();
  WriteHeadings();
  const std::span<const CellFormula> formulas = CellFormulas(Equations());
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    const CellFormula& f = formulas[i];
    if (f.shape == Shape::kResidual) {
      i = WriteResiduals(formulas, i) - 1;
      continue;
    }
    if (record_ == nullptr) {
      WriteFormulaCell(f, EvaluateJoined(f, values_.data()));
    } else {
      WriteFormulaCell(f, EvaluateRecorded(f));
      FinishRecord(record_->cells.back());
    }
  }
  ShowAnswer();
}

namespace {

// The headings of row 0 (from column 1) and the block labels of column 0 of each size, made once:
// a batch writes them for every system.
struct Headings {
  std::vector<std::string> columns;
  std::vector<std::string> blocks;
};

const Headings& HeadingsOf(int n) {
  static const std::array<Headings, kMaxEquations + 1> all = [] {
    std::array<Headings, kMaxEquations + 1> made;
    for (int size = kMinEquations; size <= kMaxEquations; ++size) {
      const SchemeLayout layout{size};
      Headings& h = made[static_cast<std::size_t>(size)];
      for (int c = 1; c < layout.Columns(); ++c) h.columns.push_back(layout.Heading(c));
      for (int k = 0; k <= size; ++k) h.blocks.push_back(layout.BlockLabel(k));
    }
    return made;
  }();
  return all[static_cast<std::size_t>(n)];
}

}  // namespace

// Headings of row 0, left to right, then the block labels of column 0, top to bottom.
void Calculation::WriteHeadings() {
  const SchemeLayout& layout = Layout();
  const Headings& headings = HeadingsOf(layout.n);
  for (int c = 1; c < layout.Columns(); ++c) Write(c, 0, headings.columns[static_cast<std::size_t>(c - 1)]);
  for (int k = 0; k <= layout.n; ++k) Write(0, layout.BlockStart(k), headings.blocks[static_cast<std::size_t>(k)]);
}

void Calculation::WriteFormulaCell(const CellFormula& formula, double value) {
  const int c = formula.column;
  const int r = formula.row;
  switch (formula.kind) {
    case CellKind::kGiven:
      numtext::GeneralTextInto(value, separator_, table_.CellText(c, r));
      Written(c, r);
      break;
    case CellKind::kCommitted:
      CommitCell(value, c, r);
      break;
    case CellKind::kCommittedShort:
      CommitCell(value, c, r, TextKind::ShortGeneral);
      break;
    case CellKind::kShown:
      // The residual column keeps its unrounded values; the 1-cells of block B hold none.
      if (c == Layout().ResidualColumn()) V(c, r) = value;
      ShowCell(value, c, r);
      break;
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
      V(f.column, f.row) = record_ != nullptr ? EvaluateRecorded(f) : EvaluateJoined(f, values_.data());
    }
  } catch (...) {
    // The record ends at the faulted residual; the ones before it were never written.
    if (record_ != nullptr)
      record_->cells.erase(record_->cells.begin() + static_cast<std::ptrdiff_t>(recorded), record_->cells.end() - 1);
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
  const SchemeLayout& layout = Layout();
  CellRecord& entry = record_->cells.emplace_back();
  entry.formula = &formula;
  entry.operands.reserve(formula.operands.size());
  for (const Operand& operand : formula.operands) {
    if (operand.IsElement())
      entry.operands.push_back(
          numtext::GeneralText(Elements()[static_cast<std::size_t>(operand.element - 1)], separator_));
    else if (operand.column == layout.ResidualColumn())
      entry.operands.push_back(UnroundedText(Kept(operand.column, operand.row), separator_));
    else
      entry.operands.push_back(Cell(operand.column, operand.row));
  }
  if (formula.column == layout.SumColumn()) entry.rowE = Cell(layout.ControlColumn(), formula.row);
  try {
    entry.value = EvaluateJoined(formula, values_.data());
  } catch (const base::Exception& error) {
    entry.fault = error.Message();
    throw;
  }
  return entry.value;
}

// The cell is written: its text, and the value that later formulas use.
void Calculation::FinishRecord(CellRecord& entry) {
  entry.text = Cell(entry.Column(), entry.Row());
  entry.kept = entry.formula->Committed() ? Kept(entry.Column(), entry.Row()) : entry.value;
}

// The corrections added to the rounded unknowns, xn first, give the answer.
void Calculation::ShowAnswer() {
  const SchemeLayout& layout = Layout();
  const int n = layout.n;
  // Built in place: nothing here can fault, and a batch solves one system after another.
  corrected_.resize(static_cast<std::size_t>(n));
  for (int j = n; j >= 1; --j) {
    const int row = layout.UnknownRow(j);
    corrected_[static_cast<std::size_t>(j - 1)] = numtext::StoreDouble(
        numtext::Extended(Kept(layout.FreeColumn(), row)) + numtext::Extended(Kept(layout.ResidualColumn(), row)));
  }
  answer_.heading = "ОТВЕТ:";
  answer_.lines.resize(static_cast<std::size_t>(n));
  for (int j = n; j >= 1; --j) {
    std::string& line = answer_.lines[static_cast<std::size_t>(j - 1)];
    numtext::FixedTextInto(corrected_[static_cast<std::size_t>(j - 1)], separator_, answerText_);
    line = "x";
    line += static_cast<char>('0' + j);  // n is one digit
    line += "= ";
    line += answerText_;
  }
  if (view_ != nullptr) view_->ShowAnswer(answer_);
}

}  // namespace solver
