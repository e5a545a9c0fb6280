// The solve: whole tables of the worked systems, where a fault stops, and the order of writing.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "entry/entry.h"
#include "solver/calculation.h"
#include "tests/support/example_table.h"

namespace {

using entry::FieldTexts;
using numtext::kComma;
using solver::Calculation;

// Runs the entry stage and the solve on `calc`; returns the class name of the error that stopped
// it, or "" for a complete solve.
std::string Solve(Calculation& calc, const FieldTexts& fields) {
  try {
    EXPECT_TRUE(entry::ReadFields(fields, calc.Elements(), kComma));
    calc.Solve(kComma);
  } catch (const base::Exception& e) {
    return e.ClassName();
  }
  return "";
}

// Cells (first … first + n − 1, row) against the expected texts.
void ExpectRow(const Calculation& calc, int row, int first, std::vector<const char*> texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int column = first + static_cast<int>(i);
    EXPECT_EQ(calc.Table().Cell(column, row), texts[i]) << "cell (" << column << "," << row << ")";
  }
}

const FieldTexts kSolution231 = {"2", "1", "-1", "8", "-3", "-1", "2", "-11", "-2", "1", "2", "-3"};
const FieldTexts kNearlyHilbert = {"1",      "0,5",  "0,3333", "1,8333", "0,5", "0,3333",
                                   "0,25",   "1,0833", "0,3333", "0,25",  "0,2", "0,7833"};
const FieldTexts kSecondPivotZero = {"1", "2", "3", "6", "2", "4", "1", "7", "1", "1", "1", "3"};
const FieldTexts kThirdPivotZero = {"1", "2", "3", "6", "2", "5", "1", "8", "3", "7", "4", "14"};

TEST(Solve, ExampleSystemWholeTable) {
  Calculation calc;
  ASSERT_EQ(Solve(calc, entry::kExampleSystem), "");
  for (int r = 0; r < solver::kRows; ++r)
    for (int c = 0; c < solver::kColumns; ++c)
      EXPECT_EQ(calc.Table().Cell(c, r), golden::kExampleTable[r][c]) << "cell (" << c << "," << r << ")";
  EXPECT_EQ(calc.LastAnswer().heading, "ОТВЕТ:");
  EXPECT_EQ(calc.LastAnswer().lines[0], golden::kExampleAnswer[0]);
  EXPECT_EQ(calc.LastAnswer().lines[1], golden::kExampleAnswer[1]);
  EXPECT_EQ(calc.LastAnswer().lines[2], golden::kExampleAnswer[2]);
  // The committed values are the parsed texts, not the unrounded results.
  EXPECT_EQ(calc.Kept(2, 4), -1.886);
  EXPECT_EQ(calc.Kept(6, 4), -9.0176);
}

TEST(Solve, SystemWithSolution231IsSolvedWithoutRounding) {
  Calculation calc;
  ASSERT_EQ(Solve(calc, kSolution231), "");
  ExpectRow(calc, 1, 5, {"10,0000"});
  ExpectRow(calc, 2, 5, {"-13,0000"});
  ExpectRow(calc, 3, 5, {"-2,0000"});
  ExpectRow(calc, 4, 1, {"1,0000", "0,5000", "-0,5000", "4,0000", "5,0000", "5"});
  ExpectRow(calc, 5, 2, {"0,5000", "0,5000", "1,0000", "2,0000", "2,0000"});
  ExpectRow(calc, 6, 2, {"2,0000", "1,0000", "5,0000", "8,0000", "8,0000"});
  ExpectRow(calc, 7, 2, {"1,0000", "1,0000", "2,0000", "4,0000", "4,0000"});
  ExpectRow(calc, 8, 3, {"-1,0000", "1,0000", "0,0000", "0,0000"});
  ExpectRow(calc, 9, 3, {"1,0000", "-1,0000", "0,0000", "0,0000"});  // E: 0 / -1, a negative zero
  ExpectRow(calc, 10, 3, {"1,0000", "-1,0000", "0,0000"});
  ExpectRow(calc, 11, 2, {"1,0000", "", "3,0000", "4,0000"});
  ExpectRow(calc, 12, 1, {"1,0000", "", "", "2,0000", "3,0000"});
  for (int r = 1; r <= 12; ++r) ExpectRow(calc, r, 7, {"0,0000"});
  EXPECT_EQ(calc.LastAnswer().lines[0], "x1= 2,0000");
  EXPECT_EQ(calc.LastAnswer().lines[1], "x2= 3,0000");
  EXPECT_EQ(calc.LastAnswer().lines[2], "x3= -1,0000");
}

TEST(Solve, ResidualCorrectionOfARoundedSolution) {
  Calculation calc;
  ASSERT_EQ(Solve(calc, kNearlyHilbert), "");
  ExpectRow(calc, 10, 4, {"1,0185", "2,0000"});  // the check of row 10 is E of row 9, not 1 + x3
  ExpectRow(calc, 11, 4, {"0,9803", "1,9803"});
  ExpectRow(calc, 12, 4, {"1,0037", "2,0037"});
  const char* column7[] = {"0,0000", "0,0001", "0,0000", "0,0000",  "0,0001",  "0,0000",
                           "0,0012", "-0,0001", "-0,0189", "-0,0189", "0,0201", "-0,0038"};
  for (int r = 1; r <= 12; ++r) ExpectRow(calc, r, 7, {column7[r - 1]});
  EXPECT_EQ(calc.LastAnswer().lines[0], "x1= 0,9999");
  EXPECT_EQ(calc.LastAnswer().lines[1], "x2= 1,0004");
  EXPECT_EQ(calc.LastAnswer().lines[2], "x3= 0,9996");
}

TEST(Solve, GivenElementsAreShownAsGeneralText) {
  FieldTexts fields = entry::kExampleSystem;
  fields[0] = "1,50";
  fields[1] = "--2,15";
  Calculation calc;
  Solve(calc, fields);
  ExpectRow(calc, 1, 1, {"1,5", "2,15"});
}

// Where each kind of fault stops the solve, and which cells it has written by then.
struct StopCase {
  const char* name;
  FieldTexts fields;
  const char* error;
  std::pair<int, int> failingCell;  // (column, row): not written
  std::pair<int, int> lastCell;     // written
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class SolveStops : public testing::TestWithParam<StopCase> {};

TEST_P(SolveStops, AtTheFailingFormulaWithEarlierCellsWritten) {
  const StopCase& c = GetParam();
  Calculation calc;
  EXPECT_EQ(Solve(calc, c.fields), c.error);
  EXPECT_NE(calc.Table().Cell(c.lastCell.first, c.lastCell.second), "");
  EXPECT_EQ(calc.Table().Cell(c.failingCell.first, c.failingCell.second), "");
  EXPECT_EQ(calc.Table().Cell(4, 12), "");
  EXPECT_EQ(calc.LastAnswer().lines[0], "");
}

FieldTexts With(FieldTexts fields, std::initializer_list<std::pair<int, const char*>> changes) {
  for (const auto& [field, text] : changes) fields[static_cast<std::size_t>(field - 1)] = text;
  return fields;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SolveStops,
    testing::Values(
        StopCase{"FirstPivotZero", With(entry::kExampleSystem, {{1, "0,0"}}), "EZeroDivide", {2, 4}, {1, 4}},
        StopCase{"FirstPivotNegativeZero", With(entry::kExampleSystem, {{1, "-0"}}), "EZeroDivide", {2, 4}, {1, 4}},
        StopCase{"FirstPivotAndA12Zero", With(entry::kExampleSystem, {{1, "0,0"}, {2, "0,0"}}), "EInvalidOp", {2, 4},
                 {1, 4}},
        StopCase{"SecondPivotZero", kSecondPivotZero, "EInvalidOp", {2, 7}, {6, 6}},
        StopCase{"SecondPivotBelowHalfAUnit", With(kSecondPivotZero, {{6, "4,00004"}, {8, "7,00004"}}), "EInvalidOp",
                 {2, 7}, {6, 6}},
        StopCase{"ThirdPivotZero", kThirdPivotZero, "EInvalidOp", {3, 9}, {6, 8}},
        StopCase{"QuotientBeyondDoubleRange", With(entry::kExampleSystem, {{1, "1E-300"}, {2, "1E300"}}), "EOverflow",
                 {2, 4}, {1, 4}},
        StopCase{"ControlSumBeyondDoubleRange", With(entry::kExampleSystem, {{5, "1E308"}, {6, "1E308"}}),
                 "EOverflow", {5, 2}, {5, 1}}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(Solve, FirstPivotZeroLeavesTheGivenRowsAndTheLeadingOne) {
  Calculation calc;
  ASSERT_EQ(Solve(calc, With(entry::kExampleSystem, {{1, "0,0"}})), "EZeroDivide");
  ExpectRow(calc, 1, 0, {"A", "0", "-2,15", "-5,11", "-4,16", "-11,4200"});
  ExpectRow(calc, 4, 0, {"", "1,0000", "", ""});
}

TEST(Solve, ZeroPivotRowsAreWrittenUpToTheStop) {
  Calculation second;
  Solve(second, kSecondPivotZero);
  ExpectRow(second, 5, 2, {"0,0000", "-5,0000", "-5,0000", "-10,0000", "-10,0000"});
  ExpectRow(second, 6, 2, {"-1,0000", "-2,0000", "-3,0000", "-6,0000", "-6,0000"});
  Calculation third;
  Solve(third, kThirdPivotZero);
  ExpectRow(third, 8, 3, {"0,0000", "0,0000", "0,0000", "0,0000"});
}

TEST(Solve, TinyFirstPivotIsUsedRawAndQuotientsTakeTheExponentForm) {
  Calculation calc;
  Solve(calc, With(entry::kExampleSystem, {{1, "0,00001"}}));
  ExpectRow(calc, 1, 1, {"1E-5"});
  ExpectRow(calc, 4, 1, {"1,0000", "-215000,0000", "-511000,0000", "-416000,0000", "-1,142E0006"});
}

TEST(Solve, AStoppedSolveLeavesTheEarlierSystemsCells) {
  Calculation calc;
  ASSERT_EQ(Solve(calc, entry::kExampleSystem), "");
  ASSERT_EQ(Solve(calc, kSecondPivotZero), "EInvalidOp");
  ExpectRow(calc, 5, 2, {"0,0000", "-5,0000"});               // the second system
  ExpectRow(calc, 7, 2, {"1,0000", "6,0529", "5,2181"});      // still the first
  ExpectRow(calc, 12, 4, {"0,2269", "1,2269", "", "-0,0003"});
  ExpectRow(calc, 1, 7, {"-0,0001"});
  EXPECT_EQ(calc.LastAnswer().lines[0], "x1= 0,2266") << "the answer is not updated by a stopped solve";
}

TEST(Solve, SolvingAgainRewritesTheSameTexts) {
  Calculation calc;
  ASSERT_EQ(Solve(calc, entry::kExampleSystem), "");
  const solver::Table first = calc.Table();
  ASSERT_EQ(Solve(calc, entry::kExampleSystem), "");
  for (int r = 0; r < solver::kRows; ++r)
    for (int c = 0; c < solver::kColumns; ++c) EXPECT_EQ(calc.Table().Cell(c, r), first.Cell(c, r));
}

// Records what a solve shows, in order.
class RecordingView : public solver::SolveView {
 public:
  std::vector<std::string> events;
  void ShowTable() override { events.push_back("table"); }
  void CellWritten(int column, int row) override {
    events.push_back(std::to_string(column) + "," + std::to_string(row));
  }
  void ShowAnswer(const solver::Answer&) override { events.push_back("answer"); }
};

TEST(Solve, CellsAreWrittenInTheOrderOfTheScheme) {
  Calculation calc;
  ASSERT_TRUE(entry::ReadFields(entry::kExampleSystem, calc.Elements(), kComma));
  RecordingView view;
  calc.Solve(kComma, &view);
  std::vector<std::string> expected = {"table"};
  for (int c = 1; c <= 7; ++c) expected.push_back(std::to_string(c) + ",0");
  for (const char* cell : {"0,1", "0,5", "0,8", "0,10"}) expected.push_back(cell);
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 3; ++r) expected.push_back(std::to_string(c) + "," + std::to_string(r));
  for (const char* cell :
       {"5,1", "5,2", "5,3",                                        // control sums
        "1,4", "2,4", "3,4", "4,4", "5,4", "6,4", "2,5", "3,5", "4,5", "5,5", "6,5", "2,6", "3,6", "4,6", "5,6",
        "6,6", "2,7", "3,7", "4,7", "5,7", "6,7", "3,8", "4,8", "5,8", "6,8", "3,9", "4,9", "5,9", "6,9",  // elimination
        "3,10", "4,10", "5,10", "2,11", "4,11", "5,11", "1,12", "4,12", "5,12",                          // back substitution
        "7,1", "7,2", "7,3", "7,4", "7,5", "7,6", "7,7", "7,8", "7,9", "7,10", "7,11", "7,12", "answer"})
    expected.push_back(cell);
  EXPECT_EQ(view.events, expected);
}

}  // namespace
