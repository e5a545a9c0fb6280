// The formula list: at three equations entry for entry the table that the window's solve has
// always run, written out by hand; its texts in the table's own terms; and the arithmetic points
// that its evaluator must keep when it runs on numbers that no solve produced (a student's table).
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/errors.h"
#include "solver/cell_formula.h"

namespace {

using solver::CellFormula;
using solver::CellKind;
using solver::Operand;
using solver::SchemeLayout;
using enum solver::Shape;

constexpr SchemeLayout kThree{3};

// Operands of three equations: aij, bi and v(c,r).
Operand A(int i, int j) { return {static_cast<signed char>(4 * (i - 1) + j), 0, 0}; }
Operand B(int i) { return {static_cast<signed char>(4 * (i - 1) + 4), 0, 0}; }
Operand V(int column, int row) { return {0, static_cast<signed char>(column), static_cast<signed char>(row)}; }

CellFormula F(int column, int row, CellKind kind, solver::Shape shape, solver::Operands operands = {}) {
  return {column, row, kind, shape, operands};
}

constexpr CellKind G = CellKind::kGiven;
constexpr CellKind C = CellKind::kCommitted;
constexpr CellKind C5 = CellKind::kCommittedShort;
constexpr CellKind W = CellKind::kShown;

// The 65 cells of a complete solve of three equations in the order of writing, each with its
// formula, as the window's table is worked on paper.
const std::vector<CellFormula> kHandTable = {
    // The given system as general text, column by column, each top to bottom.
    F(1, 1, G, kValue, {A(1, 1)}),
    F(1, 2, G, kValue, {A(2, 1)}),
    F(1, 3, G, kValue, {A(3, 1)}),
    F(2, 1, G, kValue, {A(1, 2)}),
    F(2, 2, G, kValue, {A(2, 2)}),
    F(2, 3, G, kValue, {A(3, 2)}),
    F(3, 1, G, kValue, {A(1, 3)}),
    F(3, 2, G, kValue, {A(2, 3)}),
    F(3, 3, G, kValue, {A(3, 3)}),
    F(4, 1, G, kValue, {B(1)}),
    F(4, 2, G, kValue, {B(2)}),
    F(4, 3, G, kValue, {B(3)}),
    // Control sums E of the given rows.
    F(5, 1, C, kSum, {A(1, 1), A(1, 2), A(1, 3), B(1)}),
    F(5, 2, C, kSum, {A(2, 1), A(2, 2), A(2, 3), B(2)}),
    F(5, 3, C, kSum, {A(3, 1), A(3, 2), A(3, 3), B(3)}),
    // Row 4: the first equation over the raw a11; its E divides the committed control sum.
    F(1, 4, C, kOne),
    F(2, 4, C, kQuotient, {A(1, 2), A(1, 1)}),
    F(3, 4, C, kQuotient, {A(1, 3), A(1, 1)}),
    F(4, 4, C, kQuotient, {B(1), A(1, 1)}),
    F(5, 4, C, kQuotient, {V(5, 1), A(1, 1)}),
    F(6, 4, C5, kSum, {V(1, 4), V(2, 4), V(3, 4), V(4, 4)}),
    // Rows 5 and 6: x1 eliminated with the raw multipliers a21 and a31.
    F(2, 5, C, kDifferenceOfProducts, {A(2, 2), A(2, 1), V(2, 4)}),
    F(3, 5, C, kDifferenceOfProducts, {A(2, 3), A(2, 1), V(3, 4)}),
    F(4, 5, C, kDifferenceOfProducts, {B(2), A(2, 1), V(4, 4)}),
    F(5, 5, C, kDifferenceOfProducts, {V(5, 2), A(2, 1), V(5, 4)}),
    F(6, 5, C, kSum, {V(2, 5), V(3, 5), V(4, 5)}),
    F(2, 6, C, kDifferenceOfProducts, {A(3, 2), A(3, 1), V(2, 4)}),
    F(3, 6, C, kDifferenceOfProducts, {A(3, 3), A(3, 1), V(3, 4)}),
    F(4, 6, C, kDifferenceOfProducts, {B(3), A(3, 1), V(4, 4)}),
    F(5, 6, C, kDifferenceOfProducts, {V(5, 3), A(3, 1), V(5, 4)}),
    F(6, 6, C, kSum, {V(2, 6), V(3, 6), V(4, 6)}),
    // Row 7: row 5 over its committed pivot; 0/0 when the pivot's text is "0,0000".
    F(2, 7, C, kQuotient, {V(2, 5), V(2, 5)}),
    F(3, 7, C, kQuotient, {V(3, 5), V(2, 5)}),
    F(4, 7, C, kQuotient, {V(4, 5), V(2, 5)}),
    F(5, 7, C, kQuotient, {V(5, 5), V(2, 5)}),
    F(6, 7, C, kSum, {V(2, 7), V(3, 7), V(4, 7)}),
    // Row 8: x2 eliminated from row 6; the products keep the order of the written formulas.
    F(3, 8, C, kDifferenceOfProducts, {V(3, 6), V(3, 7), V(2, 6)}),
    F(4, 8, C, kDifferenceOfProducts, {V(4, 6), V(2, 6), V(4, 7)}),
    F(5, 8, C, kDifferenceOfProducts, {V(5, 6), V(5, 7), V(2, 6)}),
    F(6, 8, C, kSum, {V(3, 8), V(4, 8)}),
    // Row 9: row 8 over its committed pivot.
    F(3, 9, C, kQuotient, {V(3, 8), V(3, 8)}),
    F(4, 9, C, kQuotient, {V(4, 8), V(3, 8)}),
    F(5, 9, C, kQuotient, {V(5, 8), V(3, 8)}),
    F(6, 9, C, kSum, {V(3, 9), V(4, 9)}),
    // Rows 10 to 12: x3, x2, x1 with their 1-cells (shown, holding no value) and checks.
    F(3, 10, W, kValue, {V(3, 9)}),
    F(4, 10, C, kValue, {V(4, 9)}),
    F(5, 10, C, kValue, {V(5, 9)}),
    F(2, 11, W, kValue, {V(2, 7)}),
    F(4, 11, C, kDifferenceOfProducts, {V(4, 7), V(4, 10), V(3, 7)}),
    F(5, 11, C, kSum, {V(2, 7), V(4, 11)}),
    F(1, 12, W, kValue, {V(1, 4)}),
    F(4, 12, C, kDifferenceOfProducts, {V(4, 4), V(2, 4), V(4, 11), V(3, 4), V(4, 10)}),
    F(5, 12, C, kSum, {V(1, 4), V(4, 12)}),
    // Column 7: residuals at the rounded x1 = v(4,12), x2 = v(4,11), x3 = v(4,10), then the same
    // elimination and back substitution on unrounded doubles.
    F(7, 1, W, kResidual, {B(1), A(1, 1), V(4, 12), A(1, 2), V(4, 11), A(1, 3), V(4, 10)}),
    F(7, 2, W, kResidual, {B(2), A(2, 1), V(4, 12), A(2, 2), V(4, 11), A(2, 3), V(4, 10)}),
    F(7, 3, W, kResidual, {B(3), A(3, 1), V(4, 12), A(3, 2), V(4, 11), A(3, 3), V(4, 10)}),
    F(7, 4, W, kQuotient, {V(7, 1), A(1, 1)}),
    F(7, 5, W, kDifferenceOfProducts, {V(7, 2), A(2, 1), V(7, 4)}),
    F(7, 6, W, kDifferenceOfProducts, {V(7, 3), A(3, 1), V(7, 4)}),
    F(7, 7, W, kQuotient, {V(7, 5), V(2, 5)}),
    F(7, 8, W, kDifferenceOfProducts, {V(7, 6), V(2, 6), V(7, 7)}),
    F(7, 9, W, kQuotient, {V(7, 8), V(3, 8)}),
    F(7, 10, W, kValue, {V(7, 9)}),
    F(7, 11, W, kDifferenceOfProducts, {V(7, 7), V(7, 10), V(3, 7)}),
    F(7, 12, W, kDifferenceOfProducts, {V(7, 4), V(2, 4), V(7, 11), V(3, 4), V(7, 10)}),
};

// The rule that makes the list, at n = 3, gives the hand-written table entry for entry: every
// cell, kind, shape and operand in its order (which fixes the order of the operations).
TEST(CellFormula, ThreeEquationsAreTheHandWrittenTable) {
  const auto list = solver::CellFormulas(3);
  ASSERT_EQ(list.size(), kHandTable.size());
  for (std::size_t i = 0; i < kHandTable.size(); ++i) {
    const CellFormula& g = list[i];
    const CellFormula& t = kHandTable[i];
    const std::string where =
        "entry " + std::to_string(i) + " (" + std::to_string(t.column) + "," + std::to_string(t.row) + ")";
    EXPECT_EQ(g.column, t.column) << where;
    EXPECT_EQ(g.row, t.row) << where;
    EXPECT_EQ(g.kind, t.kind) << where;
    EXPECT_EQ(g.shape, t.shape) << where;
    ASSERT_EQ(g.operands.size(), t.operands.size()) << where;
    for (std::size_t k = 0; k < g.operands.size(); ++k)
      EXPECT_EQ(g.operands[k], t.operands[k]) << where << " operand " << k;
  }
}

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
      {{3, 8}, "v(3,6) − v(3,7)·v(2,6)"},
      {{4, 8}, "v(4,6) − v(2,6)·v(4,7)"},
      {{3, 10}, "v(3,9)"},
      {{4, 11}, "v(4,7) − v(4,10)·v(3,7)"},
      {{4, 12}, "(v(4,4) − v(2,4)·v(4,11)) − v(3,4)·v(4,10)"},
      {{7, 1}, "b1 − ((a11·v(4,12) + a12·v(4,11)) + a13·v(4,10))"},
      {{7, 10}, "v(7,9)"},
      {{7, 12}, "(v(7,4) − v(2,4)·v(7,11)) − v(3,4)·v(7,10)"},
  };
  for (const auto& [cell, text] : cases) {
    const CellFormula* formula = solver::FormulaOf(3, cell.first, cell.second);
    ASSERT_NE(formula, nullptr) << cell.first << "," << cell.second;
    EXPECT_EQ(solver::FormulaText(*formula, kThree), text) << cell.first << "," << cell.second;
  }
}

TEST(CellFormula, TextWithNumbersPutsLaterNegativesInParentheses) {
  const std::vector<std::string> quotient = {"-2,15", "1,14"};
  EXPECT_EQ(solver::FormulaText(*solver::FormulaOf(3, 2, 4), quotient), "-2,15 / 1,14");
  const std::vector<std::string> sum = {"1,0000", "-1,8860", "-4,4825", "-3,6491"};
  EXPECT_EQ(solver::FormulaText(*solver::FormulaOf(3, 6, 4), sum), "((1,0000 + (-1,8860)) + (-4,4825)) + (-3,6491)");
}

TEST(CellFormula, HeadingsLabelsAndEmptyCellsHaveNone) {
  for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {7, 0}, {0, 1}, {0, 5}, {1, 5}, {2, 8}, {6, 10}, {8, 1}})
    EXPECT_EQ(solver::FormulaOf(3, column, row), nullptr) << column << "," << row;
  EXPECT_EQ(solver::FormulaOf(1, 1, 1), nullptr);   // no list for one equation
  EXPECT_EQ(solver::FormulaOf(10, 1, 1), nullptr);  // nor for ten
}

// Guards every list against an entry moved before a cell it reads: every kept operand is a cell
// written earlier that keeps a value (committed, or the residual column), every element is one of
// the system's, and no cell is written twice.
TEST(CellFormula, EveryKeptOperandIsWrittenEarlierAndKeepsAValue) {
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    const SchemeLayout layout{n};
    std::set<std::pair<int, int>> kept;
    std::set<std::pair<int, int>> written;
    for (const CellFormula& f : solver::CellFormulas(n)) {
      for (const Operand& operand : f.operands) {
        if (operand.IsElement()) {
          EXPECT_GE(operand.element, 1);
          EXPECT_LE(operand.element, layout.Fields());
        } else {
          EXPECT_TRUE(kept.count({operand.column, operand.row}))
              << "n = " << n << ": (" << f.column << "," << f.row << ") reads " << solver::OperandName(operand, layout);
        }
      }
      EXPECT_TRUE(written.insert({f.column, f.row}).second);
      if (f.Committed() || f.column == layout.ResidualColumn()) kept.insert({f.column, f.row});
    }
  }
}

// Values of three equations for Evaluate: the elements a11 … b3 and v(c,r).
struct Numbers {
  std::vector<double> elements = std::vector<double>(12);
  std::vector<double> kept = std::vector<double>(static_cast<std::size_t>(kThree.Cells()));
  double& Element(int k) { return elements[static_cast<std::size_t>(k - 1)]; }
  double& Kept(int column, int row) { return kept[static_cast<std::size_t>(row * kThree.Columns() + column)]; }
  double Evaluate(int column, int row) const {
    return solver::Evaluate(*solver::FormulaOf(3, column, row), elements, kept);
  }
};

// 1 + 2^-30 squared is 1 + 2^-29 + 2^-60: exact in 64 bits, not in a double.
const double kOnePlus = 1.0 + std::ldexp(1.0, -30);

TEST(CellFormula, ProductEntersTheSubtractionWithSixtyFourBits) {
  Numbers m;
  m.Element(6) = 1.0;       // a22
  m.Element(5) = kOnePlus;  // a21
  m.Kept(2, 4) = kOnePlus;
  // A product rounded to a double first would give -2^-29 exactly.
  EXPECT_EQ(m.Evaluate(2, 5), -(std::ldexp(1.0, -29) + std::ldexp(1.0, -60)));
}

// x1 subtracts its x2 term, then its x3 term, each product entering in 64 bits: a product
// rounded to a double first would lose 2^-60 and give 0.
TEST(CellFormula, BackSubstitutionSubtractsLeftToRight) {
  Numbers m;
  m.Kept(4, 4) = 1.0;
  m.Kept(2, 4) = kOnePlus;
  m.Kept(4, 11) = kOnePlus;  // x2
  m.Kept(3, 4) = -1.0;
  m.Kept(4, 10) = std::ldexp(1.0, -29);  // x3
  // (1 − (1 + 2^-29 + 2^-60)) + 2^-29 = −2^-60, exact in 64 bits at every step.
  EXPECT_EQ(m.Evaluate(4, 12), -std::ldexp(1.0, -60));
}

TEST(CellFormula, ResidualStoresTheSumOfProductsBeforeSubtracting) {
  Numbers m;
  m.Element(1) = kOnePlus;                    // a11
  m.Element(4) = 1.0 + std::ldexp(1.0, -29);  // b1
  m.Kept(4, 12) = kOnePlus;                   // x1
  // Unstored, the left-hand side would leave -2^-60.
  EXPECT_EQ(m.Evaluate(7, 1), 0.0);
}

// A sum of four terms adds left to right in 64 bits and rounds once: 2^53 + 1 + 1 is exact in 64
// bits, and so lands on 2^53 + 2, where doubles at each step would stay at 2^53.
TEST(CellFormula, SumsAddLeftToRightAndRoundOnce) {
  Numbers m;
  m.Element(1) = std::ldexp(1.0, 53);
  m.Element(2) = 1.0;
  m.Element(3) = 1.0;
  m.Element(4) = 0.0;
  EXPECT_EQ(m.Evaluate(5, 1), std::ldexp(1.0, 53) + 2.0);
}

TEST(CellFormula, FaultsAtTheSameOperationsAsTheSolve) {
  struct Case {
    double a11;
    double a12;
    const char* error;
  };
  for (const Case& c :
       {Case{0.0, 1.0, "EZeroDivide"}, Case{-0.0, 0.0, "EInvalidOp"}, Case{1e-300, 1e300, "EOverflow"}}) {
    Numbers m;
    m.Element(1) = c.a11;
    m.Element(2) = c.a12;
    try {
      m.Evaluate(2, 4);
      ADD_FAILURE() << c.error << " expected";
    } catch (const base::Exception& e) {
      EXPECT_STREQ(e.ClassName(), c.error);
    }
  }
}

}  // namespace
