#include "solver/cell_hint.h"

#include <vector>

#include "numtext/number_text.h"

namespace solver {

namespace {

constexpr const char* kHeadings[kColumns] = {"", "x1", "x2", "x3", "«свободные»", "E", "S", "«невязки»"};

// What a column-7 value is, by its row.
std::string ColumnSevenName(int row) {
  if (row <= 3) return "невязка уравнения " + std::to_string(row);
  if (row >= 10) return std::string("поправка к x") + static_cast<char>('0' + 13 - row);
  return "шаг поправки";
}

// The exact difference of two cell texts, as the student would subtract them.
std::string DifferenceText(const std::string& a, const std::string& b, numtext::DecimalSeparator separator) {
  return ExactTextWithEllipsis(ExactFieldValue(a, separator) - ExactFieldValue(b, separator), separator);
}

}  // namespace

std::string CellName(int column, int row) {
  std::string name = "Строка ";
  name += std::to_string(row);
  name += ", столбец ";
  name += kHeadings[column];
  return name;
}

std::string CellHint(const CellRecord& record, numtext::DecimalSeparator separator) {
  const CellFormula& f = *record.formula;
  std::string hint = CellName(f.column, f.row);
  hint += ": ";
  if (f.column == 7) {
    hint += ColumnSevenName(f.row);
    hint += ", ";
  }
  hint += FormulaText(f);
  const std::string withNumbers = FormulaText(f, record.operands);
  const bool plainValue = f.shape == Shape::kValue || f.shape == Shape::kOne;
  if (f.shape != Shape::kOne) {
    hint += " = ";
    hint += withNumbers;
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
      if (f.column == 7) {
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

std::string AnswerHint(int unknown, const Calculation& calculation, const AnswerCheck& check,
                       numtext::DecimalSeparator separator) {
  const int row = 13 - unknown;  // x1 in row 12, x3 in row 10
  const std::string name = {'x', static_cast<char>('0' + unknown)};
  const std::size_t i = static_cast<std::size_t>(unknown - 1);
  const std::string& line = unknown == 1 ? calculation.LastAnswer().x1Line
                            : unknown == 2 ? calculation.LastAnswer().x2Line
                                           : calculation.LastAnswer().x3Line;
  const std::string answer = line.substr(line.find(' ') + 1);
  const std::string correction = UnroundedText(calculation.Kept(7, row), separator);

  std::string hint = name;
  hint += " из таблицы (строка ";
  hint += std::to_string(row);
  hint += ") ";
  hint += calculation.Table().Cell(4, row);
  hint += " + поправка ";
  // A negative correction in parentheses: "+ (-0,0003…)".
  if (correction.front() == '-') hint += '(';
  hint += correction;
  if (correction.front() == '-') hint += ')';
  hint += " = ";
  hint += UnroundedText(calculation.Corrected()[i], separator);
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
  if (!check.hasAnswer) return hint + ".";
  hint += "; погрешность ответа ";
  hint += ExactTextWithEllipsis(check.error[i], separator);
  hint += abs(check.error[i]) < mpq_class(1, 10000) ? " — меньше 0" : " — не меньше 0";
  hint += separator.Text();
  hint += "0001.";
  return hint;
}

}  // namespace solver
