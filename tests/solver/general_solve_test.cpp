// The solve of n equations: the table's layout for every n, whole tables of a 2 × 2 and a 4 × 4
// system that a person can check by hand, where a fault stops, and the formula lists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "entry/entry.h"
#include "solver/cell_formula.h"
#include "solver/calculation.h"

namespace {

using solver::Calculation;
using solver::SchemeLayout;
using Rows = std::vector<std::vector<std::string>>;

const numtext::DecimalSeparator kComma(',');

// The entry stage and the solve; the class name of the error that stopped it, or "".
std::string Solve(Calculation& calc, const std::vector<std::string>& fields) {
  try {
    EXPECT_TRUE(entry::ReadFields(fields, calc.Elements(), kComma));
    calc.Solve(kComma);
  } catch (const base::Exception& e) {
    return e.ClassName();
  }
  return "";
}

void ExpectTable(const Calculation& calc, const Rows& rows) {
  ASSERT_EQ(static_cast<int>(rows.size()), calc.Layout().Rows());
  for (int r = 0; r < calc.Layout().Rows(); ++r) {
    ASSERT_EQ(static_cast<int>(rows[r].size()), calc.Layout().Columns()) << "row " << r;
    for (int c = 0; c < calc.Layout().Columns(); ++c)
      EXPECT_EQ(calc.Cell(c, r), rows[r][c]) << "cell (" << c << "," << r << ")";
  }
}

TEST(SchemeLayout, RowsColumnsAndBlocksForEverySize) {
  struct Case {
    int n, rows, columns, fields, blockB, x1Row;
  };
  const Case cases[] = {{2, 8, 7, 6, 6, 7},      {3, 13, 8, 12, 10, 12},   {4, 19, 9, 20, 15, 18},
                        {5, 26, 10, 30, 21, 25}, {9, 64, 14, 90, 55, 63}};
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
  EXPECT_EQ(SchemeLayout{4}.Heading(5), "свободные");
  EXPECT_EQ(SchemeLayout{4}.Heading(8), "невязки");
  EXPECT_EQ(SchemeLayout{4}.BlockLabel(3), "A3");
  EXPECT_EQ(SchemeLayout{4}.BlockLabel(4), "B");
  for (std::size_t count : {0, 2, 5, 7, 11, 13, 110}) EXPECT_FALSE(solver::EquationsForFieldCount(count)) << count;
  EXPECT_EQ(solver::FieldCountsText(), "6, 12, 20, 30, 42, 56, 72 or 90");
}

// 2·x1 + x2 = 5, x1 + 3·x2 = 10: x1 = 1, x2 = 3, every step exact.
TEST(GeneralSolve, TwoEquationsWholeTable) {
  Calculation calc(2);
  ASSERT_EQ(Solve(calc, {"2", "1", "5", "1", "3", "10"}), "");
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
  ASSERT_EQ(Solve(calc, {"4", "1", "3", "-2", "-5", "-2", "2", "3", "-1", "7", "-2", "-3", "1", "-4", "5", "2", "-3", "1",
                         "4", "5"}),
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
  EXPECT_EQ(calc.LastAnswer().lines, (std::vector<std::string>{"x1= -2,0000", "x2= -1,0000", "x3= 2,0000", "x4= 1,0000"}));
  EXPECT_EQ(calc.Kept(7, 5), 0.25);  // the short general S, read back
}

// The third equation is the sum of the first two, so block A2's pivot is 0: the divided row's
// first cell, 0 / 0, stops the solve; everything before it stays, nothing after it is written.
TEST(GeneralSolve, ZeroPivotOfALaterBlockStopsAtItsDividedRow) {
  Calculation calc(4);
  ASSERT_EQ(Solve(calc, {"4", "1", "3", "-2", "-5", "-2", "2", "3", "-1", "7", "2", "3", "6", "-3", "2", "2", "-3", "1",
                         "4", "5"}),
            "EInvalidOp");
  EXPECT_EQ(calc.Cell(3, 10), "0,0000");
  EXPECT_EQ(calc.Cell(7, 11), "21,8000");  // the last cell written
  for (int c = 1; c < calc.Layout().Columns(); ++c) EXPECT_EQ(calc.Cell(c, 12), "") << c;
  EXPECT_EQ(calc.Cell(8, 1), "");  // no residual
  EXPECT_EQ(calc.LastAnswer().lines, std::vector<std::string>(4));  // no answer yet
}

TEST(GeneralSolve, FirstPivotZeroStopsAtTheFirstQuotient) {
  Calculation calc(2);
  ASSERT_EQ(Solve(calc, {"0,0", "1", "5", "1", "3", "10"}), "EZeroDivide");
  EXPECT_EQ(calc.Cell(1, 3), "1,0000");
  EXPECT_EQ(calc.Cell(2, 3), "");
}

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
    EXPECT_EQ(solver::FormulaOf(n, 0, 1), nullptr);                     // a block label
    EXPECT_EQ(solver::FormulaOf(n, layout.SumColumn(), 1), nullptr);    // S of a given row
    EXPECT_EQ(solver::FormulaOf(n, layout.Columns(), 1), nullptr);      // outside
  }
}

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
  EXPECT_EQ(text(1, 10), "1");
}

}  // namespace
