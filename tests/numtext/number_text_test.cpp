// The three number texts and the 18-digit form they share, digit for digit.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "numtext/decimal_form.h"
#include "numtext/number_text.h"

namespace {

using numtext::Extended;
using numtext::kComma;

// One row of a text table: a double and the exact text expected with the comma separator.
struct TextCase {
  double value;
  const char* expected;
};

// FixedText rounds to six significant digits, and at most four decimals, half away from zero,
// using the 18-digit form tested below. Below 10^6 it pads to four decimals. From 10^6 on, after
// rounding, it uses a four-digit exponent with trailing zeros dropped. A rounded zero has no sign.
TEST(FixedText, Table) {
  const TextCase cases[] = {
      {0, "0,0000"},
      {-0.0, "0,0000"},  // no sign on a zero
      {0.5, "0,5000"},
      {0.05, "0,0500"},
      {1.0 / 3, "0,3333"},
      {-2.0 / 3, "-0,6667"},
      {0.00005, "0,0001"},    // cut at position 0 on a 5
      {-0.00005, "-0,0001"},  // half away from zero
      {0.00004, "0,0000"},
      {-0.00004, "0,0000"},  // rounds to zero: no sign
      {0.000025, "0,0000"},
      {0.00001, "0,0000"},
      {0.0001, "0,0001"},
      {0.00015, "0,0001"},
      {0.00025, "0,0003"},
      {1.23455, "1,2346"},
      {-1.23455, "-1,2346"},
      {12.34565, "12,3456"},
      {14.77365, "14,7737"},  // the tie made by the second rounding
      {0.99995, "1,0000"},    // carry into the integer part
      {9.99995, "10,0000"},   // carry adds a digit
      {123.456789, "123,4570"},
      {12345.678, "12345,7000"},
      {99999.95, "99999,9000"},
      {123456.5, "123457,0000"},  // exact tie, rounded up
      {123456.78, "123457,0000"},
      {999999.4, "999999,0000"},
      {999999.5, "1E0006"},  // rounds to 10^6: exponent form
      {1000000, "1E0006"},
      {1200000, "1,2E0006"},
      {-1234567, "-1,23457E0006"},
      {1e300, "1E0300"},
      {1e-300, "0,0000"},
      {4, "4,0000"},
      {100, "100,0000"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(numtext::FixedText(c.value, kComma), c.expected) << c.value;
}

// GeneralText keeps up to 15 significant digits and drops trailing zeros. It writes plain text
// from 10^-4 up to below 10^15, and otherwise an unpadded exponent with no plus sign.
TEST(GeneralText, Table) {
  const TextCase cases[] = {
      {1.14, "1,14"},
      {-2.15, "-2,15"},
      {0.1, "0,1"},
      {100, "100"},
      {1.0 / 3, "0,333333333333333"},
      {-2.0 / 3, "-0,666666666666667"},
      {0.0001, "0,0001"},
      {0.00012345, "0,00012345"},
      {0.00001, "1E-5"},
      {0.00000015, "1,5E-7"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {1234567890123456789.0, "1,23456789012346E18"},
      {0, "0"},
      {-0.0, "0"},
      {1.5, "1,5"},
      {-1e-300, "-1E-300"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(numtext::GeneralText(c.value, kComma), c.expected) << c.value;
}

// ShortGeneralText keeps five significant digits. 99999.5 rounds to 100000, which needs a sixth
// digit, so it switches to the exponent form "1E5".
TEST(ShortGeneralText, Table) {
  const TextCase cases[] = {
      {3, "3"},
      {4, "4"},
      {-0.5, "-0,5"},
      {1.23456, "1,2346"},
      {-1.00004, "-1"},
      {12345.6, "12346"},
      {99999.5, "1E5"},
      {123456, "1,2346E5"},
      {0.00012345, "0,00012345"},
      {0.000012345, "1,2345E-5"},
      {-9.0176, "-9,0176"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(numtext::ShortGeneralText(c.value, kComma), c.expected) << c.value;
}

TEST(NumberTexts, NonFiniteValues) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  for (auto* text : {&numtext::FixedText, &numtext::GeneralText, &numtext::ShortGeneralText}) {
    EXPECT_EQ(text(inf, kComma), "INF");
    EXPECT_EQ(text(-inf, kComma), "-INF");
    EXPECT_EQ(text(nan, kComma), "NAN");
    // A NaN with its sign bit set still shows as "NAN", while infinities keep their sign.
    EXPECT_EQ(text(-nan, kComma), "NAN");
  }
  // These buffers start with unrelated text, so the Into forms must replace the content rather
  // than append to it.
  std::string shown = "1,0000";
  std::string given = "1,5";
  for (double v : {static_cast<double>(inf), static_cast<double>(-inf), static_cast<double>(nan)}) {
    numtext::FixedTextInto(v, kComma, shown);
    EXPECT_EQ(shown, numtext::FixedText(v, kComma));
    numtext::GeneralTextInto(v, kComma, given);
    EXPECT_EQ(given, numtext::GeneralText(v, kComma));
  }
}

TEST(NumberTexts, SeparatorIsTheOnePassedIn) {
  EXPECT_EQ(numtext::FixedText(1.14, numtext::kPoint), "1.1400");
  EXPECT_EQ(numtext::GeneralText(1.14, numtext::kPoint), "1.14");
  // A question mark is used because no number uses it, so it shows that the separator is taken
  // from the argument and not built in.
  const numtext::DecimalSeparator question{'?'};
  EXPECT_EQ(numtext::FixedText(-2.0 / 3, question), "-0?6667");
  EXPECT_EQ(numtext::GeneralText(1.5e-7, question), "1?5E-7");
  EXPECT_EQ(numtext::ShortGeneralText(123456, question), "1?2346E5");
  // The separator from FromLocaleText is two UTF-8 bytes and is inserted whole.
  EXPECT_EQ(numtext::FixedText(1.5, numtext::DecimalSeparator::FromLocaleText("\u066B")), "1\u066B5000");
}

// The form is 18 digits d with value 0.d · 10^exponent: 1 is "1000…" with exponent 1, and 0.5 is
// "5000…" with exponent 0. Digits past the double's precision decide ties, so 0.00015 rounds down
// and 0.00025 rounds up.
TEST(EighteenDigitForm, FormsThatDecideTies) {
  struct Case {
    double value;
    const char* digits;
    int exponent;
  };
  const Case cases[] = {
      {0.00005, "500000000000000024", -4},
      {0.00015, "149999999999999987", -3},
      {0.00025, "250000000000000005", -3},
      {1.23455, "123455000000000004", 1},
      {12.34565, "123456499999999991", 2},
      {14.77365, "147736500000000000", 2},  // step 4 divides by ten, step 5 meets the tie
      {99999.95, "999999499999999971", 5},
      {1, "100000000000000000", 1},
      {0.5, "500000000000000000", 0},
  };
  for (const Case& c : cases) {
    // The buffer has no terminator, so it is read back with an explicit length of 18.
    char digits[18];
    int exponent = 0;
    ASSERT_TRUE(numtext::EighteenDigitForm(c.value, digits, exponent)) << c.value;
    EXPECT_EQ(std::string(digits, 18), c.digits) << c.value;
    EXPECT_EQ(exponent, c.exponent) << c.value;
  }
  char digits[18];
  int exponent = 0;
  // Zero gives false, so callers must handle zero themselves and not rely on the digits.
  EXPECT_FALSE(numtext::EighteenDigitForm(0.0, digits, exponent));
  EXPECT_FALSE(numtext::EighteenDigitForm(std::numeric_limits<Extended>::denorm_min(), digits, exponent))
      << "an extended subnormal counts as zero";
}

}  // namespace
