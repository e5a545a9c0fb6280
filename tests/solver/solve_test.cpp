// The solve: whole tables of the worked systems, where a fault stops, and the order of writing;
// the table's layout for every n, whole tables of a 2 × 2 and a 4 × 4 system that a person can
// check by hand, and the formula lists of every size.
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "entry/entry.h"
#include "solver/calculation.h"
#include "solver/cell_formula.h"
#include "tests/support/example_table.h"

namespace {

using entry::FieldTexts;
using numtext::kComma;
using solver::Calculation;
using solver::SchemeLayout;
using Rows = std::vector<std::vector<std::string>>;

// Runs the entry stage and the solve on `calc`; returns the class name of the error that stopped
// it, or "" for a complete solve.
std::string Solve(Calculation& calc, std::span<const std::string> fields) {
  // Any base::Exception from the entry stage or the solve ends here; the caller then reads the
  // table to see how far the solve got.
  try {
    EXPECT_TRUE(entry::ReadFields(fields, calc.Elements(), kComma));
    calc.Solve(kComma);
  } catch (const base::Exception& e) {
    return e.ClassName();
  }
  return "";
}

// Lets braced lists of string literals be passed: they build a vector, which is then viewed as a
// span.
std::string Solve(Calculation& calc, const std::vector<std::string>& fields) {
  return Solve(calc, std::span<const std::string>(fields));
}

// Cells (first … first + n − 1, row) against the expected texts.
void ExpectRow(const Calculation& calc, int row, int first, std::vector<const char*> texts) {
  // Only the given texts are compared, from column first rightwards; later cells of the row are
  // not checked.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int column = first + static_cast<int>(i);
    EXPECT_EQ(calc.Table().Cell(column, row), texts[i]) << "cell (" << column << "," << row << ")";
  }
}

// 2x1 + x2 − x3 = 8, −3x1 − x2 + 2x3 = −11, −2x1 + x2 + 2x3 = −3, solved by (2, 3, −1) with every
// quotient ending within four decimals.
const FieldTexts kSolution231 = {"2", "1", "-1", "8", "-3", "-1", "2", "-11", "-2", "1", "2", "-3"};
// Coefficients 1/(i + j − 1) cut to four decimals, each free term the row sum (1 + 0,5 + 0,3333 =
// 1,8333), so the solution is near (1, 1, 1) while the rounded steps drift from it.
const FieldTexts kNearlyHilbert = {"1",    "0,5",    "0,3333", "1,8333", "0,5", "0,3333",
                                   "0,25", "1,0833", "0,3333", "0,25",   "0,2", "0,7833"};
// Row 2 less twice row 1 leaves a22 = 4 − 2·2 = 0, so block A1's pivot is zero.
const FieldTexts kSecondPivotZero = {"1", "2", "3", "6", "2", "4", "1", "7", "1", "1", "1", "3"};
// After x1 is eliminated, rows 2 and 3 both become (1, −5 | −4), so block A2's pivot 1 − 1 is
// zero.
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
  // Row 4 is row 1 over 2, and its S shows as "5", the general text of 1 + 0,5 − 0,5 + 4.
  ExpectRow(calc, 4, 1, {"1,0000", "0,5000", "-0,5000", "4,0000", "5,0000", "5"});
  ExpectRow(calc, 5, 2, {"0,5000", "0,5000", "1,0000", "2,0000", "2,0000"});
  ExpectRow(calc, 6, 2, {"2,0000", "1,0000", "5,0000", "8,0000", "8,0000"});
  ExpectRow(calc, 7, 2, {"1,0000", "1,0000", "2,0000", "4,0000", "4,0000"});
  ExpectRow(calc, 8, 3, {"-1,0000", "1,0000", "0,0000", "0,0000"});
  ExpectRow(calc, 9, 3, {"1,0000", "-1,0000", "0,0000", "0,0000"});  // E: 0 / -1, a negative zero
  ExpectRow(calc, 10, 3, {"1,0000", "-1,0000", "0,0000"});
  ExpectRow(calc, 11, 2, {"1,0000", "", "3,0000", "4,0000"});
  ExpectRow(calc, 12, 1, {"1,0000", "", "", "2,0000", "3,0000"});
  // An exact solution leaves every residual at 0,0000.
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
  const char* column7[] = {"0,0000", "0,0001",  "0,0000",  "0,0000",  "0,0001", "0,0000",
                           "0,0012", "-0,0001", "-0,0189", "-0,0189", "0,0201", "-0,0038"};
  for (int r = 1; r <= 12; ++r) ExpectRow(calc, r, 7, {column7[r - 1]});
  // Each answer is the back-substituted value plus its row's residual: x1 = 1,0037 − 0,0038 =
  // 0,9999, x2 = 0,9803 + 0,0201 = 1,0004, x3 = 1,0185 − 0,0189 = 0,9996.
  EXPECT_EQ(calc.LastAnswer().lines[0], "x1= 0,9999");
  EXPECT_EQ(calc.LastAnswer().lines[1], "x2= 1,0004");
  EXPECT_EQ(calc.LastAnswer().lines[2], "x3= 0,9996");
}

// Given elements show the stored double in general text, not the typed text: "1,50" shows "1,5"
// and "--2,15" shows "2,15".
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
  // Used by PrintTo and as the instantiated test's name suffix.
  const char* name;
  FieldTexts fields;
  const char* error;
  std::pair<int, int> failingCell;  // (column, row): not written
  std::pair<int, int> lastCell;     // written
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Parameterised fixture; each StopCase in the Faults list below runs the test once.
class SolveStops : public testing::TestWithParam<StopCase> {};

// Besides the two cells, checks that back substitution never reached x1's free term (4, 12) and
// that no answer line was set.
TEST_P(SolveStops, AtTheFailingFormulaWithEarlierCellsWritten) {
  const StopCase& c = GetParam();
  Calculation calc;
  EXPECT_EQ(Solve(calc, c.fields), c.error);
  EXPECT_NE(calc.Table().Cell(c.lastCell.first, c.lastCell.second), "");
  EXPECT_EQ(calc.Table().Cell(c.failingCell.first, c.failingCell.second), "");
  EXPECT_EQ(calc.Table().Cell(4, 12), "");
  EXPECT_EQ(calc.LastAnswer().lines[0], "");
}

// Takes the fields by value and changes the listed 1-based fields of the copy, so {1, "0,0"} sets
// a11.
FieldTexts With(FieldTexts fields, std::initializer_list<std::pair<int, const char*>> changes) {
  for (const auto& [field, text] : changes) fields[static_cast<std::size_t>(field - 1)] = text;
  return fields;
}

// A nonzero over zero raises EZeroDivide and zero over zero EInvalidOp, so a11 = 0 fails at (2, 4)
// either way but with a different class when a12 is also 0; a22 of 4,00004 leaves a pivot 0,00004
// shown as 0,0000 and read back as 0; 1E300 / 1E-300 and 1E308 + 1E308 exceed the double range.
INSTANTIATE_TEST_SUITE_P(
    Faults, SolveStops,
    testing::Values(
        StopCase{"FirstPivotZero", With(entry::kExampleSystem, {{1, "0,0"}}), "EZeroDivide", {2, 4}, {1, 4}},
        StopCase{"FirstPivotNegativeZero", With(entry::kExampleSystem, {{1, "-0"}}), "EZeroDivide", {2, 4}, {1, 4}},
        StopCase{"FirstPivotAndA12Zero",
                 With(entry::kExampleSystem, {{1, "0,0"}, {2, "0,0"}}),
                 "EInvalidOp",
                 {2, 4},
                 {1, 4}},
        StopCase{"SecondPivotZero", kSecondPivotZero, "EInvalidOp", {2, 7}, {6, 6}},
        StopCase{"SecondPivotBelowHalfAUnit",
                 With(kSecondPivotZero, {{6, "4,00004"}, {8, "7,00004"}}),
                 "EInvalidOp",
                 {2, 7},
                 {6, 6}},
        StopCase{"ThirdPivotZero", kThirdPivotZero, "EInvalidOp", {3, 9}, {6, 8}},
        StopCase{"QuotientBeyondDoubleRange",
                 With(entry::kExampleSystem, {{1, "1E-300"}, {2, "1E300"}}),
                 "EOverflow",
                 {2, 4},
                 {1, 4}},
        StopCase{"ControlSumBeyondDoubleRange",
                 With(entry::kExampleSystem, {{5, "1E308"}, {6, "1E308"}}),
                 "EOverflow",
                 {5, 2},
                 {5, 1}}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Row 1 keeps its given texts and E = 0 − 2,15 − 5,11 − 4,16 = −11,42; in row 4 only the leading
// 1,0000 is written before a12 / a11 fails.
TEST(Solve, FirstPivotZeroLeavesTheGivenRowsAndTheLeadingOne) {
  Calculation calc;
  ASSERT_EQ(Solve(calc, With(entry::kExampleSystem, {{1, "0,0"}})), "EZeroDivide");
  ExpectRow(calc, 1, 0, {"A", "0", "-2,15", "-5,11", "-4,16", "-11,4200"});
  ExpectRow(calc, 4, 0, {"", "1,0000", "", ""});
}

// Rows holding a zero pivot are written in full before the stop: row 5 shows a22' = 0, row 6 is
// row 3 less row 1, and the third system's A2 row is all zeros.
TEST(Solve, ZeroPivotRowsAreWrittenUpToTheStop) {
  Calculation second;
  Solve(second, kSecondPivotZero);
  ExpectRow(second, 5, 2, {"0,0000", "-5,0000", "-5,0000", "-10,0000", "-10,0000"});
  ExpectRow(second, 6, 2, {"-1,0000", "-2,0000", "-3,0000", "-6,0000", "-6,0000"});
  Calculation third;
  Solve(third, kThirdPivotZero);
  ExpectRow(third, 8, 3, {"0,0000", "0,0000", "0,0000", "0,0000"});
}

// a11 = 0,00001 is used as given and shown "1E-5"; −2,15 / 0,00001 = −215000 keeps the fixed form,
// while E = −11,41999 / 0,00001 = −1141999 shows as "-1,142E0006".
TEST(Solve, TinyFirstPivotIsUsedRawAndQuotientsTakeTheExponentForm) {
  Calculation calc;
  Solve(calc, With(entry::kExampleSystem, {{1, "0,00001"}}));
  ExpectRow(calc, 1, 1, {"1E-5"});
  ExpectRow(calc, 4, 1, {"1,0000", "-215000,0000", "-511000,0000", "-416000,0000", "-1,142E0006"});
}

// A stopped solve overwrites only the cells it reached: rows 5 and 6 hold the second system, while
// row 7 onward, the residuals and the answer still hold the first, whose x1 is 0,2269 − 0,0003 =
// 0,2266.
TEST(Solve, AStoppedSolveLeavesTheEarlierSystemsCells) {
  Calculation calc;
  ASSERT_EQ(Solve(calc, entry::kExampleSystem), "");
  ASSERT_EQ(Solve(calc, kSecondPivotZero), "EInvalidOp");
  ExpectRow(calc, 5, 2, {"0,0000", "-5,0000"});           // the second system
  ExpectRow(calc, 7, 2, {"1,0000", "6,0529", "5,2181"});  // still the first
  ExpectRow(calc, 12, 4, {"0,2269", "1,2269", "", "-0,0003"});
  ExpectRow(calc, 1, 7, {"-0,0001"});
  EXPECT_EQ(calc.LastAnswer().lines[0], "x1= 0,2266") << "the answer is not updated by a stopped solve";
}

// The table is copied before the second run so every text can be compared afterwards.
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
  // Each callback appends one event: "table", "column,row" for a written cell, or "answer".
  std::vector<std::string> events;
  void ShowTable() override { events.push_back("table"); }
  void CellWritten(int column, int row) override {
    events.push_back(std::to_string(column) + "," + std::to_string(row));
  }
  void ShowAnswer(const solver::Answer&) override { events.push_back("answer"); }
};

// Expected order: the table, row 0's headings, the labels of rows 1, 5, 8 and 10, the given
// elements column by column, the control sums, elimination and back substitution row by row, the
// residuals top to bottom, and the answer last.
TEST(Solve, CellsAreWrittenInTheOrderOfTheScheme) {
  Calculation calc;
  ASSERT_TRUE(entry::ReadFields(entry::kExampleSystem, calc.Elements(), kComma));
  RecordingView view;
  // The Solve helper passes no view; here one is passed to record the events.
  calc.Solve(kComma, &view);
  std::vector<std::string> expected = {"table"};
  for (int c = 1; c <= 7; ++c) expected.push_back(std::to_string(c) + ",0");
  for (const char* cell : {"0,1", "0,5", "0,8", "0,10"}) expected.push_back(cell);
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 3; ++r) expected.push_back(std::to_string(c) + "," + std::to_string(r));
  for (const char* cell :
       {"5,1",  "5,2",  "5,3",  // control sums
        "1,4",  "2,4",  "3,4",  "4,4",  "5,4",  "6,4",  "2,5",  "3,5",  "4,5",  "5,5",  "6,5",  "2,6",  "3,6",
        "4,6",  "5,6",  "6,6",  "2,7",  "3,7",  "4,7",  "5,7",  "6,7",  "3,8",  "4,8",  "5,8",  "6,8",  "3,9",
        "4,9",  "5,9",  "6,9",                                                   // elimination
        "3,10", "4,10", "5,10", "2,11", "4,11", "5,11", "1,12", "4,12", "5,12",  // back substitution
        "7,1",  "7,2",  "7,3",  "7,4",  "7,5",  "7,6",  "7,7",  "7,8",  "7,9",  "7,10", "7,11", "7,12", "answer"})
    expected.push_back(cell);
  EXPECT_EQ(view.events, expected);
}

// Systems of 2 to 9 equations.

void ExpectTable(const Calculation& calc, const Rows& rows) {
  // The row count and each row's length must match the layout before any cell is compared.
  ASSERT_EQ(static_cast<int>(rows.size()), calc.Layout().Rows());
  for (int r = 0; r < calc.Layout().Rows(); ++r) {
    ASSERT_EQ(static_cast<int>(rows[r].size()), calc.Layout().Columns()) << "row " << r;
    for (int c = 0; c < calc.Layout().Columns(); ++c)
      EXPECT_EQ(calc.Cell(c, r), rows[r][c]) << "cell (" << c << "," << r << ")";
  }
}

// The cases fit rows = (n² + 5n + 2) / 2, columns = n + 5, fields = n(n + 1) and block B at n(n +
// 3)/2 + 1, with x1 on the last row; n = 3 gives 13 rows, 8 columns, 12 fields and B at row 10.
TEST(SchemeLayout, RowsColumnsAndBlocksForEverySize) {
  struct Case {
    int n, rows, columns, fields, blockB, x1Row;
  };
  const Case cases[] = {{2, 8, 7, 6, 6, 7},
                        {3, 13, 8, 12, 10, 12},
                        {4, 19, 9, 20, 15, 18},
                        {5, 26, 10, 30, 21, 25},
                        {9, 64, 14, 90, 55, 63}};
  for (const Case& c : cases) {
    const SchemeLayout layout{c.n};
    EXPECT_EQ(layout.Rows(), c.rows) << c.n;
    EXPECT_EQ(layout.Columns(), c.columns) << c.n;
    EXPECT_EQ(layout.Fields(), c.fields) << c.n;
    EXPECT_EQ(layout.BlockStart(c.n), c.blockB) << c.n;
    EXPECT_EQ(layout.UnknownRow(1), c.x1Row) << c.n;
    EXPECT_EQ(layout.UnknownRow(1), layout.Rows() - 1) << c.n;
    // Each block follows the row after the previous block's divided row.
    for (int k = 1; k <= c.n; ++k) EXPECT_EQ(layout.BlockStart(k), layout.DividedRow(k - 1) + 1) << c.n << " " << k;
    EXPECT_EQ(solver::EquationsForFieldCount(static_cast<std::size_t>(c.fields)), c.n);
  }
  // Column n + 1 holds the free terms and column n + 4 the residuals; block n is labelled B.
  EXPECT_EQ(SchemeLayout{4}.Heading(5), "свободные");
  EXPECT_EQ(SchemeLayout{4}.Heading(8), "невязки");
  EXPECT_EQ(SchemeLayout{4}.BlockLabel(3), "A3");
  EXPECT_EQ(SchemeLayout{4}.BlockLabel(4), "B");
  // Only n(n + 1) for n from 2 to 9 is accepted; 110 = 10·11 lies beyond.
  for (std::size_t count : {0, 2, 5, 7, 11, 13, 110}) EXPECT_FALSE(solver::EquationsForFieldCount(count)) << count;
  EXPECT_EQ(solver::FieldCountsText(), "6, 12, 20, 30, 42, 56, 72 or 90");
}

// 2·x1 + x2 = 5, x1 + 3·x2 = 10: x1 = 1, x2 = 3, every step exact.
TEST(GeneralSolve, TwoEquationsWholeTable) {
  Calculation calc(2);
  ASSERT_EQ(Solve(calc, {"2", "1", "5", "1", "3", "10"}), "");
  // Row 3 is row 1 over 2, S "4" = 1 + 0,5 + 2,5; row 4 is row 2 less row 3, 3 − 0,5 = 2,5 and E
  // 14 − 4 = 10; row 6 repeats row 5 as block B, and row 7 gives x1 = 2,5 − 0,5·3 = 1.
  ExpectTable(calc, {
                        {"", "x1", "x2", "свободные", "E", "S", "невязки"},
                        {"A", "2", "1", "5", "8,0000", "", "0,0000"},
                        {"", "1", "3", "10", "14,0000", "", "0,0000"},
                        {"", "1,0000", "0,5000", "2,5000", "4,0000", "4", "0,0000"},
                        {"A1", "", "2,5000", "7,5000", "10,0000", "10,0000", "0,0000"},
                        {"", "", "1,0000", "3,0000", "4,0000", "4,0000", "0,0000"},
                        {"B", "", "1,0000", "3,0000", "4,0000", "", "0,0000"},
                        {"", "1,0000", "", "1,0000", "2,0000", "", "0,0000"},
                    });
  EXPECT_EQ(calc.LastAnswer().heading, "ОТВЕТ:");
  EXPECT_EQ(calc.LastAnswer().lines, (std::vector<std::string>{"x1= 1,0000", "x2= 3,0000"}));
}

// 4·x1 + x2 + 3·x3 − 2·x4 = −5, −2·x1 + 2·x2 + 3·x3 − x4 = 7, −2·x1 − 3·x2 + x3 − 4·x4 = 5,
// 2·x1 − 3·x2 + x3 + 4·x4 = 5: x = (−2, −1, 2, 1). Every quotient ends within four decimals, so
// each cell can be worked out by hand: row 6 is row 2 less −2 times row 5, for example
// 2 − (−2)·0,25 = 2,5 and its E 9 − (−2)·0,25 = 9,5.
TEST(GeneralSolve, FourEquationsWholeTable) {
  Calculation calc(4);
  ASSERT_EQ(Solve(calc, {"4",  "1",  "3", "-2", "-5", "-2", "2",  "3", "-1", "7",
                         "-2", "-3", "1", "-4", "5",  "2",  "-3", "1", "4",  "5"}),
            "");
  ExpectTable(calc, {
                        {"", "x1", "x2", "x3", "x4", "свободные", "E", "S", "невязки"},
                        {"A", "4", "1", "3", "-2", "-5", "1,0000", "", "0,0000"},
                        {"", "-2", "2", "3", "-1", "7", "9,0000", "", "0,0000"},
                        {"", "-2", "-3", "1", "-4", "5", "-3,0000", "", "0,0000"},
                        {"", "2", "-3", "1", "4", "5", "9,0000", "", "0,0000"},
                        {"", "1,0000", "0,2500", "0,7500", "-0,5000", "-1,2500", "0,2500", "0,25", "0,0000"},
                        {"A1", "", "2,5000", "4,5000", "-2,0000", "4,5000", "9,5000", "9,5000", "0,0000"},
                        {"", "", "-2,5000", "2,5000", "-5,0000", "2,5000", "-2,5000", "-2,5000", "0,0000"},
                        {"", "", "-3,5000", "-0,5000", "5,0000", "7,5000", "8,5000", "8,5000", "0,0000"},
                        {"", "", "1,0000", "1,8000", "-0,8000", "1,8000", "3,8000", "3,8000", "0,0000"},
                        {"A2", "", "", "7,0000", "-7,0000", "7,0000", "7,0000", "7,0000", "0,0000"},
                        {"", "", "", "5,8000", "2,2000", "13,8000", "21,8000", "21,8000", "0,0000"},
                        {"", "", "", "1,0000", "-1,0000", "1,0000", "1,0000", "1,0000", "0,0000"},
                        {"A3", "", "", "", "8,0000", "8,0000", "16,0000", "16,0000", "0,0000"},
                        {"", "", "", "", "1,0000", "1,0000", "2,0000", "2,0000", "0,0000"},
                        {"B", "", "", "", "1,0000", "1,0000", "2,0000", "", "0,0000"},
                        {"", "", "", "1,0000", "", "2,0000", "3,0000", "", "0,0000"},
                        {"", "", "1,0000", "", "", "-1,0000", "0,0000", "", "0,0000"},
                        {"", "1,0000", "", "", "", "-2,0000", "-1,0000", "", "0,0000"},
                    });
  EXPECT_EQ(calc.LastAnswer().lines,
            (std::vector<std::string>{"x1= -2,0000", "x2= -1,0000", "x3= 2,0000", "x4= 1,0000"}));
  // Column 7 is S and row 5 the divided row of block A; its short text "0,25" reads back as 0.25.
  EXPECT_EQ(calc.Kept(7, 5), 0.25);  // the short general S, read back
}

// The third equation is the sum of the first two, so block A2's pivot is 0: the divided row's
// first cell, 0 / 0, stops the solve; everything before it stays, nothing after it is written.
TEST(GeneralSolve, ZeroPivotOfALaterBlockStopsAtItsDividedRow) {
  Calculation calc(4);
  ASSERT_EQ(Solve(calc, {"4", "1", "3", "-2", "-5", "-2", "2",  "3", "-1", "7",
                         "2", "3", "6", "-3", "2",  "2",  "-3", "1", "4",  "5"}),
            "EInvalidOp");
  EXPECT_EQ(calc.Cell(3, 10), "0,0000");
  EXPECT_EQ(calc.Cell(7, 11), "21,8000");  // the last cell written
  for (int c = 1; c < calc.Layout().Columns(); ++c) EXPECT_EQ(calc.Cell(c, 12), "") << c;
  EXPECT_EQ(calc.Cell(8, 1), "");                                   // no residual
  EXPECT_EQ(calc.LastAnswer().lines, std::vector<std::string>(4));  // no answer yet
}

// Row 3 is block A's divided row for n = 2: its leading 1,0000 is written, then 1 / 0 fails at (2,
// 3).
TEST(GeneralSolve, FirstPivotZeroStopsAtTheFirstQuotient) {
  Calculation calc(2);
  ASSERT_EQ(Solve(calc, {"0,0", "1", "5", "1", "3", "10"}), "EZeroDivide");
  EXPECT_EQ(calc.Cell(1, 3), "1,0000");
  EXPECT_EQ(calc.Cell(2, 3), "");
}

// Refusals leave Elements untouched (index 0 is still 0), while texts that merely equal zero pass
// and "--2" stores 2.
TEST(GeneralSolve, EmptyFieldOrZeroFieldIsRefusedWithNothingStored) {
  Calculation calc(2);
  EXPECT_FALSE(entry::ReadFields(std::vector<std::string>{"2", "1", "5", "1", "", "0"}, calc.Elements(), kComma));
  EXPECT_FALSE(entry::ReadFields(std::vector<std::string>{"2", "1", "5", "1", "3", "0"}, calc.Elements(), kComma));
  EXPECT_EQ(calc.Elements()[0], 0);
  // "0,0", "-0" and "--2" pass, as in the window.
  EXPECT_TRUE(entry::ReadFields(std::vector<std::string>{"0,0", "-0", "--2", "1", "3", "10"}, calc.Elements(), kComma));
  EXPECT_EQ(calc.Elements()[2], 2);
}

// Every cell that a formula writes is found by its place, and only those.
TEST(GeneralFormulas, LookupByCellForEverySize) {
  // Matching the count of cells found with the list size shows each formula has its own cell; two
  // formulas on one cell would leave fewer cells found than formulas.
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    const SchemeLayout layout{n};
    int found = 0;
    for (int r = 0; r < layout.Rows(); ++r)
      for (int c = 0; c < layout.Columns(); ++c)
        if (const solver::CellFormula* f = solver::FormulaOf(n, c, r)) {
          EXPECT_EQ(f->column, c);
          EXPECT_EQ(f->row, r);
          ++found;
        }
    EXPECT_EQ(found, static_cast<int>(solver::CellFormulas(n).size())) << "n = " << n << ": a cell written twice";
    EXPECT_EQ(solver::FormulaOf(n, 0, 1), nullptr);                   // a block label
    EXPECT_EQ(solver::FormulaOf(n, layout.SumColumn(), 1), nullptr);  // S of a given row
    EXPECT_EQ(solver::FormulaOf(n, layout.Columns(), 1), nullptr);    // outside
  }
}

// For n = 9, column 11 is E and column 13 the residual; v(10, r) is the free-term column of row r,
// with x1 on row 63 and x9 on row 55, and sums nest left to right.
TEST(GeneralFormulas, LongFormulasOfNineEquations) {
  const SchemeLayout layout{9};
  const auto formulas = solver::CellFormulas(9);
  auto text = [&](int column, int row) {
    for (const auto& f : formulas)
      if (f.column == column && f.row == row) return solver::FormulaText(f, layout);
    return std::string("none");
  };
  EXPECT_EQ(text(11, 9), "((((((((a91 + a92) + a93) + a94) + a95) + a96) + a97) + a98) + a99) + b9");
  EXPECT_EQ(text(13, 2),
            "b2 \u2212 ((((((((a21\u00b7v(10,63) + a22\u00b7v(10,62)) + a23\u00b7v(10,61)) + a24\u00b7v(10,60)) + "
            "a25\u00b7v(10,59)) + a26\u00b7v(10,58)) + a27\u00b7v(10,57)) + a28\u00b7v(10,56)) + a29\u00b7v(10,55))");
  // x7: the free term of block A6's divided row (row 49) less its x8 and x9 terms.
  EXPECT_EQ(text(10, 57), "(v(10,49) \u2212 v(8,49)\u00b7v(10,56)) \u2212 v(9,49)\u00b7v(10,55)");
  // The leading one of block A's divided row, row 10, is the constant "1".
  EXPECT_EQ(text(1, 10), "1");
}

}  // namespace
