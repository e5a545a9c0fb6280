#include "solver/cell_names.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "solver/table.h"

namespace solver {

namespace {

constexpr std::array<std::string_view, kColumns> kHeadings = {"", "x1", "x2", "x3", "«свободные»", "E", "S", "«невязки»"};

// Rows 1 to 12 in words, by what the scheme does there.
constexpr std::array<std::string_view, kRows> kRowNames = {
    "",
    "блок A, уравнение 1",
    "блок A, уравнение 2",
    "блок A, уравнение 3",
    "блок A, уравнение 1, делённое на a11",
    "блок A1, уравнение 2 без x1",
    "блок A1, уравнение 3 без x1",
    "блок A1, строка 5, делённая на a′22",
    "блок A2, уравнение 3 без x1 и x2",
    "блок A2, строка 8, делённая на a″33",
    "блок B, x3",
    "блок B, x2",
    "блок B, x1",
};

// Primes by the number of elimination steps a row has been through: row 4 is the first equation
// after one step, rows 7 to 9 have had two and three.
constexpr std::array<std::string_view, kRows> kPrimes = {"", "", "", "", "′", "′", "′", "″", "″", "‴", "‴", "", ""};

// The equation a row of rows 1 to 9 comes from.
constexpr std::array<int, kRows> kEquation = {0, 1, 2, 3, 1, 2, 3, 2, 3, 3, 0, 0, 0};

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

}  // namespace

std::string CellName(int column, int row) {
  std::string name = "Строка " + std::to_string(row) + " (";
  name += kRowNames[static_cast<std::size_t>(row)];
  name += "), столбец ";
  name += kHeadings[static_cast<std::size_t>(column)];
  return name;
}

std::string ShortCellName(int column, int row) {
  return Join({"строка ", std::to_string(row), ", столбец ", kHeadings[static_cast<std::size_t>(column)]});
}

std::string ValueName(int column, int row) {
  const std::size_t r = static_cast<std::size_t>(row);
  if (row >= 10) {
    const std::string x = Join({"x", Digit(13 - row)});  // x3 in row 10, x1 in row 12
    switch (column) {
      case 4:
        return x;
      case 5:
        return Join({"контроль ", x});
      case 7:
        return Join({"δ", x});
      default:  // the 1-cell: the pivot row's 1 shown again
        return ValueName(column, row == 10 ? 9 : row == 11 ? 7 : 4);
    }
  }
  const std::string primes(kPrimes[r]);
  const std::string equation = Digit(kEquation[r]);
  switch (column) {
    case 4:
      return Join({"b", primes, equation});
    case 5:
      return Join({"E", primes, equation});
    case 6:
      return Join({"S", primes, equation});
    case 7:
      return Join({"ε", primes, equation});
    default:
      return Join({"a", primes, equation, Digit(column)});
  }
}

std::string OperandLabel(const Operand& operand) {
  if (!operand.IsElement()) return ValueName(operand.column, operand.row);
  const int equation = (operand.element - 1) / 4 + 1;
  const int place = (operand.element - 1) % 4 + 1;
  return place == 4 ? Join({"b", Digit(equation)}) : Join({"a", Digit(equation), Digit(place)});
}

std::string HeadingHint(int column, int row) {
  if (row == 0) return std::string(kColumnHints[static_cast<std::size_t>(column)]);
  if (column == 0) return std::string(BlockHint(row));
  return {};
}

}  // namespace solver
