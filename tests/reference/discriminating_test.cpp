// One small system for each arithmetic rule of the solve, pinned with the cell that shows it:
// the program must write the pinned text, and the reference with that one rule broken must not,
// so the row keeps proving that it tells the rule apart.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/reference/product_run.h"

namespace {

using Fields = std::array<std::string, 12>;

struct Pinned {
  const char* name;
  Fields fields;
  reference::Rules broken;  // the one rule broken
  int column, row;          // the cell that shows the difference
  const char* expected;     // its text under the program's rules
};

void PrintTo(const Pinned& p, std::ostream* os) { *os << p.name; }

class DiscriminatingSystem : public testing::TestWithParam<Pinned> {};

TEST_P(DiscriminatingSystem, ShowsThePinnedTextThatTheBrokenRuleChanges) {
  const Pinned& p = GetParam();
  const reference::Outcome product = reference::ProductSolve(p.fields, ",");
  ASSERT_EQ(product.errorClass, "") << product.errorMessage;
  EXPECT_EQ(product.Cell(p.column, p.row), p.expected);

  EXPECT_EQ(reference::Solve(p.fields, ",").Cell(p.column, p.row), p.expected);
  EXPECT_NE(reference::Solve(p.fields, ",", p.broken).Cell(p.column, p.row), p.expected)
      << "the system no longer tells the rule apart";
}

using reference::Rules;

INSTANTIATE_TEST_SUITE_P(
    ArithmeticRules, DiscriminatingSystem,
    testing::Values(
        // a33 − a31·v(3,4): the product enters the subtraction with 64 bits, not as a double.
        Pinned{
            "ProductEntersRow5With64Bits",
            {"8,96", "-7,58", "9,56", "-7,62", "-2,05", "-5,57", "3,91", "-7,82", "-4,97", "-0,09", "-3,75", "-8,38"},
            Rules{.productsRoundedToDouble = Rules::kElimination},
            3,
            5,
            "6,0973"},
        // The residual's products are summed with 64 bits before the sum is stored.
        Pinned{"ProductsOfTheResidualKeep64Bits",
               {"-3,83", "-0,08", "9,25", "-7,14", "-9,84", "-0,40", "7,12", "-2,50", "6,46", "5,90", "0,51", "2,89"},
               Rules{.productsRoundedToDouble = Rules::kResiduals},
               7,
               1,
               "0,0000"},
        // x2 = v(4,7) − v(4,10)·v(3,7): the product keeps 64 bits in the back substitution too.
        Pinned{"ProductEntersXTwoWith64Bits",
               {"-2", "27", "408", "860", "4184", "-1297", "4513", "98", "90", "-8", "-16", "-4"},
               Rules{.productsRoundedToDouble = Rules::kBackSubstitution},
               7,
               1,
               "0,0001"},
        // v(7,6) − v(2,6)·v(7,7): and in the correction steps of column 7.
        Pinned{"ProductEntersCorrectionWith64Bits",
               {"40,269E-9", "-38,162E4", "-30,978E10", "-59,933E-2", "70,941E-2", "31,017E-3", "-0,608E-4",
                "61,385E-3", "76,474E7", "-46,044E-4", "32,682E-11", "89,836E-8"},
               Rules{.productsRoundedToDouble = Rules::kCorrections},
               7,
               8,
               "462519,0000"},
        // The residual's sum of products is stored as a double before b2 is subtracted.
        Pinned{"ResidualSumStoredAsDouble",
               {"9,24", "-1,62", "7,51", "-7,18", "-1,96", "5,28", "-8,51", "3,85", "6,61", "1,17", "-5,33", "9,22"},
               Rules{.residualSumNotStored = true},
               7,
               2,
               "-0,0004"},
        // Every operation is rounded to 64 bits, not to 53: the whole solve is not done in double.
        Pinned{"SolveInExtendedNotDouble",
               {"2,38", "-3,10", "3,82", "5,70", "-0,53", "-9,90", "-0,26", "-1,32", "-4,86", "1,46", "-6,21", "-3,74"},
               Rules{.everyOperationInDouble = true},
               4,
               5,
               "-0,0506"},
        // The control sum adds left to right: (1E20 − 1E20) + 1 + 1, not 1E20 + (−1E20 + 2).
        Pinned{"ControlSumAddsLeftToRight",
               {"1E20", "-1E20", "1", "1", "-3", "-1", "2", "-11", "-2", "1", "2", "-3"},
               Rules{.additionsRightToLeft = true},
               5,
               1,
               "2,0000"},
        // The three-term row sums S of rows 5 to 7 add left to right too: (1 − 1E20) + 1E20 is 0,
        // 1 + (−1E20 + 1E20) is 1. Row 5 and row 7 (row 5 over its pivot 1) of one system ...
        Pinned{"RowSumOfRow5AddsLeftToRight",
               {"1", "0,0", "0,0", "1", "0,0", "1", "-1E20", "1E20", "0,0", "0,0", "1", "1"},
               Rules{.additionsRightToLeft = true},
               6,
               5,
               "0,0000"},
        Pinned{"RowSumOfRow7AddsLeftToRight",
               {"1", "0,0", "0,0", "1", "0,0", "1", "-1E20", "1E20", "0,0", "0,0", "1", "1"},
               Rules{.additionsRightToLeft = true},
               6,
               7,
               "0,0000"},
        // ... and row 6 of another: (1E20 − 1E20) + 1 is 1, 1E20 + (−1E20 + 1) is 0.
        Pinned{"RowSumOfRow6AddsLeftToRight",
               {"1", "0,0", "0,0", "1", "0,0", "1", "0,0", "1", "0,0", "1E20", "-1E20", "1"},
               Rules{.additionsRightToLeft = true},
               6,
               6,
               "1,0000"},
        // The residual's sum of products adds left to right as well.
        Pinned{"ResidualAddsLeftToRight",
               {"8", "9", "-9861", "-731", "4552", "850", "-6", "77", "6", "2592", "4566", "-94"},
               Rules{.additionsRightToLeft = true},
               7,
               4,
               "-0,0003"},
        // Cell (6,4) is committed as short general text: five digits, no trailing zeros.
        Pinned{"RowSumOfRow4IsShortGeneralText",
               {"8,27", "1,01", "-3,24", "-4,94", "2,24", "2,79", "2,04", "-3,13", "4,26", "-9,92", "2,88", "-7,96"},
               Rules{.fixedTextInCell64 = true},
               6,
               4,
               "0,133"}),
    [](const testing::TestParamInfo<Pinned>& info) { return std::string(info.param.name); });

}  // namespace
