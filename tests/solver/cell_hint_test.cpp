// What a solve records of each cell, the hints made from the records, and the answer measured
// against the exact solution.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "numtext/errors.h"
#include "solver/cell_hint.h"

namespace {

using entry::FieldTexts;
using numtext::kComma;

const FieldTexts kSolution231 = {"2", "1", "-1", "8", "-3", "-1", "2", "-11", "-2", "1", "2", "-3"};
const FieldTexts kNearlyHilbert = {"1",      "0,5",  "0,3333", "1,8333", "0,5", "0,3333",
                                   "0,25",   "1,0833", "0,3333", "0,25",  "0,2", "0,7833"};
const FieldTexts kSecondPivotZero = {"1", "2", "3", "6", "2", "4", "1", "7", "1", "1", "1", "3"};
const FieldTexts kThirdRowIsTheSum = {"1", "2", "3", "6", "2", "5", "1", "8", "3", "7", "4", "14"};

// A solve with its record; `stopped` holds the error's class when it stopped.
struct RecordedSolve {
  solver::Calculation calc;
  solver::SolveRecord record;
  std::optional<std::string> stopped;

  RecordedSolve(const FieldTexts& fields, numtext::DecimalSeparator separator) {
    EXPECT_TRUE(entry::ReadFields(fields, calc.Coefficients(), separator));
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
    return cell != nullptr ? solver::CellHint(*cell, record.separator) : "(no record)";
  }
};

TEST(CellRecord, ACompleteSolveRecordsEveryFormulaCellAsWritten) {
  const RecordedSolve solve(entry::kExampleSystem, kComma);
  ASSERT_FALSE(solve.stopped);
  ASSERT_EQ(solve.record.cells.size(), solver::CellFormulas().size());
  for (std::size_t i = 0; i < solve.record.cells.size(); ++i) {
    const solver::CellRecord& cell = solve.record.cells[i];
    EXPECT_EQ(cell.formula, &solver::CellFormulas()[i]);
    EXPECT_EQ(cell.text, solve.calc.Table().Cell(cell.Column(), cell.Row()));
    EXPECT_FALSE(cell.Faulted());
  }
  const solver::CellRecord& quotient = *solve.At(2, 4);
  EXPECT_EQ(quotient.value, -2.15 / 1.14);  // the unrounded result, not the parsed text
  EXPECT_EQ(quotient.kept, -1.886);
  EXPECT_EQ(quotient.operands, (std::vector<std::string>{"-2,15", "1,14"}));
  // Column 7 goes on unrounded, so its operands are shown unrounded too.
  EXPECT_EQ(solve.At(7, 4)->operands[0], "-0,00009200000000…");
  EXPECT_EQ(solve.At(7, 4)->kept, solve.calc.Kept(7, 4));
}

TEST(CellRecord, AStoppedSolvesRecordEndsAtTheFaultedCell) {
  const RecordedSolve solve(kSecondPivotZero, kComma);
  ASSERT_EQ(solve.stopped, "EInvalidOp");
  const solver::CellRecord& last = solve.record.cells.back();
  EXPECT_EQ(std::pair(last.Column(), last.Row()), std::pair(2, 7));
  EXPECT_EQ(last.fault, "Invalid floating point operation");
  EXPECT_EQ(last.text, "");
  EXPECT_EQ(solve.Hint(2, 7),
            "Строка 7, столбец x2: v(2,5) / v(2,5) = 0,0000 / 0,0000 — расчёт остановлен: Invalid floating point operation");
  EXPECT_EQ(solve.Hint(2, 5),
            "Строка 5, столбец x2: a22 − a21·v(2,4) = 4 − 2·2,0000 = 0 → 0,0000 (дальше в расчёте используется 0,0000)");

  const RecordedSolve first(entry::FieldTexts{"0,0", "-2,15", "-5,11", "-4,16", "-0,71", "0,81", "-0,02", "-0,17", "0,42",
                                              "-1,13", "7,05", "6,15"},
                            kComma);
  ASSERT_EQ(first.stopped, "EZeroDivide");
  EXPECT_EQ(first.Hint(2, 4),
            "Строка 4, столбец x2: a12 / a11 = -2,15 / 0 — расчёт остановлен: Floating point division by zero");
}

TEST(CellHint, EachKindOfCellOfTheExampleSystem) {
  const RecordedSolve solve(entry::kExampleSystem, kComma);
  ASSERT_FALSE(solve.stopped);
  const std::pair<std::pair<int, int>, const char*> cases[] = {
      {{1, 1}, "Строка 1, столбец x1: a11 = 1,14 (коэффициент системы; дальше в расчёте используется само это число)"},
      {{4, 2}, "Строка 2, столбец «свободные»: b2 = -0,17 (коэффициент системы; дальше в расчёте используется само это число)"},
      {{5, 1}, "Строка 1, столбец E: ((a11 + a12) + a13) + b1 = ((1,14 + (-2,15)) + (-5,11)) + (-4,16) = -10,28000000… → "
               "-10,2800 (дальше в расчёте используется -10,2800)"},
      {{2, 4}, "Строка 4, столбец x2: a12 / a11 = -2,15 / 1,14 = -1,885964912… → -1,8860 (дальше в расчёте используется "
               "-1,8860)"},
      {{1, 4}, "Строка 4, столбец x1: 1 → 1,0000 (дальше в расчёте используется 1,0000)"},
      {{6, 4}, "Строка 4, столбец S: ((v(1,4) + v(2,4)) + v(3,4)) + v(4,4) = ((1,0000 + (-1,8860)) + (-4,4825)) + "
               "(-3,6491) = -9,0176 → -9,0176 (до 5 значащих цифр; дальше в расчёте используется -9,0176); E − S = 0,0001"},
      {{6, 5}, "Строка 5, столбец S: (v(2,5) + v(3,5)) + v(4,5) = (-0,5291 + (-3,2026)) + (-2,7609) = -6,492600000… → "
               "-6,4926 (дальше в расчёте используется -6,4926); E − S = 0,0002"},
      {{3, 10}, "Строка 10, столбец x3: v(3,9) = 1,0000 → 1,0000 (только показывается, обратно не читается)"},
      {{4, 10}, "Строка 10, столбец «свободные»: v(4,9) = 0,8604 → 0,8604 (дальше в расчёте используется 0,8604)"},
      {{7, 1}, "Строка 1, столбец «невязки»: невязка уравнения 1, b1 − ((a11·v(4,12) + a12·v(4,11)) + a13·v(4,10)) = "
               "-4,16 − ((1,14·0,2269 + (-2,15)·0,0102) + (-5,11)·0,8604) = -0,00009200000000… → -0,0001 (только "
               "показывается; дальше в расчёте используется неокруглённое -0,00009200000000…)"},
      {{7, 11}, "Строка 11, столбец «невязки»: поправка к x2, v(7,7) − v(7,10)·v(3,7) = 0,00002324370745… − "
                "0,00004096856280…·6,0529 = -0,0002247349063… → -0,0002 (только показывается; дальше в расчёте "
                "используется неокруглённое -0,0002247349063…)"},
  };
  for (const auto& [cell, hint] : cases) EXPECT_EQ(solve.Hint(cell.first, cell.second), hint);
}

TEST(CellHint, AnswerLinesShowCorrectionExactSolutionAndError) {
  const RecordedSolve solve(entry::kExampleSystem, kComma);
  const solver::AnswerCheck check = solver::CheckAnswer(entry::kExampleSystem, &solve.calc.LastAnswer(), kComma);
  EXPECT_EQ(solver::AnswerHint(1, solve.calc, check, kComma),
            "x1 из таблицы (строка 12) 0,2269 + поправка (-0,0003209102050…) = 0,2265790898… → 0,2266. Точное решение: "
            "x1 = 0,2265790551…; погрешность ответа 0,00002094491828… — меньше 0,0001.");
  EXPECT_EQ(solver::AnswerHint(3, solve.calc, check, kComma),
            "x3 из таблицы (строка 10) 0,8604 + поправка 0,00004096856280… = 0,8604409686… → 0,8604. Точное решение: "
            "x3 = 0,8604409679…; погрешность ответа -0,00004096790613… — меньше 0,0001.");

  const RecordedSolve hilbert(kNearlyHilbert, kComma);
  const solver::AnswerCheck off = solver::CheckAnswer(kNearlyHilbert, &hilbert.calc.LastAnswer(), kComma);
  EXPECT_EQ(solver::AnswerHint(2, hilbert.calc, off, kComma),
            "x2 из таблицы (строка 11) 0,9803 + поправка 0,02010312553… = 1,000403126… → 1,0004. Точное решение: "
            "x2 = 1; погрешность ответа 0,0004 — не меньше 0,0001.");
}

// Proves that no hint writes a hard-coded comma.
TEST(CellHint, UseTheSolvesSeparator) {
  const numtext::DecimalSeparator hash('#');
  FieldTexts fields = entry::kExampleSystem;
  for (std::string& field : fields) field[field.find(',')] = '#';
  const RecordedSolve solve(fields, hash);
  ASSERT_FALSE(solve.stopped);
  EXPECT_EQ(solve.Hint(2, 4),
            "Строка 4, столбец x2: a12 / a11 = -2#15 / 1#14 = -1#885964912… → -1#8860 (дальше в расчёте используется "
            "-1#8860)");
  const solver::AnswerCheck check = solver::CheckAnswer(fields, &solve.calc.LastAnswer(), hash);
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
      {"Example", entry::kExampleSystem, false, {"0,2265790551", "0,00997524502", "0,8604409679"},
       {"0,00002094491828", "0,00002475498007", "-0,00004096790613"}, true},
      // Exactly 1, 1, 1; the answer misses x1 by exactly 0,0001, which is not below it.
      {"NearlyHilbert", kNearlyHilbert, false, {"1", "1", "1"}, {"-0,0001", "0,0004", "-0,0004"}, false},
      {"StoppedButSolvable", kSecondPivotZero, false, {"1", "1", "1"}, {}, false},
      {"Singular", kThirdRowIsTheSum, true, {}, {}, false},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordedSolve solve(c.fields, kComma);
    const solver::AnswerCheck check =
        solver::CheckAnswer(c.fields, solve.stopped ? nullptr : &solve.calc.LastAnswer(), kComma);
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

TEST(UnroundedText, TenDigitsAndAnEllipsisWhereTheyDoNotGiveTheDoubleBack) {
  const std::pair<double, const char*> cases[] = {
      {-2.15 / 1.14, "-1,885964912…"}, {0.25, "0,25"}, {-1.886, "-1,886"}, {2.0, "2"},
      {-10.280000000000001, "-10,28000000…"}, {1e-7 / 3, "3,333333333E-8…"}, {0.0, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(solver::UnroundedText(value, kComma), text) << value;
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
    const solver::Answer answer{"ОТВЕТ:", c.x1, "x2= 2,0000", "x3= 3,0000"};
    EXPECT_EQ(solver::CheckAnswer(identity, &answer, kComma).within, c.within) << c.x1;
  }
  EXPECT_TRUE(solver::WithinTolerance(mpq_class(9999, 100000000)));
  EXPECT_FALSE(solver::WithinTolerance(mpq_class(-1, 10000)));
}

}  // namespace
