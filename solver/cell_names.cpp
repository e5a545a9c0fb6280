#include "solver/cell_names.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "solver/table.h"

namespace solver {

namespace {

constexpr SchemeLayout kThree{3};

constexpr std::array<std::string_view, kColumns> kColumnHints = {
    "Расчётная таблица схемы единственного деления с контрольными суммами: слева блоки, сверху столбцы. "
    "Наведите указатель на клетку, чтобы увидеть, как получено её число.",
    "Столбец x1: коэффициенты при x1. В строке 12 — единица при найденном x1.",
    "Столбец x2: коэффициенты при x2. В строке 11 — единица при найденном x2.",
    "Столбец x3: коэффициенты при x3. В строке 10 — единица при найденном x3.",
    "Столбец «свободные»: свободные члены (правые части) уравнений; в строках 10–12 — найденные x3, x2, x1 "
    "до поправки.",
    "Столбец E: контрольные суммы. В строках 1–3 — сумма коэффициентов и свободного члена уравнения; дальше с "
    "ними делают то же, что со свободными членами, и до округления E совпадает с S своей строки. В строках 10–12 "
    "— проверка найденных x.",
    "Столбец S: сумма чисел своей строки, от первого записанного коэффициента до свободного члена. Сравните с E "
    "той же строки: они расходятся лишь на округление.",
    "Столбец «невязки»: в строках 1–3 — невязки уравнений при найденных x (свободный член минус левая часть); в "
    "строках 4–12 их проводят по той же схеме, что и свободные члены, и получают поправки δx3, δx2, δx1 (строки "
    "10–12), которые прибавляются к ответу. Эти числа дальше не округляются: таблица лишь показывает их с "
    "четырьмя знаками.",
};

std::string_view BlockHint(int row) {
  if (row <= 4)
    return "Блок A: данная система (строки 1–3) и первое уравнение, делённое на ведущий элемент a11 (строка 4).";
  if (row <= 7)
    return "Блок A1: x1 исключён из уравнений 2 и 3 (строки 5 и 6); строка 7 — строка 5, делённая на ведущий "
           "элемент a′22.";
  if (row <= 9)
    return "Блок A2: x2 исключён из уравнения 3 (строка 8); строка 9 — строка 8, делённая на ведущий элемент a″33.";
  return "Блок B, обратный ход: x3 (строка 10), затем x2 (строка 11) и x1 (строка 12).";
}

std::string Digit(int n) { return std::string(1, static_cast<char>('0' + n)); }

// Pieces joined by appending (GCC 12 warns falsely about chains of string operator+).
std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out += piece;
  return out;
}

// ′, ″, ‴, then "⁽4⁾" in superscript digits, as textbooks go on.
std::string Primes(int steps) {
  static constexpr std::array<std::string_view, 4> kFew = {"", "′", "″", "‴"};
  if (steps < 4) return std::string(kFew[static_cast<std::size_t>(steps)]);
  static constexpr std::array<std::string_view, 10> kSuperscript = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  return Join({"⁽", kSuperscript[static_cast<std::size_t>(steps)], "⁾"});
}

// The heading of a column as the hints quote it: the words in «».
std::string QuotedHeading(int column, const SchemeLayout& layout) {
  const std::string heading = layout.Heading(column);
  if (column == layout.FreeColumn() || column == layout.ResidualColumn()) return Join({"«", heading, "»"});
  return heading;
}

// The block a row belongs to: 0 … n−1, or n for block B.
int BlockOf(int row, const SchemeLayout& layout) {
  int k = 0;
  while (k < layout.n && row >= layout.BlockStart(k + 1)) ++k;
  return k;
}

// "x1", "x1 и x2", "x1, x2 и x3": the unknowns eliminated before block k.
std::string Eliminated(int k) {
  std::string out;
  for (int j = 1; j <= k; ++j) {
    if (j > 1) out += j == k ? " и " : ", ";
    out += Join({"x", Digit(j)});
  }
  return out;
}

// A row in words, by what the scheme does there.
std::string RowName(int row, const SchemeLayout& layout) {
  const int k = BlockOf(row, layout);
  const std::string block = Join({"блок ", layout.BlockLabel(k)});
  if (k == layout.n) return Join({block, ", x", Digit(layout.BlockStart(k) + layout.n - row)});
  if (row == layout.DividedRow(k)) {
    if (k == 0) return Join({block, ", уравнение 1, делённое на a11"});
    const int first = layout.EquationRow(k, k + 1);
    return Join({block, ", строка ", std::to_string(first), ", делённая на ", ValueName(k + 1, first, layout)});
  }
  const int equation = row - layout.BlockStart(k) + k + 1;
  if (k == 0) return Join({block, ", уравнение ", Digit(equation)});
  return Join({block, ", уравнение ", Digit(equation), " без ", Eliminated(k)});
}

}  // namespace

std::string CellName(int column, int row, const SchemeLayout& layout) {
  return Join({"Строка ", std::to_string(row), " (", RowName(row, layout), "), столбец ", QuotedHeading(column, layout)});
}

std::string ShortCellName(int column, int row, const SchemeLayout& layout) {
  return Join({"строка ", std::to_string(row), ", столбец ", QuotedHeading(column, layout)});
}

std::string ValueName(int column, int row, const SchemeLayout& layout) {
  const int k = BlockOf(row, layout);
  if (k == layout.n) {
    const int j = layout.BlockStart(k) + layout.n - row;  // xn in the first row of block B
    const std::string x = Join({"x", Digit(j)});
    if (column == layout.FreeColumn()) return x;
    if (column == layout.ControlColumn()) return Join({"контроль ", x});
    if (column == layout.ResidualColumn()) return Join({"δ", x});
    // The 1-cell: the pivot row's 1 shown again.
    return ValueName(column, layout.DividedRow(j - 1), layout);
  }
  const bool divided = row == layout.DividedRow(k);
  const std::string primes = Primes(divided ? k + 1 : k);
  const std::string equation = Digit(divided ? k + 1 : row - layout.BlockStart(k) + k + 1);
  if (column == layout.FreeColumn()) return Join({"b", primes, equation});
  if (column == layout.ControlColumn()) return Join({"E", primes, equation});
  if (column == layout.SumColumn()) return Join({"S", primes, equation});
  if (column == layout.ResidualColumn()) return Join({"ε", primes, equation});
  return Join({"a", primes, equation, Digit(column)});
}

std::string OperandLabel(const Operand& operand, const SchemeLayout& layout) {
  if (!operand.IsElement()) return ValueName(operand.column, operand.row, layout);
  const int width = layout.n + 1;
  const int equation = (operand.element - 1) / width + 1;
  const int place = (operand.element - 1) % width + 1;
  return place == width ? Join({"b", Digit(equation)}) : Join({"a", Digit(equation), Digit(place)});
}

std::string CellName(int column, int row) { return CellName(column, row, kThree); }

std::string ShortCellName(int column, int row) { return ShortCellName(column, row, kThree); }

std::string ValueName(int column, int row) { return ValueName(column, row, kThree); }

std::string OperandLabel(const Operand& operand) { return OperandLabel(operand, kThree); }

std::string HeadingHint(int column, int row) {
  if (row == 0) return std::string(kColumnHints[static_cast<std::size_t>(column)]);
  if (column == 0) return std::string(BlockHint(row));
  return {};
}

}  // namespace solver
