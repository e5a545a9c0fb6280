#include "solver/cell_hint.h"

#include <vector>

#include "numtext/errors.h"
#include "numtext/number_text.h"
#include "solver/general_hint.h"

namespace solver {

// The three-equation table is the table of n equations at n = 3, entry for entry.
std::string CellHint(const CellRecord& record, numtext::DecimalSeparator separator) {
  const CellFormula& f = *record.formula;
  const GeneralCellRecord general{GeneralFormulaOf(3, f.column, f.row), record.operands, record.value, record.text,
                                  record.kept, record.rowE, record.fault};
  return CellHint(general, SchemeLayout{3}, separator);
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

  // "x1 = x1 из таблицы + поправка δx1 = 0,2269 + (-0,0003…) = …"; a negative correction in
  // parentheses.
  std::string hint = name + " = " + name + " из таблицы + поправка δ" + name + " = ";
  hint += calculation.Table().Cell(4, row);
  hint += " + ";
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
  if (!check.hasAnswer) return hint + ".";
  hint += "; погрешность ответа ";
  hint += ExactTextWithEllipsis(check.error[i], separator);
  hint += abs(check.error[i]) < mpq_class(1, 10000) ? " — меньше 0" : " — не меньше 0";
  hint += separator.Text();
  hint += "0001.";
  return hint;
}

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
