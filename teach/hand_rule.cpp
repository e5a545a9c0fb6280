/*
 * Works a system through the single-division table the way a student would by hand: every computed
 * cell is rounded to a fixed number of decimals, and each next cell is computed exactly from the
 * rounded values already written. Cells follow the order of solver::CellFormulas, with two
 * departures: block B's control column runs the back substitution on E numbers, and the S column
 * of the system's rows is filled in. HandAnswerFault compares the resulting answer with the exact
 * solution.
 */
#include "teach/hand_rule.h"

#include <utility>

#include "solver/answer_check.h"
#include "solver/cell_formula.h"
#include "solver/exact_solution.h"
#include "teach/cell_rule.h"

namespace teach {

int HandDecimals(const solver::SchemeLayout& layout, int column) {
  return column == layout.ResidualColumn() ? kHandCorrectionDecimals : kHandDecimals;
}

std::optional<HandTable> WorkByHand(std::span<const std::string> fields, int n, numtext::DecimalSeparator separator) {
  const solver::SchemeLayout l{n};
  HandTable t;
  t.layout = l;
  const int columns = l.Columns();
  t.cells.assign(static_cast<std::size_t>(l.Cells()), {});
  t.values.assign(static_cast<std::size_t>(l.Cells()), 0);
  for (int c = 1; c < columns; ++c) t.cells[static_cast<std::size_t>(c)] = l.Heading(c);
  // Row 0 holds the column headings, and column 0 of each block's first row carries that block's
  // label.
  for (int k = 0; k <= n; ++k) t.cells[static_cast<std::size_t>(l.BlockStart(k) * columns)] = l.BlockLabel(k);

  const std::vector<mpq_class> elements = solver::ExactFieldValues(fields, separator);
  const auto at = [columns](int c, int r) { return static_cast<std::size_t>(r * columns + c); };
  // The written value is the text's: the exact value rounded half away from zero, worked here
  // rather than read back from the text, which costs more than the rest of the table.
  const auto write = [&](int c, int r, mpq_class exact) {
    FixedRounding rounding = RoundFixed(std::move(exact), HandDecimals(l, c), separator);
    t.cells[at(c, r)] = std::move(rounding.text);
    t.values[at(c, r)] = std::move(rounding.value);
  };
  const auto v = [&](int c, int r) -> const mpq_class& { return t.values[at(c, r)]; };

  for (const solver::CellFormula& f : solver::CellFormulas(n)) {
    // Given cells keep the field text and its exact value without rounding, found by the field
    // index.
    if (f.kind == solver::CellKind::kGiven) {
      const std::size_t k = static_cast<std::size_t>(f.operands[0].place);
      t.cells[at(f.column, f.row)] = fields[k];
      t.values[at(f.column, f.row)] = elements[k];
      continue;
    }
    // Block B's E: the control back substitution on the E numbers, not 1 + x̄ (that is its S).
    const int j = n - (f.row - l.BlockStart(n));
    if (f.column == l.ControlColumn() && f.row >= l.BlockStart(n) && j < n) {
      const int divided = l.DividedRow(j - 1);
      ExactSum control;
      control.Add(v(l.ControlColumn(), divided));
      for (int s = j + 1; s <= n; ++s) control.AddProduct(v(s, divided), v(l.ControlColumn(), l.UnknownRow(s)), true);
      write(f.column, f.row, control.Value());
      continue;
    }
    std::optional<mpq_class> value = ExactValue(f, [&](const solver::Operand& o) -> const mpq_class& {
      return o.IsElement() ? elements[o.place] : t.values[o.place];
    });
    // A formula that cannot be valued (HandAnswerFault reports it as a division by 0) drops the
    // whole table.
    if (!value) return std::nullopt;
    write(f.column, f.row, std::move(*value));
  }
  // S where the program leaves it empty: the sum of the row's written entries.
  for (int i = 1; i <= n; ++i) {
    ExactSum sum;
    for (int c = 1; c <= l.FreeColumn(); ++c) sum.Add(v(c, i));
    write(l.SumColumn(), i, sum.Value());
  }
  for (int j = 1; j <= n; ++j) {
    const int row = l.UnknownRow(j);
    write(l.SumColumn(), row, v(j, row) + v(l.FreeColumn(), row));
    // The answer is x̄j + δxj rounded to kHandDecimals; its value and its text are kept side by
    // side, the value for the tolerance check.
    FixedRounding rounding = RoundFixed(v(l.FreeColumn(), row) + v(l.ResidualColumn(), row), kHandDecimals, separator);
    t.answer.push_back(std::move(rounding.value));
    std::string line = "x";
    line += std::to_string(j);
    line += "= ";
    line += rounding.text;
    t.answerLines.push_back(std::move(line));
  }
  return t;
}

std::string HandAnswerFault(std::span<const std::string> fields, int n, std::span<const mpq_class> exact,
                            numtext::DecimalSeparator separator) {
  const std::optional<HandTable> hand = WorkByHand(fields, n, separator);
  if (!hand) return "the hand table divides by 0";
  // Only answer.size() unknowns are compared, so exact must hold at least n values.
  for (std::size_t j = 0; j < hand->answer.size(); ++j)
    if (!solver::WithinTolerance(hand->answer[j] - exact[j])) return "the hand table's answer is off by 0,0001 or more";
  return {};
}

}  // namespace teach
