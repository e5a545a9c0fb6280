#include "solver/general_hint.h"

#include "solver/exact_solution.h"
#include "solver/solve_record.h"

namespace solver {

namespace {

// What a residual-column value is, by its row.
std::string ResidualColumnName(int row, const SchemeLayout& layout) {
  if (row <= layout.n) return "невязка уравнения " + std::to_string(row);
  if (row >= layout.BlockStart(layout.n)) return "поправка к x" + std::to_string(layout.BlockStart(layout.n) + layout.n - row);
  return "шаг поправки";
}

// The exact difference of two cell texts, as the student would subtract them.
std::string DifferenceText(const std::string& a, const std::string& b, numtext::DecimalSeparator separator) {
  return ExactTextWithEllipsis(ExactFieldValue(a, separator) - ExactFieldValue(b, separator), separator);
}

}  // namespace

std::string CellName(int column, int row, const SchemeLayout& layout) {
  std::string heading = layout.Heading(column);
  // The headings that are words stand in quotes.
  if (column == layout.FreeColumn() || column == layout.ResidualColumn()) heading = "«" + heading + "»";
  return "Строка " + std::to_string(row) + ", столбец " + heading;
}

std::string CellHint(const GeneralCellRecord& record, const SchemeLayout& layout, numtext::DecimalSeparator separator) {
  const GeneralFormula& f = *record.formula;
  const bool residualColumn = f.column == layout.ResidualColumn();
  std::string hint = CellName(f.column, f.row, layout);
  hint += ": ";
  if (residualColumn) {
    hint += ResidualColumnName(f.row, layout);
    hint += ", ";
  }
  hint += FormulaText(f, layout);
  const bool plainValue = f.shape == GeneralShape::kValue || f.shape == GeneralShape::kOne;
  if (f.shape != GeneralShape::kOne) {
    hint += " = ";
    hint += FormulaText(f, record.operands);
  }
  if (record.Faulted()) {
    hint += " — расчёт остановлен: ";
    hint += record.fault;
    return hint;
  }
  const std::string unrounded = UnroundedText(record.value, separator);
  if (!plainValue) {
    hint += " = ";
    hint += unrounded;
  }
  switch (f.kind) {
    case CellKind::kGiven:
      hint += " (коэффициент системы; дальше в расчёте используется само это число)";
      return hint;
    case CellKind::kCommitted:
    case CellKind::kCommittedShort:
      hint += " → ";
      hint += record.text;
      hint += f.kind == CellKind::kCommittedShort ? " (до 5 значащих цифр; дальше в расчёте используется "
                                                  : " (дальше в расчёте используется ";
      hint += record.text;
      hint += ")";
      break;
    case CellKind::kShown:
      hint += " → ";
      hint += record.text;
      if (residualColumn) {
        hint += " (только показывается; дальше в расчёте используется неокруглённое ";
        hint += unrounded;
        hint += ")";
      } else {
        hint += " (только показывается, обратно не читается)";
      }
      break;
  }
  if (record.rowE) {
    hint += "; E − S = ";
    hint += DifferenceText(*record.rowE, record.text, separator);
  }
  return hint;
}

}  // namespace solver
