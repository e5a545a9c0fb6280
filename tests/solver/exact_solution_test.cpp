// The exact solution: field texts read as exact decimals, the rational solve, the decimal texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/errors.h"
#include "entry/entry.h"
#include "solver/exact_solution.h"
#include "solver/solve_record.h"

namespace {

using numtext::kComma;
using solver::ExactDecimalText;
using solver::ExactFieldValue;

struct FieldCase {
  const char* text;
  const char* exact;  // as "p/q" in lowest terms
};

TEST(ExactSolution, FieldTextsAreExactDecimals) {
  const std::vector<FieldCase> cases = {
      {"0,1", "1/10"},  // not the double nearest to 0.1
      {"-2,15", "-43/20"},
      {"--2,5", "5/2"},  // the entry's leading-minus rule, twice
      {"-0", "0"},
      {"- 1", "-1"},  // the entry parses " 1", whose leading blank parse allows
      {"  1,5E+2 ", "150"},
      {",5", "1/2"},
      {"5,", "5"},
      {"1e-3", "1/1000"},
      {"1E", "1"},
      {"0,002877", "2877/1000000"},  // parse keeps a double one unit above; the exact value does not
      {"1E0000000000003", "1000"},   // leading zeros of the exponent
  };
  for (const FieldCase& c : cases) EXPECT_EQ(ExactFieldValue(c.text, kComma).get_str(), c.exact) << c.text;

  // Beyond the double range but within the extended: the exact value still exists.
  EXPECT_EQ(ExactFieldValue("1E400", kComma), mpq_class(mpz_class("1" + std::string(400, '0'))));
}

TEST(ExactSolution, RefusesWhatTheEntryRefuses) {
  for (const char* text : {"", "-", "1.14", "1,2,3", "1E5000", "E5", "+-1", "---1"})
    EXPECT_THROW(ExactFieldValue(text, kComma), numtext::EConvertError) << text;
  EXPECT_NO_THROW(ExactFieldValue("1.14", numtext::kPoint));
  // A run of minus signs is refused at once, without a call per sign (which once overflowed the stack).
  EXPECT_THROW(ExactFieldValue(std::string(1 << 20, '-') + "1", kComma), numtext::EConvertError);
}

TEST(ExactSolution, SolvesExactly) {
  const entry::FieldTexts solution231 = {"2", "1", "-1", "8", "-3", "-1", "2", "-11", "-2", "1", "2", "-3"};
  const auto x = solver::SolveExactly(solver::ExactFieldValues(solution231, kComma), 3);
  ASSERT_TRUE(x.has_value());
  EXPECT_EQ((*x)[0], 2);
  EXPECT_EQ((*x)[1], 3);
  EXPECT_EQ((*x)[2], -1);

  // A zero in a11 needs a row exchange, not a division by zero.
  const entry::FieldTexts zeroCorner = {"0,0", "1", "1", "2", "1", "0,0", "1", "2", "1", "1", "0,0", "2"};
  const auto y = solver::SolveExactly(solver::ExactFieldValues(zeroCorner, kComma), 3);
  ASSERT_TRUE(y.has_value());
  for (const mpq_class& xi : *y) EXPECT_EQ(xi, 1);

  // The example system: the exact solution satisfies every equation.
  const std::vector<mpq_class> m = solver::ExactFieldValues(entry::kExampleSystem, kComma);
  const auto z = solver::SolveExactly(m, 3);
  ASSERT_TRUE(z.has_value());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(m[4 * i] * (*z)[0] + m[4 * i + 1] * (*z)[1] + m[4 * i + 2] * (*z)[2], m[4 * i + 3]) << "row " << i + 1;
  EXPECT_EQ(ExactDecimalText((*z)[0], 4, kComma), "0,2266");
}

TEST(ExactSolution, SingularSystemHasNoSolution) {
  const std::vector<entry::FieldTexts> singular = {
      {"1", "2", "3", "4", "2", "4", "6", "8", "1", "1", "1", "1"},        // row 2 = 2 · row 1
      {"1", "2", "3", "4", "4", "5", "6", "7", "7", "8", "9", "11"},       // rows dependent, inconsistent
      {"0,0", "1", "1", "1", "0,0", "2", "1", "1", "0,0", "3", "1", "5"},  // a column of zeros
  };
  for (const auto& fields : singular)
    EXPECT_FALSE(solver::SolveExactly(solver::ExactFieldValues(fields, kComma), 3).has_value()) << fields[0];
}

TEST(ExactSolution, DecimalTexts) {
  struct Case {
    mpq_class value;
    int significant;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, 10, "0"},
      {2, 10, "2"},
      {-1, 10, "-1"},
      {mpq_class(1, 3), 10, "0,3333333333"},
      {mpq_class(-2, 3), 10, "-0,6666666667"},  // half away from zero on the last digit
      {mpq_class(1, 80000), 10, "0,0000125"},   // plain down to 10^-5
      {mpq_class(1, 30000000), 10, "3,333333333E-8"},
      {mpq_class("99999999995/10"), 10, "1E10"},  // 9999999999,5 carries into a new digit
      {mpq_class("123456789012"), 10, "1,23456789E11"},
      {mpq_class(1234567890), 10, "1234567890"},
      {mpq_class(15, 100000), 1, "0,0002"},  // an exact tie rounds away from zero
      {mpq_class(-15, 100000), 1, "-0,0002"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExactDecimalText(c.value, c.significant, kComma), c.text) << c.value.get_str();
  EXPECT_EQ(ExactDecimalText(mpq_class(1, 4), 10, numtext::kPoint), "0.25");
  EXPECT_EQ(solver::ExactValueOf(0.1), mpq_class(mpz_class("3602879701896397"), mpz_class(1) << 55));
}

mpq_class Pow10(long n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n < 0 ? -n : n));
  return n < 0 ? mpq_class(mpz_class(1), p) : mpq_class(p);
}

// Whether ten digits show a value exactly is decided on the value. It was decided by reading the
// text back as a field, which throws for an exponent that no field may hold ("1E-5000"), and an
// exact solution or an answer's error can be that small or large.
TEST(ExactSolution, ExactnessOfTextsBeyondTheFieldRange) {
  struct Case {
    mpq_class value;
    bool exact;
    const char* text;  // ExactTextWithEllipsis
  };
  const std::vector<Case> cases = {
      {0, true, "0"},
      {mpq_class(1, 4), true, "0,25"},
      {mpq_class(1, 3), false, "0,3333333333…"},
      {mpq_class(-1, 10000), true, "-0,0001"},
      {mpq_class("12345678901"), false, "1,234567890E10…"},  // eleven digits: the last is lost
      {mpq_class("12345678900"), true, "1,23456789E10"},
      {Pow10(-5000), true, "1E-5000"},
      {-Pow10(-5000), true, "-1E-5000"},
      {Pow10(-5000) / 3, false, "3,333333333E-5001…"},
      {Pow10(6000) * 7, true, "7E6000"},
      {Pow10(-15000) * mpq_class(-1, 8), true, "-1,25E-15001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(solver::HasExactDecimalText(c.value, 10), c.exact) << c.text;
    EXPECT_EQ(solver::ExactTextWithEllipsis(c.value, kComma), c.text);
  }
  EXPECT_TRUE(solver::HasExactDecimalText(mpq_class(1, 4), 2));
  EXPECT_FALSE(solver::HasExactDecimalText(mpq_class(1, 8), 2));
}

}  // namespace
