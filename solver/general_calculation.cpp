/*
 * Runs the n-equation solve. GeneralCalculation holds the elements, a row-major grid of cell texts
 * and a matching grid of kept values. Solve walks the formula list in writing order, evaluates
 * each formula on the elements and kept values, and writes its cell; the run of residuals is
 * evaluated as a whole before any of them is written. With a record, each formula first gets an
 * entry, which EvaluateRecorded fills with operand texts and the result and FinishRecord completes
 * with the written text and kept value. ReadFields is the entry stage that fills the elements from
 * the field texts.
 */
#include "solver/general_calculation.h"

#include "base/exception.h"
#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "solver/solve_record.h"

namespace solver {

// All grids start value-initialised (elements and kept values 0, texts empty); cells_ and kept_
// share Index, which is row · Columns() + column.
GeneralCalculation::GeneralCalculation(int n)
    : layout_{n},
      elements_(static_cast<std::size_t>(layout_.Fields())),
      cells_(static_cast<std::size_t>(layout_.Cells())),
      kept_(static_cast<std::size_t>(layout_.Cells())) {}

void GeneralCalculation::Solve(numtext::DecimalSeparator separator, GeneralSolveRecord* record) {
  // Kept as members because WriteCell, EvaluateRecorded and ShowAnswer read them.
  separator_ = separator;
  record_ = record;
  if (record_ != nullptr) {
    record_->separator = separator;
    // Cleared here, so no entries from an earlier solve survive, even when this one faults at its
    // first formula.
    record_->cells.clear();
  }
  WriteHeadings();
  const std::span<const GeneralFormula> formulas = GeneralFormulas(layout_.n);
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    const GeneralFormula& f = formulas[i];
    // A run of residuals is handled at once; WriteResiduals returns the index after the run, and
    // the − 1 offsets the loop's ++i.
    if (f.shape == GeneralShape::kResidual) {
      i = WriteResiduals(formulas, i) - 1;
      continue;
    }
    if (record_ == nullptr) {
      WriteCell(f, Evaluate(f, layout_, elements_, kept_));
    } else {
      // EvaluateRecorded pushes the entry before the cell is written, so back() is this formula's
      // entry; if Evaluate throws, the entry keeps its fault and the cell stays unwritten.
      WriteCell(f, EvaluateRecorded(f));
      FinishRecord(record_->cells.back());
    }
  }
  // Reached only when no formula threw, so after a fault the answer members still hold the last
  // complete solve.
  ShowAnswer();
}

void GeneralCalculation::WriteHeadings() {
  // For n = 3 the block labels A, A1, A2 and B land in column 0 at rows 1, 5, 8 and 10.
  for (int c = 1; c < layout_.Columns(); ++c) cells_[Index(c, 0)] = layout_.Heading(c);
  for (int k = 0; k <= layout_.n; ++k) cells_[Index(0, layout_.BlockStart(k))] = layout_.BlockLabel(k);
}

void GeneralCalculation::WriteCell(const GeneralFormula& f, double value) {
  std::string& text = cells_[Index(f.column, f.row)];
  switch (f.kind) {
    // kept_ is not set for given cells, because formulas reach them as elements.
    case CellKind::kGiven:
      text = numtext::GeneralText(value, separator_);
      break;
    case CellKind::kCommitted:
      // The value that parse reads back from the fixed text, with the text itself.
      kept_[Index(f.column, f.row)] = numtext::FixedTextAndValue(value, separator_, text);
      break;
    case CellKind::kCommittedShort:
      text = numtext::ShortGeneralText(value, separator_);
      kept_[Index(f.column, f.row)] = numtext::ParseToDouble(text, separator_);
      break;
    case CellKind::kShown:
      // The residual column keeps its unrounded values; the 1-cells of block B hold none.
      if (f.column == layout_.ResidualColumn()) kept_[Index(f.column, f.row)] = value;
      numtext::FixedTextInto(value, separator_, text);
      break;
  }
}

// The residuals from `first` on: all computed before the first of them is written. Returns the
// index after them.
std::size_t GeneralCalculation::WriteResiduals(std::span<const GeneralFormula> formulas, std::size_t first) {
  // The run's entries start at this index, one per residual in order, and the write loop below
  // relies on that.
  const std::size_t recorded = record_ != nullptr ? record_->cells.size() : 0;
  std::size_t end = first;
  try {
    for (; end < formulas.size() && formulas[end].shape == GeneralShape::kResidual; ++end) {
      const GeneralFormula& f = formulas[end];
      kept_[Index(f.column, f.row)] = record_ != nullptr ? EvaluateRecorded(f) : Evaluate(f, layout_, elements_, kept_);
    }
  } catch (...) {
    // The record ends at the faulted residual; the ones before it were never written.
    if (record_ != nullptr)
      record_->cells.erase(record_->cells.begin() + static_cast<std::ptrdiff_t>(recorded), record_->cells.end() - 1);
    throw;
  }
  // The texts are written only now, from the kept values just computed; for residual-column cells
  // WriteCell stores the same value in kept_ again.
  for (std::size_t i = first; i < end; ++i) {
    WriteCell(formulas[i], kept_[Index(formulas[i].column, formulas[i].row)]);
    if (record_ != nullptr) FinishRecord(record_->cells[recorded + (i - first)]);
  }
  return end;
}

double GeneralCalculation::EvaluateRecorded(const GeneralFormula& f) {
  // Added before evaluation, so a faulting formula still leaves an entry, with the fault message
  // and value 0.
  GeneralCellRecord& entry = record_->cells.emplace_back();
  entry.formula = &f;
  entry.operands.reserve(f.operands.size());
  // Operands appear as the student sees them: an element as its given cell's general text, a
  // residual-column value unrounded because formulas use it unrounded, and any other kept value as
  // its written cell text.
  for (const Operand& operand : f.operands) {
    if (operand.IsElement())
      entry.operands.push_back(numtext::GeneralText(elements_[static_cast<std::size_t>(operand.element - 1)], separator_));
    else if (operand.column == layout_.ResidualColumn())
      entry.operands.push_back(UnroundedText(Kept(operand.column, operand.row), separator_));
    else
      entry.operands.push_back(Cell(operand.column, operand.row));
  }
  // For S cells, the row's E text, which the hint compares with the S text.
  if (f.column == layout_.SumColumn()) entry.rowE = Cell(layout_.ControlColumn(), f.row);
  try {
    entry.value = Evaluate(f, layout_, elements_, kept_);
  } catch (const base::Exception& error) {
    entry.fault = error.Message();
    throw;
  }
  return entry.value;
}

void GeneralCalculation::FinishRecord(GeneralCellRecord& entry) {
  entry.text = Cell(entry.Column(), entry.Row());
  // Committed cells report the parsed text's value; all other cells report the stored result.
  entry.kept = entry.formula->Committed() ? Kept(entry.Column(), entry.Row()) : entry.value;
}

// The corrections added to the rounded unknowns, xn first, give the answer.
void GeneralCalculation::ShowAnswer() {
  // Each xj is the kept free term of its block-B row plus that row's kept correction, added in
  // Extended and rounded once: 0,3333 + 0,00003 gives 0,33333.
  const int n = layout_.n;
  std::vector<double> corrected(static_cast<std::size_t>(n));
  // Runs xn first, but stores at j − 1, so Corrected holds x1 first.
  for (int j = n; j >= 1; --j) {
    const int row = layout_.UnknownRow(j);
    corrected[static_cast<std::size_t>(j - 1)] =
        numtext::StoreDouble(numtext::Extended(Kept(layout_.FreeColumn(), row)) +
                             numtext::Extended(Kept(layout_.ResidualColumn(), row)));
  }
  std::vector<std::string> lines(static_cast<std::size_t>(n));
  for (int j = n; j >= 1; --j) {
    std::string& line = lines[static_cast<std::size_t>(j - 1)];
    line = "x";
    // The blank after "=" is where CheckAnswer splits off the number.
    line.append(std::to_string(j)).append("= ").append(numtext::FixedText(corrected[static_cast<std::size_t>(j - 1)], separator_));
  }
  // Both vectors are fully built before they replace the previous answer.
  corrected_ = std::move(corrected);
  lines_ = std::move(lines);
  heading_ = "ОТВЕТ:";
}

bool ReadFields(std::span<const std::string> fields, GeneralCalculation& calculation, numtext::DecimalSeparator separator) {
  // Two passes, as the three-equation entry does them: every field for emptiness first, then for "0".
  for (const std::string& text : fields)
    if (text.empty()) return false;
  for (const std::string& text : fields)
    if (text == "0") return false;
  const std::span<double> elements = calculation.Elements();
  // Fields beyond Fields() are ignored; a parse error propagates with the elements before that
  // field already replaced.
  for (std::size_t k = 0; k < fields.size() && k < elements.size(); ++k) {
    const std::string_view text = fields[k];
    // The leading "-" is stripped and the rest is parsed and then negated, so "--2,5" parses
    // "-2,5" and stores 2,5.
    if (!text.empty() && text.front() == '-') {
      elements[k] = numtext::ParseToDouble(text.substr(1), separator);
      elements[k] = -elements[k];
    } else {
      elements[k] = numtext::ParseToDouble(text, separator);
    }
  }
  return true;
}

}  // namespace solver
