// What a solve records of each cell, the hints made from the records, and the answer measured
// against the exact solution.
#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "numtext/errors.h"
#include "numtext/number_text.h"
#include "solver/cell_hint.h"

namespace {

using entry::FieldTexts;
using numtext::kComma;

const FieldTexts kSolution231 = {"2", "1", "-1", "8", "-3", "-1", "2", "-11", "-2", "1", "2", "-3"};
const FieldTexts kNearlyHilbert = {"1",    "0,5",    "0,3333", "1,8333", "0,5", "0,3333",
                                   "0,25", "1,0833", "0,3333", "0,25",   "0,2", "0,7833"};
const FieldTexts kSecondPivotZero = {"1", "2", "3", "6", "2", "4", "1", "7", "1", "1", "1", "3"};
const FieldTexts kThirdRowIsTheSum = {"1", "2", "3", "6", "2", "5", "1", "8", "3", "7", "4", "14"};

// A solve with its record; `stopped` holds the error's class when it stopped.
struct RecordedSolve {
  solver::Calculation calc;
  solver::SolveRecord record;
  std::optional<std::string> stopped;

  RecordedSolve(const FieldTexts& fields, numtext::DecimalSeparator separator) {
    EXPECT_TRUE(entry::ReadFields(fields, calc.Elements(), separator));
    try {
      calc.Solve(separator, nullptr, &record);
    } catch (const base::Exception& e) {
      stopped = e.ClassName();
    }
  }

  const solver::CellRecord* At(int column, int row) const {
    for (const solver::CellRecord& cell : record.cells)
      if (cell.Column() == column && cell.Row() == row) return &cell;
    return nullptr;
  }
  std::string Hint(int column, int row) const {
    const solver::CellRecord* cell = At(column, row);
    return cell != nullptr ? solver::CellHint(*cell, solver::SchemeLayout{3}, record.separator) : "(no record)";
  }
};

TEST(CellRecord, ACompleteSolveRecordsEveryFormulaCellAsWritten) {
  const RecordedSolve solve(entry::kExampleSystem, kComma);
  ASSERT_FALSE(solve.stopped);
  ASSERT_EQ(solve.record.cells.size(), solver::CellFormulas(3).size());
  for (std::size_t i = 0; i < solve.record.cells.size(); ++i) {
    const solver::CellRecord& cell = solve.record.cells[i];
    EXPECT_EQ(cell.formula, &solver::CellFormulas(3)[i]);
    EXPECT_EQ(cell.text, solve.calc.Table().Cell(cell.Column(), cell.Row()));
    EXPECT_FALSE(cell.Faulted());
  }
  const solver::CellRecord& quotient = *solve.At(2, 4);
  EXPECT_EQ(quotient.value, -2.15 / 1.14);  // the unrounded result, not the parsed text
  EXPECT_EQ(quotient.kept, -1.886);
  EXPECT_EQ(quotient.operands, (std::vector<std::string>{"-2,15", "1,14"}));
  // Column 7 goes on unrounded, so its operands are shown unrounded too.
  EXPECT_EQ(solve.At(7, 4)->operands[0], "-0,0000919999999995369");
  EXPECT_EQ(solve.At(7, 4)->kept, solve.calc.Kept(7, 4));
}

TEST(CellRecord, AStoppedSolvesRecordEndsAtTheFaultedCell) {
  const RecordedSolve solve(kSecondPivotZero, kComma);
  ASSERT_EQ(solve.stopped, "EInvalidOp");
  const solver::CellRecord& last = solve.record.cells.back();
  EXPECT_EQ(std::pair(last.Column(), last.Row()), std::pair(2, 7));
  EXPECT_EQ(last.fault, "Invalid floating point operation");
  EXPECT_EQ(last.text, "");
}

// A stop is told in Russian, naming the pivot that was zero and where it stands; the error box
// keeps the program's own message.
TEST(CellHint, AFaultIsExplainedInRussian) {
  const RecordedSolve second(kSecondPivotZero, kComma);
  ASSERT_EQ(second.stopped, "EInvalidOp");
  EXPECT_EQ(
      second.Hint(2, 7),
      "Строка 7 (блок A1, строка 5, делённая на a′22), столбец x2: a″22 = a′22 / a′22 = 0,0000 / 0,0000 — расчёт "
      "остановлен: ведущий элемент a′22 (строка 5, столбец x2) равен нулю, а на нуль делить нельзя; в таблице он "
      "записан как 0,0000, и дальше в расчёте используется это записанное число; делимое тоже равно нулю (0 / 0).");
  EXPECT_EQ(second.Hint(2, 5),
            "Строка 5 (блок A1, уравнение 2 без x1), столбец x2: a′22 = a22 − a21·a′12 = 4 − 2·2,0000 = 0 → 0,0000 "
            "(дальше в расчёте используется 0,0000)");

  const RecordedSolve first(entry::FieldTexts{"0,0", "-2,15", "-5,11", "-4,16", "-0,71", "0,81", "-0,02", "-0,17",
                                              "0,42", "-1,13", "7,05", "6,15"},
                            kComma);
  ASSERT_EQ(first.stopped, "EZeroDivide");
  EXPECT_EQ(first.Hint(2, 4),
            "Строка 4 (блок A, уравнение 1, делённое на a11), столбец x2: a′12 = a12 / a11 = -2,15 / 0 — расчёт "
            "остановлен: ведущий элемент a11 (строка 1, столбец x1) равен нулю, а на нуль делить нельзя.");

  // A quotient beyond the double range: 1E300 / 1E-300.
  const RecordedSolve overflow(entry::FieldTexts{"1E-300", "1E300", "1", "1", "1", "2", "1", "1", "1", "1", "2", "1"},
                               kComma);
  ASSERT_EQ(overflow.stopped, "EOverflow");
  const std::string hint = overflow.Hint(2, 4);
  EXPECT_TRUE(
      hint.ends_with("— расчёт остановлен: результат a′12 по модулю больше наибольшего числа двойной точности "
                     "(около 1,8·10³⁰⁸)."))
      << hint;

  for (const RecordedSolve* stopped : {&second, &first, &overflow}) {
    const std::string& fault = stopped->record.cells.back().fault;
    EXPECT_EQ(stopped->Hint(stopped->record.cells.back().Column(), stopped->record.cells.back().Row()).find(fault),
              std::string::npos);
  }
}

TEST(CellHint, EachKindOfCellOfTheExampleSystem) {
  const RecordedSolve solve(entry::kExampleSystem, kComma);
  ASSERT_FALSE(solve.stopped);
  const std::pair<std::pair<int, int>, const char*> cases[] = {
      {{1, 1},
       "Строка 1 (блок A, уравнение 1), столбец x1: a11 = 1,14 (коэффициент системы; дальше в расчёте "
       "используется само это число)"},
      {{4, 2},
       "Строка 2 (блок A, уравнение 2), столбец «свободные»: b2 = -0,17 (коэффициент системы; дальше в расчёте "
       "используется само это число)"},
      // A decimal result whose double is not the nearest to it still reads as the decimal.
      {{5, 1},
       "Строка 1 (блок A, уравнение 1), столбец E: E1 = ((a11 + a12) + a13) + b1 = ((1,14 + (-2,15)) + (-5,11)) "
       "+ (-4,16) = -10,28 → -10,2800 (дальше в расчёте используется -10,2800)"},
      {{2, 4},
       "Строка 4 (блок A, уравнение 1, делённое на a11), столбец x2: a′12 = a12 / a11 = -2,15 / 1,14 = "
       "-1,8859649122807 → -1,8860 (дальше в расчёте используется -1,8860)"},
      {{1, 4},
       "Строка 4 (блок A, уравнение 1, делённое на a11), столбец x1: a′11 = 1 → 1,0000 (дальше в расчёте "
       "используется 1,0000)"},
      {{6, 4},
       "Строка 4 (блок A, уравнение 1, делённое на a11), столбец S: S′1 = ((a′11 + a′12) + a′13) + b′1 = "
       "((1,0000 + (-1,8860)) + (-4,4825)) + (-3,6491) = -9,0176 → -9,0176 (до 5 значащих цифр; дальше в расчёте "
       "используется -9,0176); E′1 − S′1 = 0,0001"},
      {{2, 5},
       "Строка 5 (блок A1, уравнение 2 без x1), столбец x2: a′22 = a22 − a21·a′12 = 0,81 − (-0,71)·(-1,8860) = "
       "-0,52906 → -0,5291 (дальше в расчёте используется -0,5291)"},
      // The two ties of the scheme: 15 digits would read 8,93265 and 16,27735 and hide that the
      // stored values lie below the ties, so they get the digits that show it.
      {{3, 6},
       "Строка 6 (блок A1, уравнение 3 без x1), столбец x3: a′33 = a33 − a31·a′13 = 7,05 − 0,42·(-4,4825) = "
       "8,932649999999999 → 8,9326 (дальше в расчёте используется 8,9326)"},
      {{5, 6},
       "Строка 6 (блок A1, уравнение 3 без x1), столбец E: E′3 = E3 − a31·E′1 = 12,4900 − 0,42·(-9,0175) = "
       "16,277349999999998 → 16,2773 (дальше в расчёте используется 16,2773)"},
      {{3, 8},
       "Строка 8 (блок A2, уравнение 3 без x1 и x2), столбец x3: a″33 = a′33 − a″23·a′32 = 8,9326 − "
       "6,0529·(-0,3379) = 10,97787491 → 10,9779 (дальше в расчёте используется 10,9779)"},
      {{3, 10},
       "Строка 10 (блок B, x3), столбец x3: a‴33 = 1,0000 → 1,0000 (только показывается, обратно не читается)"},
      {{4, 10},
       "Строка 10 (блок B, x3), столбец «свободные»: x3 = b‴3 = 0,8604 → 0,8604 (дальше в расчёте используется "
       "0,8604)"},
      {{5, 11},
       "Строка 11 (блок B, x2), столбец E: контроль x2 = a″22 + x2 = 1,0000 + 0,0102 = 1,0102 → 1,0102 (дальше "
       "в расчёте используется 1,0102)"},
      {{7, 1},
       "Строка 1 (блок A, уравнение 1), столбец «невязки»: невязка уравнения 1, ε1 = b1 − ((a11·x1 + a12·x2) + "
       "a13·x3) = -4,16 − ((1,14·0,2269 + (-2,15)·0,0102) + (-5,11)·0,8604) = -0,0000919999999995369 → -0,0001 "
       "(только показывается; дальше в расчёте используется неокруглённое -0,0000919999999995369)"},
      {{7, 11},
       "Строка 11 (блок B, x2), столбец «невязки»: поправка к x2, δx2 = ε″2 − δx3·a″23 = 0,000023243707453761 − "
       "0,0000409685628026076·6,0529 = -0,000224734906334143 → -0,0002 (только показывается; дальше в расчёте "
       "используется неокруглённое -0,000224734906334143)"},
  };
  for (const auto& [cell, hint] : cases) EXPECT_EQ(solve.Hint(cell.first, cell.second), hint);
}

TEST(CellHint, AnswerLinesShowCorrectionExactSolutionAndError) {
  const RecordedSolve solve(entry::kExampleSystem, kComma);
  const solver::AnswerCheck check = solver::CheckAnswer(entry::kExampleSystem, &solve.calc.LastAnswer().lines, kComma);
  EXPECT_EQ(solver::AnswerHint(1, solve.calc, check, kComma),
            "x1 = x1 из таблицы + поправка δx1 = 0,2269 + (-0,000320910204969063) = 0,226579089795031 → 0,2266. "
            "Точное решение: x1 = 0,2265790551…; погрешность ответа 0,00002094491828… — меньше 0,0001.");
  EXPECT_EQ(solver::AnswerHint(3, solve.calc, check, kComma),
            "x3 = x3 из таблицы + поправка δx3 = 0,8604 + 0,0000409685628026076 = 0,860440968562803 → 0,8604. "
            "Точное решение: x3 = 0,8604409679…; погрешность ответа -0,00004096790613… — меньше 0,0001.");

  const RecordedSolve hilbert(kNearlyHilbert, kComma);
  const solver::AnswerCheck off = solver::CheckAnswer(kNearlyHilbert, &hilbert.calc.LastAnswer().lines, kComma);
  EXPECT_EQ(solver::AnswerHint(2, hilbert.calc, off, kComma),
            "x2 = x2 из таблицы + поправка δx2 = 0,9803 + 0,0201031255332744 = 1,00040312553327 → 1,0004. Точное "
            "решение: x2 = 1; погрешность ответа 0,0004 — не меньше 0,0001.");
}

// Proves that no hint writes a hard-coded comma.
TEST(CellHint, UseTheSolvesSeparator) {
  const numtext::DecimalSeparator hash('#');
  FieldTexts fields = entry::kExampleSystem;
  for (std::string& field : fields) field[field.find(',')] = '#';
  const RecordedSolve solve(fields, hash);
  ASSERT_FALSE(solve.stopped);
  EXPECT_EQ(solve.Hint(2, 4),
            "Строка 4 (блок A, уравнение 1, делённое на a11), столбец x2: a′12 = a12 / a11 = -2#15 / 1#14 = "
            "-1#8859649122807 → -1#8860 (дальше в расчёте используется -1#8860)");
  const solver::AnswerCheck check = solver::CheckAnswer(fields, &solve.calc.LastAnswer().lines, hash);
  EXPECT_NE(solver::AnswerHint(2, solve.calc, check, hash).find("— меньше 0#0001."), std::string::npos);
}

struct ExactCase {
  const char* name;
  FieldTexts fields;
  bool singular;
  std::vector<std::string> x;
  std::vector<std::string> error;  // empty: the solve stops, no answer
  bool within;
};

TEST(AnswerCheck, ExactSolutionsOfTheWorkedSystems) {
  const ExactCase cases[] = {
      {"Solution231", kSolution231, false, {"2", "3", "-1"}, {"0", "0", "0"}, true},
      {"Example",
       entry::kExampleSystem,
       false,
       {"0,2265790551", "0,00997524502", "0,8604409679"},
       {"0,00002094491828", "0,00002475498007", "-0,00004096790613"},
       true},
      // Exactly 1, 1, 1; the answer misses x1 by exactly 0,0001, which is not below it.
      {"NearlyHilbert", kNearlyHilbert, false, {"1", "1", "1"}, {"-0,0001", "0,0004", "-0,0004"}, false},
      {"StoppedButSolvable", kSecondPivotZero, false, {"1", "1", "1"}, {}, false},
      {"Singular", kThirdRowIsTheSum, true, {}, {}, false},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordedSolve solve(c.fields, kComma);
    const solver::AnswerCheck check =
        solver::CheckAnswer(c.fields, solve.stopped ? nullptr : &solve.calc.LastAnswer().lines, kComma);
    EXPECT_EQ(check.singular, c.singular);
    if (!c.singular) {
      EXPECT_EQ(std::vector<std::string>(check.x.begin(), check.x.end()), c.x);
    }
    EXPECT_EQ(check.hasAnswer, !c.error.empty());
    if (check.hasAnswer) {
      EXPECT_EQ(std::vector<std::string>(check.errorText.begin(), check.errorText.end()), c.error);
    }
    EXPECT_EQ(check.within, c.within);
  }
}

TEST(UnroundedText, FifteenDigitsWithoutBinaryLeftovers) {
  const std::pair<double, const char*> cases[] = {
      {-2.15 / 1.14, "-1,8859649122807"},
      {0.25, "0,25"},
      {-1.886, "-1,886"},
      {2.0, "2"},
      {0.0, "0"},
      {-10.280000000000001, "-10,28"},
      {1e-7 / 3, "3,33333333333333E-8"},
      {0.000001, "0,000001"},
      {1e17, "1E17"},
      {123456789012345678.0, "1,23456789012346E17"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(solver::UnroundedText(value, kComma), text) << value;
}

// Where 15 digits would round the other way than the program does (which decides on its 18-digit
// form), more digits show the way it goes; where the 18-digit form itself sits on the tie, the
// short form already agrees with it.
TEST(UnroundedText, EnoughDigitsToShowWhichWayTheTextRounds) {
  struct Case {
    double value;
    solver::TextRounding rounding;
    const char* text;
  };
  const Case cases[] = {
      {8.932649999999998869, solver::kFixedRounding, "8,932649999999999"},  // fixed "8,9326"
      {0.00015, solver::kFixedRounding, "0,00014999999999999999"},          // 18 digits 149999999999999987
      {0.00025, solver::kFixedRounding, "0,00025"},                         // "0,0003"
      {14.77365, solver::kFixedRounding, "14,77365"},                       // "14,7737" from 147736500000000000
      {12.34565, solver::kFixedRounding, "12,345649999999999"},             // "12,3456"
      {-10.280000000000001, solver::kFixedRounding, "-10,28"},
      {99999.5, solver::kShortRounding, "99999,5"},  // "1E5"
      {1.00004, solver::kShortRounding, "1,00004"},  // "1"
  };
  for (const Case& c : cases) EXPECT_EQ(solver::UnroundedText(c.value, c.rounding, kComma), c.text) << c.value;
}

// The same promise on many values, checked by another route: the digits shown, read as an exact
// decimal and rounded half away from zero to six significant digits and four decimals in exact
// arithmetic, give the fixed text the program writes. Random products and differences with
// four-decimal operands land on and near ties, as the cells do; a fixed seed keeps it repeatable.
TEST(UnroundedText, ShownDigitsRoundToTheFixedText) {
  std::mt19937_64 random(20261215);
  std::uniform_int_distribution<int> digits(-999999, 999999);
  auto fourDecimals = [&] { return digits(random) / 10000.0; };
  for (int i = 0; i < 20000; ++i) {
    const double value = i % 2 == 0 ? fourDecimals() - 0.5 * fourDecimals() : fourDecimals() * fourDecimals() / 100;
    const std::string shown = solver::UnroundedText(value, solver::kFixedRounding, kComma);
    const std::string written = numtext::FixedText(numtext::Extended(value), kComma);
    const mpq_class q = solver::ExactFieldValue(shown, kComma);
    // Decimals kept: four, fewer from 100 on, so that at most six significant digits remain.
    int integerDigits = 0;
    for (mpq_class magnitude = abs(q); magnitude >= 1; magnitude /= 10) ++integerDigits;
    const int decimals = std::min(4, 6 - integerDigits);
    mpz_class scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    const mpq_class scaled = abs(q) * scale;
    mpz_class units = (scaled.get_num() * 2 + scaled.get_den()) / (scaled.get_den() * 2);  // half away from zero
    if (sgn(q) < 0) units = -units;
    mpq_class rounded(units, scale);
    rounded.canonicalize();
    ASSERT_EQ(rounded, solver::ExactFieldValue(written, kComma))
        << value << " shown " << shown << " written " << written << " rounded " << rounded.get_str();
  }
}

// "Within 0,0001" is one rule everywhere: an error of exactly 0,0001 is not within it (the
// worksheet systems once let it through while the answer check did not).
TEST(AnswerCheck, AnErrorOfExactlyOneUnitIsNotWithin) {
  const FieldTexts identity = {"1", "0,0", "0,0", "1", "0,0", "1", "0,0", "2", "0,0", "0,0", "1", "3"};
  const struct {
    const char* x1;
    bool within;
  } cases[] = {{"x1= 1,0000", true}, {"x1= 1,0001", false}, {"x1= 0,9999", false}, {"x1= 1,00009", true}};
  for (const auto& c : cases) {
    const std::vector<std::string> answer = {c.x1, "x2= 2,0000", "x3= 3,0000"};
    EXPECT_EQ(solver::CheckAnswer(identity, &answer, kComma).within, c.within) << c.x1;
  }
  EXPECT_TRUE(solver::WithinTolerance(mpq_class(9999, 100000000)));
  EXPECT_FALSE(solver::WithinTolerance(mpq_class(-1, 10000)));
}

}  // namespace
