/*
 * Builds the one-line explanation of a recorded cell. CellHint gives the cell's name and, in the
 * residual column, its role by row, then the value's name and the formula, first with operand
 * labels and then with the operand texts from the record. After that comes either the fault in
 * words or the unrounded result, the written text and what the rest of the solve uses. For S cells
 * the hint ends with the exact difference between the row's E text and the S text.
 */
#include "solver/general_hint.h"

#include <vector>

#include "numtext/errors.h"
#include "solver/exact_solution.h"
#include "solver/solve_record.h"

namespace solver {

namespace {

// What a residual-column value is, by its row.
std::string ResidualColumnName(int row, const SchemeLayout& layout) {
  // Rows 1 … n are block A's equations; from block B on, the row maps back through UnknownRow (n =
  // 3: row 10 → x3, row 12 → x1); all other rows get the step text.
  if (row <= layout.n) return "невязка уравнения " + std::to_string(row);
  if (row >= layout.BlockStart(layout.n)) return "поправка к x" + std::to_string(layout.BlockStart(layout.n) + layout.n - row);
  return "шаг поправки";
}

// The exact difference of two cell texts, as the student would subtract them.
std::string DifferenceText(const std::string& a, const std::string& b, numtext::DecimalSeparator separator) {
  return ExactTextWithEllipsis(ExactFieldValue(a, separator) - ExactFieldValue(b, separator), separator);
}

// Where an operand stands in the table: an element in its given row, a kept value in its cell.
std::string OperandPlace(const Operand& operand, const SchemeLayout& layout) {
  if (!operand.IsElement()) return ShortCellName(operand.column, operand.row, layout);
  const int width = layout.n + 1;
  // Element k sits at column (k−1) mod (n+1) + 1 and row (k−1) / (n+1) + 1: for n = 3, element 8
  // (b2) is at column 4, row 2.
  return ShortCellName((operand.element - 1) % width + 1, (operand.element - 1) / width + 1, layout);
}

// Why a formula stopped the solve, in words: which pivot was zero, or which result too large.
std::string FaultText(const GeneralCellRecord& record, const SchemeLayout& layout, numtext::DecimalSeparator separator) {
  const GeneralFormula& f = *record.formula;
  // Faults are told apart by comparing the stored message with each exception's own message.
  const bool zeroDivide = record.fault == numtext::EZeroDivide().what();
  const bool invalid = record.fault == numtext::EInvalidOp().what();
  std::string text = " — расчёт остановлен: ";
  if ((zeroDivide || invalid) && f.shape == GeneralShape::kQuotient) {
    // In p / q the divisor q is the pivot.
    const Operand& pivot = f.operands[1];
    text += "ведущий элемент " + OperandLabel(pivot, layout) + " (" + OperandPlace(pivot, layout) +
            ") равен нулю, а на нуль делить нельзя";
    // A kept pivot enters the formula as its written text, so that text is quoted.
    if (!pivot.IsElement())
      text += "; в таблице он записан как " + record.operands[1] + ", и дальше в расчёте используется это записанное число";
    if (invalid) text += "; делимое тоже равно нулю (0 / 0)";
    return text + ".";
  }
  if (record.fault == numtext::EOverflow().what()) {
    return text + "результат " + ValueName(f.column, f.row, layout) +
           " по модулю больше наибольшего числа двойной точности (около 1" + std::string(separator.Text()) + "8·10³⁰⁸).";
  }
  if (zeroDivide) return text + "деление на нуль.";
  if (invalid) return text + "недопустимая операция (0 / 0).";
  return text + record.fault;
}

}  // namespace

std::string CellHint(const GeneralCellRecord& record, const SchemeLayout& layout, numtext::DecimalSeparator separator) {
  const GeneralFormula& f = *record.formula;
  const bool residualColumn = f.column == layout.ResidualColumn();
  std::string hint = CellName(f.column, f.row, layout);
  hint += ": ";
  if (residualColumn) {
    hint += ResidualColumnName(f.row, layout);
    hint += ", ";
  }
  const std::string name = ValueName(f.column, f.row, layout);
  std::vector<std::string> labels;
  for (const Operand& operand : f.operands) labels.push_back(OperandLabel(operand, layout));
  const std::string named = FormulaText(f, labels);
  hint += name;
  // Skipped when the labels add nothing, as for a plain value whose formula is just its own name.
  if (named != name) {
    hint += " = ";
    hint += named;
  }
  const bool plainValue = f.shape == GeneralShape::kValue || f.shape == GeneralShape::kOne;
  // The constant 1 has no operands to show.
  if (f.shape != GeneralShape::kOne) {
    hint += " = ";
    hint += FormulaText(f, record.operands);
  }
  // A faulted record has no value or text, so the hint ends with the reason.
  if (record.Faulted()) return hint + FaultText(record, layout, separator);

  const TextRounding rounding = f.kind == CellKind::kCommittedShort ? kShortRounding : kFixedRounding;
  const std::string unrounded = UnroundedText(record.value, rounding, separator);
  // Plain values skip this, because the formula with numbers already showed their number.
  if (!plainValue) {
    hint += " = ";
    hint += unrounded;
  }
  switch (f.kind) {
    case CellKind::kGiven:
      // Given cells return here and never get the E difference.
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
      // Residual-column values go on unrounded, so the unrounded text is named; other shown cells
      // are not read back at all.
      if (residualColumn) {
        hint += " (только показывается; дальше в расчёте используется неокруглённое ";
        hint += unrounded;
        hint += ")";
      } else {
        hint += " (только показывается, обратно не читается)";
      }
      break;
  }
  // S cells only: with E "2" and S "1,9999" the difference shows as "0,0001".
  if (record.rowE) {
    hint += "; ";
    hint += ValueName(layout.ControlColumn(), f.row, layout);
    hint += " − ";
    hint += name;
    hint += " = ";
    hint += DifferenceText(*record.rowE, record.text, separator);
  }
  return hint;
}

}  // namespace solver
