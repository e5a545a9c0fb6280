/*
 * Turns positions of a SchemeLayout into the Russian words of the hints. These are row
 * descriptions by block, textbook value names with primes, and the texts of column headings and
 * block labels. BlockOf maps a row to its block, and RowName, ValueName and HeadingHint all rely
 * on it. Primes turns a count of elimination steps into prime marks or a superscript. Join
 * concatenates pieces, Digit yields one character, and Run and UnknownsFromLast format number
 * ranges and lists of unknowns.
 */
#include "solver/cell_names.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace solver {

namespace {

// One character '0' + n, so only 0 … 9 give a digit.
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
  // Counts 0 … 3 come from kFew. From 4 on, the count is written in superscript digits inside
  // superscript parentheses: 4 gives "⁽⁴⁾".
  if (steps < 4) return std::string(kFew[static_cast<std::size_t>(steps)]);
  static constexpr std::array<std::string_view, 10> kSuperscript = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  return Join({"⁽", kSuperscript[static_cast<std::size_t>(steps)], "⁾"});
}

// The heading of a column as the hints quote it: the words in «».
std::string QuotedHeading(int column, const SchemeLayout& layout) {
  const std::string heading = layout.Heading(column);
  // Only the two word headings, free terms and residuals, are quoted.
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
    // Items are joined by ", ", with " и " before the last: k = 3 gives "x1, x2 и x3".
    if (j > 1) out += j == k ? " и " : ", ";
    out += Join({"x", Digit(j)});
  }
  return out;
}

// A row in words, by what the scheme does there.
std::string RowName(int row, const SchemeLayout& layout) {
  const int k = BlockOf(row, layout);
  const std::string block = Join({"блок ", layout.BlockLabel(k)});
  // Block B rows count the unknowns down, as in ResidualColumnName.
  if (k == layout.n) return Join({block, ", x", Digit(layout.BlockStart(k) + layout.n - row)});
  // A divided row names its source row and that row's pivot. For n = 3, k = 1, this reads "строка
  // 5, делённая на a′22".
  if (row == layout.DividedRow(k)) {
    if (k == 0) return Join({block, ", уравнение 1, делённое на a11"});
    const int first = layout.EquationRow(k, k + 1);
    return Join({block, ", строка ", std::to_string(first), ", делённая на ", ValueName(k + 1, first, layout)});
  }
  // The equation number is the offset in the block plus k + 1. Row 6 in block 1 (start 5) gives 6
  // − 5 + 2 = 3.
  const int equation = row - layout.BlockStart(k) + k + 1;
  if (k == 0) return Join({block, ", уравнение ", Digit(equation)});
  return Join({block, ", уравнение ", Digit(equation), " без ", Eliminated(k)});
}

// Numbers as a reader takes them in: "3"; "2 и 3"; "1–3" for a longer run.
std::string Run(int first, int last) {
  // Two numbers are joined with "и", three or more are written as a range with a dash.
  if (first == last) return std::to_string(first);
  if (last == first + 1) return Join({std::to_string(first), " и ", std::to_string(last)});
  return Join({std::to_string(first), "–", std::to_string(last)});
}

// "x3, x2, x1" (or with a prefix, "δx3, δx2, δx1"): the unknowns in the order block B finds them.
std::string UnknownsFromLast(int n, std::string_view prefix) {
  std::string out;
  for (int j = n; j >= 1; --j) {
    if (j < n) out += ", ";
    out += Join({prefix, "x", Digit(j)});
  }
  return out;
}

// Column 0 gets the table's general text, 1 … n the unknowns' columns, and the four named columns
// come from layout. Any other column gives an empty string.
std::string ColumnHint(int column, const SchemeLayout& layout) {
  const int n = layout.n;
  const std::string given = Run(1, n);
  // Block B spans BlockStart(n) to the last row: 10–12 for n = 3.
  const std::string blockB = Run(layout.BlockStart(n), layout.Rows() - 1);
  if (column == 0)
    return "Расчётная таблица схемы единственного деления с контрольными суммами: слева блоки, сверху столбцы. "
           "Наведите указатель на клетку, чтобы увидеть, как получено её число.";
  if (column <= n) {
    const std::string x = Join({"x", Digit(column)});
    return Join({"Столбец ", x, ": коэффициенты при ", x, ". В строке ", std::to_string(layout.UnknownRow(column)),
                 " — единица при найденном ", x, "."});
  }
  if (column == layout.FreeColumn())
    return Join({"Столбец «свободные»: свободные члены (правые части) уравнений; в строках ", blockB, " — найденные ",
                 UnknownsFromLast(n, ""), " до поправки."});
  if (column == layout.ControlColumn())
    return Join({"Столбец E: контрольные суммы. В строках ", given,
                 " — сумма коэффициентов и свободного члена уравнения; дальше с ними делают то же, что со свободными "
                 "членами, и до округления E совпадает с S своей строки. В строках ",
                 blockB, " — проверка найденных x."});
  if (column == layout.SumColumn())
    return "Столбец S: сумма чисел своей строки, от первого записанного коэффициента до свободного члена. Сравните с "
           "E той же строки: они расходятся лишь на округление.";
  if (column == layout.ResidualColumn())
    return Join({"Столбец «невязки»: в строках ", given,
                 " — невязки уравнений при найденных x (свободный член минус левая часть); в строках ",
                 Run(n + 1, layout.Rows() - 1),
                 " их проводят по той же схеме, что и свободные члены, и получают поправки ", UnknownsFromLast(n, "δ"),
                 " (строки ", blockB,
                 "), которые прибавляются к ответу. Эти числа дальше не округляются: таблица лишь показывает их с "
                 "четырьмя знаками."});
  return {};
}

// What block k (0 … n−1, or n for block B) holds, for the cells of column 0.
std::string BlockHint(int k, const SchemeLayout& layout) {
  const int n = layout.n;
  if (k == 0)
    return Join({"Блок A: данная система (строки ", Run(1, n),
                 ") и первое уравнение, делённое на ведущий элемент a11 (строка ", std::to_string(layout.DividedRow(0)),
                 ")."});
  // Block B lists the unknowns from xn down, with ", затем " after the first, " и " before x1 and
  // ", " between the others.
  if (k == n) {
    std::string text =
        Join({"Блок B, обратный ход: x", Digit(n), " (строка ", std::to_string(layout.UnknownRow(n)), ")"});
    for (int j = n - 1; j >= 1; --j) {
      text += j == n - 1 ? ", затем " : j == 1 ? " и " : ", ";
      text += Join({"x", Digit(j), " (строка ", std::to_string(layout.UnknownRow(j)), ")"});
    }
    return text + ".";
  }
  // Block k holds equations k + 1 … n in rows first … last, and its divided row is made from the
  // first of them.
  const int first = layout.EquationRow(k, k + 1);
  const int last = layout.EquationRow(k, n);
  return Join({"Блок ", layout.BlockLabel(k), ": x", Digit(k), " исключён из ",
               k + 1 == n ? "уравнения " : "уравнений ", Run(k + 1, n), " (", first == last ? "строка " : "строки ",
               Run(first, last), "); строка ", std::to_string(layout.DividedRow(k)), " — строка ",
               std::to_string(first), ", делённая на ведущий элемент ", ValueName(k + 1, first, layout), "."});
}

}  // namespace

std::string CellName(int column, int row, const SchemeLayout& layout) {
  return Join(
      {"Строка ", std::to_string(row), " (", RowName(row, layout), "), столбец ", QuotedHeading(column, layout)});
}

std::string ShortCellName(int column, int row, const SchemeLayout& layout) {
  return Join({"строка ", std::to_string(row), ", столбец ", QuotedHeading(column, layout)});
}

// In block B, the free, E and residual columns name x, its check and δx. Any other column is the
// shown 1, named after the divided row of block j − 1 that it repeats.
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
  // A divided row has gone through one more step, so it takes k + 1 primes and equation k + 1. Row
  // 7 gives a″2…, while row 8, undivided in block 2, gives 8 − 8 + 3 = 3, so a″33.
  const bool divided = row == layout.DividedRow(k);
  const std::string primes = Primes(divided ? k + 1 : k);
  const std::string equation = Digit(divided ? k + 1 : row - layout.BlockStart(k) + k + 1);
  if (column == layout.FreeColumn()) return Join({"b", primes, equation});
  if (column == layout.ControlColumn()) return Join({"E", primes, equation});
  if (column == layout.SumColumn()) return Join({"S", primes, equation});
  if (column == layout.ResidualColumn()) return Join({"ε", primes, equation});
  return Join({"a", primes, equation, Digit(column)});
}

// Elements are decoded row-major over n + 1 places, with place n + 1 being b. With n = 3, element
// 8 is b2.
std::string OperandLabel(const Operand& operand, const SchemeLayout& layout) {
  if (!operand.IsElement()) return ValueName(operand.column, operand.row, layout);
  const int width = layout.n + 1;
  const int equation = (operand.element - 1) / width + 1;
  const int place = (operand.element - 1) % width + 1;
  return place == width ? Join({"b", Digit(equation)}) : Join({"a", Digit(equation), Digit(place)});
}

// Row 0 is checked first, so cell (0,0) gets ColumnHint's general table text.
std::string HeadingHint(int column, int row, const SchemeLayout& layout) {
  if (row == 0) return ColumnHint(column, layout);
  if (column == 0) return BlockHint(BlockOf(row, layout), layout);
  return {};
}

}  // namespace solver
