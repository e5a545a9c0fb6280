/*
 * Builds the printed hand-working guide as a list of headings, paragraphs and formulas, filling in
 * the rule's digit counts from kHandDecimals and kHandCorrectionDecimals so that the text matches
 * the key. The example is not written out by hand: its field texts come from kGuideExample, it is
 * worked with WorkByHand, and the residuals, corrections and answer quoted after it are read from
 * that table's cells, so a change to the rule changes the page with it.
 */
#include "teach/hand_guide.h"

#include "solver/exact_solution.h"
#include "teach/cell_rule.h"
#include "teach/generate.h"
#include "teach/worksheet.h"

namespace teach {

namespace {

// "с четырьмя знаками", "до четырёх знаков": the rule's digits in words, as the sentence needs them.
std::string WithDecimals(int digits) {
  // Instrumental-case number words indexed by digit count; index 0 is never read, because counts
  // below one take the numeric fallback.
  static constexpr const char* kWords[] = {"",      "одним",  "двумя", "тремя",   "четырьмя",
                                           "пятью", "шестью", "семью", "восемью", "девятью"};
  // Counts outside 1 … 9 are written as digits; a count of one takes the singular noun and every
  // other count the plural.
  if (digits < 1 || digits > 9) return "с " + std::to_string(digits) + " знаками";
  return std::string("с ") + kWords[digits] + (digits == 1 ? " знаком" : " знаками");
}
std::string UpToDecimals(int digits) {
  // Genitive forms for the "up to" phrasing of the answer's rounding, with the same fallback and
  // singular rule as WithDecimals.
  static constexpr const char* kWords[] = {"",     "одного", "двух", "трёх",   "четырёх",
                                           "пяти", "шести",  "семи", "восьми", "девяти"};
  if (digits < 1 || digits > 9) return "до " + std::to_string(digits) + " знаков";
  return std::string("до ") + kWords[digits] + (digits == 1 ? " знака" : " знаков");
}

}  // namespace

HandGuide MakeHandGuide(numtext::DecimalSeparator separator) {
  HandGuide g;
  using Kind = GuideLine::Kind;
  const auto heading = [&g](std::string text) { g.lines.push_back({Kind::kHeading, std::move(text)}); };
  const auto text = [&g](std::string text) { g.lines.push_back({Kind::kText, std::move(text)}); };
  const auto formula = [&g](std::string text) { g.lines.push_back({Kind::kFormula, std::move(text)}); };
  // Numbers in the guide's text go through the same fixed-decimal printing as the table cells,
  // with the worksheet's separator.
  const auto number = [separator](const mpq_class& value, int decimals) {
    return PrintedNumber(FixedExactText(value, decimals, separator));
  };
  // 2,34565 written with five decimals sits exactly halfway between two four-decimal numbers, so
  // with kHandDecimals at four the sentence shows the tie going away from zero for both signs.
  const mpq_class tie(234565, 100000);

  g.title = "Как заполнять таблицу: схема единственного деления с контролем";
  heading("Запись чисел");
  text("Каждое число таблицы записывается " + WithDecimals(kHandDecimals) + " после запятой, невязки и поправки — " +
       WithDecimals(kHandCorrectionDecimals) + ". Округление — половина вверх по модулю: " + number(tie, 5) + " → " +
       number(tie, kHandDecimals) + ", " + number(-tie, 5) + " → " + number(-tie, kHandDecimals) +
       ". Каждый шаг считается точно по уже записанным (округлённым) числам, а не по промежуточным "
       "значениям.");
  heading("Блок A: заданная система и первая разделённая строка");
  text(
      "Строки 1 … n — коэффициенты aij и свободные члены bi системы. Ведущий элемент — a11; строка, "
      "разделённая на него, пишется под ними (в столбце x1 — единица):");
  formula("a′1j = a1j / a11,   b′1 = b1 / a11,   E′1 = E1 / a11");
  heading("Блоки A1, A2, …: исключение неизвестных");
  text(
      "Из каждой оставшейся строки вычитается разделённая строка предыдущего блока, умноженная на "
      "элемент этой строки в ведущем столбце; затем первая строка нового блока делится на свой ведущий "
      "элемент:");
  formula("a′ij = aij − ai1·a′1j,   b′i = bi − ai1·b′1,   E′i = Ei − ai1·E′1   (i, j = 2 … n)");
  formula("a″2j = a′2j / a′22,   b″2 = b′2 / a′22,   E″2 = E′2 / a′22");
  text(
      "Следующие блоки — тот же шаг над строками предыдущего блока (a″ij = a′ij − a′i2·a″2j, …), "
      "пока не останется одна строка.");
  heading("Контрольные столбцы E и S");
  text(
      "E — то, что даёт схема: в строках системы Ei = ai1 + … + ain + bi, дальше столбец E "
      "преобразуется по тем же формулам, что и остальные числа строки. S — сумма записанных чисел "
      "строки от её первого заполненного столбца до свободного члена; в строках системы S совпадает "
      "с E. В каждой строке E и S должны совпасть с точностью до округлений (несколько единиц "
      "последнего знака); большее расхождение — ошибка в этой строке.");
  heading("Блок B: обратный ход");
  text(
      "Неизвестные находятся снизу вверх по разделённым строкам (в столбце xj — единица); в "
      "столбце E — контрольный обратный ход по числам столбца E, в столбце S — 1 + x̄j:");
  formula("x̄n = b(n),   x̄j = b(j) − Σ a(j)t·x̄t  (t > j)");
  formula("x̃n = E(n),   x̃j = E(j) − Σ a(j)t·x̃t,   S = 1 + x̄j ≈ x̃j");
  text("Здесь a(j)t, b(j), E(j) — числа разделённой строки, у которой в столбце xj стоит единица.");
  heading("Уточнение: невязки и поправки");
  text(
      "Невязка каждого уравнения считается точно по заданным коэффициентам и записанным x̄j и "
      "записывается " +
      WithDecimals(kHandCorrectionDecimals) +
      "; знак — «правая часть минус левая». Столбец «невязки» проходит ту же схему, что и столбец "
      "свободных членов, и даёт поправки δxj, тоже " +
      WithDecimals(kHandCorrectionDecimals) + ":");
  formula(
      "ri = bi − (ai1·x̄1 + … + ain·x̄n),   r′1 = r1 / a11,   r′i = ri − ai1·r′1, …,   "
      "δxj = r(j) − Σ a(j)t·δxt");
  heading("Ответ");
  text("xj = x̄j + δxj, округлённое " + UpToDecimals(kHandDecimals) + " после запятой.");

  // Each unit count becomes a two-decimal field text, for example 314 → 3,14 and -352 → -3,52 with
  // a comma separator.
  for (const int units : kGuideExample) g.fields.push_back(UnitsText(units, 2, separator));
  // value() throws std::bad_optional_access if the rule meets a zero divisor; here the example's
  // pivots are non-zero, so the optional holds a table.
  g.example = WorkByHand(g.fields, 2, separator).value();
  for (int row = 1; row <= 2; ++row) g.equations.push_back(EquationText(g.fields, 2, row));
  g.exampleHeading = "Пример: система из двух уравнений";
  // The residual column holds ri in the system's rows 1 and 2 and δxj in the row of each unknown,
  // the same cells WorkByHand adds to x̄j for the answer.
  const solver::SchemeLayout& l = g.example.layout;
  std::string residuals = "Невязки: r1 = ";
  residuals += PrintedNumber(g.example.Cell(l.ResidualColumn(), 1));
  residuals += ", r2 = ";
  residuals += PrintedNumber(g.example.Cell(l.ResidualColumn(), 2));
  residuals += "; поправки: δx1 = ";
  residuals += PrintedNumber(g.example.Cell(l.ResidualColumn(), l.UnknownRow(1)));
  residuals += ", δx2 = ";
  residuals += PrintedNumber(g.example.Cell(l.ResidualColumn(), l.UnknownRow(2)));
  residuals += ".";
  g.afterExample.push_back({Kind::kText, residuals});
  std::string answer = "Ответ:";
  // The answer lines already read "xj= …", so they are joined after a single label.
  for (const std::string& line : g.example.answerLines) answer.append(" ").append(PrintedNumber(line));
  g.afterExample.push_back({Kind::kText, answer});
  return g;
}

}  // namespace teach
