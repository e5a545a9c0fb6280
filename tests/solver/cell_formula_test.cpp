// The formula table: its texts in the table's own terms, its order, and the arithmetic points that
// its evaluator must keep when it runs on numbers that no solve produced (a student's table).
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/errors.h"
#include "solver/cell_formula.h"

namespace {

using solver::CellFormulas;
using solver::FormulaOf;
using solver::KeptIndex;

TEST(CellFormula, TextsInTheTablesOwnTerms) {
  const std::pair<std::pair<int, int>, const char*> cases[] = {
      {{1, 1}, "a11"},
      {{4, 3}, "b3"},
      {{5, 1}, "((a11 + a12) + a13) + b1"},
      {{1, 4}, "1"},
      {{2, 4}, "a12 / a11"},
      {{5, 4}, "v(5,1) / a11"},
      {{6, 4}, "((v(1,4) + v(2,4)) + v(3,4)) + v(4,4)"},
      {{2, 5}, "a22 − a21·v(2,4)"},
      {{6, 6}, "(v(2,6) + v(3,6)) + v(4,6)"},
      {{4, 8}, "v(4,6) − v(2,6)·v(4,7)"},
      {{3, 10}, "v(3,9)"},
      {{4, 11}, "v(4,7) − v(4,10)·v(3,7)"},
      {{4, 12}, "(v(4,4) − v(2,4)·v(4,11)) − v(3,4)·v(4,10)"},
      {{7, 1}, "b1 − ((a11·v(4,12) + a12·v(4,11)) + a13·v(4,10))"},
      {{7, 10}, "v(7,9)"},
      {{7, 12}, "(v(7,4) − v(2,4)·v(7,11)) − v(3,4)·v(7,10)"},
  };
  for (const auto& [cell, text] : cases) {
    const solver::CellFormula* formula = FormulaOf(cell.first, cell.second);
    ASSERT_NE(formula, nullptr) << cell.first << "," << cell.second;
    EXPECT_EQ(solver::FormulaText(*formula), text) << cell.first << "," << cell.second;
  }
}

TEST(CellFormula, TextWithNumbersPutsLaterNegativesInParentheses) {
  const std::vector<std::string> quotient = {"-2,15", "1,14"};
  EXPECT_EQ(solver::FormulaText(*FormulaOf(2, 4), quotient), "-2,15 / 1,14");
  const std::vector<std::string> sum = {"1,0000", "-1,8860", "-4,4825", "-3,6491"};
  EXPECT_EQ(solver::FormulaText(*FormulaOf(6, 4), sum), "((1,0000 + (-1,8860)) + (-4,4825)) + (-3,6491)");
}

TEST(CellFormula, HeadingsLabelsAndEmptyCellsHaveNone) {
  for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {7, 0}, {0, 1}, {0, 5}, {1, 5}, {2, 8}, {6, 10}, {8, 1}})
    EXPECT_EQ(FormulaOf(column, row), nullptr) << column << "," << row;
}

// Guards the table against an entry moved before a cell it reads: every kept operand is a cell
// written earlier that keeps a value (committed, or column 7), and no cell is written twice.
TEST(CellFormula, EveryKeptOperandIsWrittenEarlierAndKeepsAValue) {
  std::set<std::pair<int, int>> kept;
  std::set<std::pair<int, int>> written;
  for (const solver::CellFormula& f : CellFormulas()) {
    for (int i = 0; i < solver::OperandCount(f.shape); ++i) {
      const solver::Operand& operand = f.operands[static_cast<std::size_t>(i)];
      if (operand.IsElement()) {
        EXPECT_GE(operand.element, 1);
        EXPECT_LE(operand.element, 12);
      } else {
        EXPECT_TRUE(kept.count({operand.column, operand.row}))
            << "(" << int{f.column} << "," << int{f.row} << ") reads " << solver::OperandName(operand);
      }
    }
    EXPECT_TRUE(written.insert({f.column, f.row}).second);
    if (f.Committed() || f.column == 7) kept.insert({f.column, f.row});
  }
  EXPECT_EQ(written.size(), 65u);
}

// 1 + 2^-30 squared is 1 + 2^-29 + 2^-60: exact in 64 bits, not in a double.
const double kOnePlus = 1.0 + std::ldexp(1.0, -30);

TEST(CellFormula, ProductEntersTheSubtractionWithSixtyFourBits) {
  entry::Coefficients m;
  solver::KeptValues kept{};
  m[6] = 1.0;       // a22
  m[5] = kOnePlus;  // a21
  kept[KeptIndex(2, 4)] = kOnePlus;
  // A product rounded to a double first would give -2^-29 exactly.
  EXPECT_EQ(solver::Evaluate(*FormulaOf(2, 5), m, kept), -(std::ldexp(1.0, -29) + std::ldexp(1.0, -60)));
}

TEST(CellFormula, ResidualStoresTheSumOfProductsBeforeSubtracting) {
  entry::Coefficients m;
  solver::KeptValues kept{};
  m[1] = kOnePlus;                          // a11
  m[4] = 1.0 + std::ldexp(1.0, -29);        // b1
  kept[KeptIndex(4, 12)] = kOnePlus;        // x1
  // Unstored, the left-hand side would leave -2^-60.
  EXPECT_EQ(solver::Evaluate(*FormulaOf(7, 1), m, kept), 0.0);
}

// The entry to evaluate was once found by the formula's address within the table, which is
// undefined for a copy and read far outside the table of evaluators.
TEST(CellFormula, CopyOfAnEntryEvaluatesAsTheEntry) {
  entry::Coefficients m;
  solver::KeptValues kept{};
  m[6] = 1.0;
  m[5] = kOnePlus;
  kept[KeptIndex(2, 4)] = kOnePlus;
  for (const solver::CellFormula& entry : solver::CellFormulas()) {
    const solver::CellFormula copy = entry;
    try {
      EXPECT_EQ(solver::Evaluate(copy, m, kept), solver::Evaluate(entry, m, kept));
    } catch (const base::Exception&) {
      EXPECT_THROW(solver::Evaluate(copy, m, kept), base::Exception);  // a fault, the same way
    }
  }
  solver::CellFormula heading = *FormulaOf(2, 4);
  heading.row = 0;  // row 0 holds headings, which no formula writes
  EXPECT_THROW(solver::Evaluate(heading, m, kept), std::invalid_argument);
}

TEST(CellFormula, FaultsAtTheSameOperationsAsTheSolve) {
  struct Case {
    double a11;
    double a12;
    const char* error;
  };
  for (const Case& c : {Case{0.0, 1.0, "EZeroDivide"}, Case{-0.0, 0.0, "EInvalidOp"}, Case{1e-300, 1e300, "EOverflow"}}) {
    entry::Coefficients m;
    m[1] = c.a11;
    m[2] = c.a12;
    try {
      solver::Evaluate(*FormulaOf(2, 4), m, solver::KeptValues{});
      ADD_FAILURE() << c.error << " expected";
    } catch (const base::Exception& e) {
      EXPECT_STREQ(e.ClassName(), c.error);
    }
  }
}

}  // namespace
