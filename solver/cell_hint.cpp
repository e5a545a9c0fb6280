/*
 * Builds the Russian hint texts for a computed cell and for an answer line, using the naming
 * helpers for the words and exact rational arithmetic for differences and exact values. CellHint
 * puts together, in this order, the cell's name, its value's textbook name, the formula with
 * labels, the formula with the operand texts the solve recorded, the unrounded result and the
 * written text. The kind of cell then decides what the hint says is carried on. A faulted record
 * branches to FaultText right after the numeric formula. AnswerHint and ExactSolutionLine read the
 * exact solution and errors from an AnswerCheck.
 */
#include "solver/cell_hint.h"

#include <vector>

#include "numtext/errors.h"
#include "solver/exact_solution.h"
#include "solver/solve_record.h"

namespace solver {

namespace {

// What a residual-column value is, by its row.
std::string ResidualColumnName(int row, const SchemeLayout& layout) {
  // Rows 1 … n are the given equations. Rows from BlockStart(n) on are block B, where the residual
  // column holds corrections. The elimination rows between them get the generic wording.
  if (row <= layout.n) return "невязка уравнения " + std::to_string(row);
  // Block B counts unknowns down: with n = 3 and block B starting at row 10, row 10 gives x3 and
  // row 12 gives x1.
  if (row >= layout.BlockStart(layout.n))
    return "поправка к x" + std::to_string(layout.BlockStart(layout.n) + layout.n - row);
  return "шаг поправки";
}

// The exact difference of two cell texts, as the student would subtract them.
std::string DifferenceText(const std::string& a, const std::string& b, numtext::DecimalSeparator separator) {
  // Both texts are read as exact rationals before subtracting, so the difference carries no binary
  // rounding of its own.
  return ExactTextWithEllipsis(ExactFieldValue(a, separator) - ExactFieldValue(b, separator), separator);
}

// Where an operand stands in the table: an element in its given row, a kept value in its cell.
std::string OperandPlace(const Operand& operand, const SchemeLayout& layout) {
  // Elements are numbered row-major over n + 1 places, 1-based. With n = 3 (width 4), element 6
  // maps to column 2, row 2, and element 4 to column 4, row 1, the place OperandLabel calls b1.
  if (!operand.IsElement()) return ShortCellName(operand.column, operand.row, layout);
  const int width = layout.n + 1;
  return ShortCellName((operand.element - 1) % width + 1, (operand.element - 1) / width + 1, layout);
}

// Why a formula stopped the solve, in words: which pivot was zero, or which result too large.
std::string FaultText(const CellRecord& record, const SchemeLayout& layout, numtext::DecimalSeparator separator) {
  const CellFormula& f = *record.formula;
  // Faults are told apart by the exception's what() text that the record stores.
  const bool zeroDivide = record.fault == numtext::EZeroDivide().what();
  const bool invalid = record.fault == numtext::EInvalidOp().what();
  std::string text = " — расчёт остановлен: ";
  // In a quotient the second operand is the divisor, so it is the pivot named here. Both a zero
  // divide and an invalid operation (0 / 0) land in this branch.
  if ((zeroDivide || invalid) && f.shape == Shape::kQuotient) {
    const Operand& pivot = f.operands[1];
    text += "ведущий элемент " + OperandLabel(pivot, layout) + " (" + OperandPlace(pivot, layout) +
            ") равен нулю, а на нуль делить нельзя";
    // A kept pivot is a written cell, so the text the solve read for it is quoted as well.
    if (!pivot.IsElement())
      text +=
          "; в таблице он записан как " + record.operands[1] + ", и дальше в расчёте используется это записанное число";
    if (invalid) text += "; делимое тоже равно нулю (0 / 0)";
    return text + ".";
  }
  if (record.fault == numtext::EOverflow().what()) {
    return text + "результат " + ValueName(f.column, f.row, layout) +
           " по модулю больше наибольшего числа двойной точности (около 1" + std::string(separator.Text()) +
           "8·10³⁰⁸).";
  }
  if (zeroDivide) return text + "деление на нуль.";
  if (invalid) return text + "недопустимая операция (0 / 0).";
  // Any other fault is appended as its raw text.
  return text + record.fault;
}

}  // namespace

// Faulted records return early. Otherwise the written text and, when the record has rowE, the E −
// S difference follow the value.
std::string CellHint(const CellRecord& record, const SchemeLayout& layout, numtext::DecimalSeparator separator) {
  const CellFormula& f = *record.formula;
  // Residual-column cells get an extra phrase saying whether the row is a residual, a correction
  // or a step.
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
  // When the labelled formula comes out as the name itself, "= name" is not written, so a value is
  // never shown equal to itself.
  if (named != name) {
    hint += " = ";
    hint += named;
  }
  // kOne cells skip the numeric formula, and both kValue and kOne skip the unrounded result, which
  // would only repeat the number.
  const bool plainValue = f.shape == Shape::kValue || f.shape == Shape::kOne;
  if (f.shape != Shape::kOne) {
    hint += " = ";
    hint += FormulaText(f, record.operands);
  }
  // A faulted record has no value or written text, so the hint ends with the reason the solve
  // stopped.
  if (record.Faulted()) return hint + FaultText(record, layout, separator);

  // Short committed cells are rounded to 5 significant digits, as the text below says. Others use
  // the fixed rounding.
  const TextRounding rounding = f.kind == CellKind::kCommittedShort ? kShortRounding : kFixedRounding;
  const std::string unrounded = UnroundedText(record.value, rounding, separator);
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
      // Residual-column values go on unrounded, so the hint quotes the unrounded number rather
      // than the shown one.
      if (residualColumn) {
        hint += " (только показывается; дальше в расчёте используется неокруглённое ";
        hint += unrounded;
        hint += ")";
      } else {
        hint += " (только показывается, обратно не читается)";
      }
      break;
  }
  // rowE is E of the same row. The difference is taken against the written S text, not the
  // unrounded one.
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

// Expects a complete solve and an unknown from 1 to n. The name is one digit character, so only 1
// … 9 read correctly.
std::string AnswerHint(int unknown, const Calculation& calculation, const AnswerCheck& check,
                       numtext::DecimalSeparator separator) {
  const SchemeLayout& layout = calculation.Layout();
  const int row = layout.UnknownRow(unknown);
  const std::string name = {'x', static_cast<char>('0' + unknown)};
  const std::size_t i = static_cast<std::size_t>(unknown - 1);
  const std::string answer(AnswerNumber(calculation.LastAnswer().lines[i]));
  // The correction δx is the kept residual-column value in the unknown's row of block B.
  const std::string correction = UnroundedText(calculation.Kept(layout.ResidualColumn(), row), separator);

  // "x1 = x1 из таблицы + поправка δx1 = 0,2269 + (-0,0003…) = …"; a negative correction in
  // parentheses.
  std::string hint = name + " = " + name + " из таблицы + поправка δ" + name + " = ";
  hint += calculation.Cell(layout.FreeColumn(), row);
  hint += " + ";
  // A negative correction is wrapped in parentheses so that "+ -" never appears.
  if (correction.front() == '-') hint += '(';
  hint += correction;
  if (correction.front() == '-') hint += ')';
  hint += " = ";
  hint += UnroundedText(calculation.Corrected()[i], kFixedRounding, separator);
  hint += " → ";
  hint += answer;
  if (check.singular) {
    hint += ". Точного решения нет: определитель системы равен нулю.";
    return hint;
  }
  hint += ". Точное решение: ";
  hint += name;
  hint += " = ";
  hint += ExactTextWithEllipsis(check.exact[i], separator);
  // Without an answer to compare, the hint stops after the exact value.
  if (!check.hasAnswer) return hint + ".";
  hint += "; погрешность ответа ";
  hint += ExactTextWithEllipsis(check.error[i], separator);
  // The tolerance 0,0001 is spelled with the run's separator, split around it.
  hint += WithinTolerance(check.error[i]) ? " — меньше 0" : " — не меньше 0";
  hint += separator.Text();
  hint += "0001.";
  return hint;
}

// Each unknown gets one digit character, like AnswerHint.
std::string ExactSolutionLine(const AnswerCheck& check, numtext::DecimalSeparator separator) {
  if (check.singular) return "Точного решения нет: определитель системы равен нулю.";
  std::string line = "Точное решение:";
  for (std::size_t i = 0; i < check.exact.size(); ++i) {
    line += i == 0 ? " x" : ", x";
    line += static_cast<char>('1' + i);
    line += " = ";
    line += ExactTextWithEllipsis(check.exact[i], separator);
  }
  return line;
}

}  // namespace solver
