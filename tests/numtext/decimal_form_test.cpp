// The decimal form against a literal, character-by-character reading of its eight steps, so that
// a faster implementation cannot drift from them.
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numtext/bit_cast.h"
#include "numtext/decimal_form.h"
#include "numtext/pow10.h"

namespace {

using numtext::Extended;

struct Reference {
  bool zero = true;
  bool negative = false;
  int exponent = 0;
  std::string digits;
};

// A whole number below 2^64 read from its bits: the significand shifted down by the fraction
// bits that the exponent leaves.
std::uint64_t WholeNumber(Extended s) {
  const numtext::ExtendedBits bits = numtext::BitsOf(s);
  if (bits.significand == 0) return 0;
  const int fractionBits = 63 - ((bits.signExponent & 0x7FFF) - 16383);
  return bits.significand >> fractionBits;
}

// Steps 1 to 8, each as written, on an 18-character digit string. The value is a double, as in
// every use, so its binary exponent comes from the double.
Reference ReferenceForm(double v, int precision, int decimals) {
  Reference form;
  if (v == 0) return form;
  int e = 0;
  std::frexp(v, &e);
  e -= 1;  // 2^e <= |v| < 2^(e+1)
  int exponent = static_cast<int>(std::floor(e * 19728.0 / 65536.0)) + 1;
  Extended s = numtext::ScaleByPow10(std::fabs(v), 18 - exponent);
  s = numtext::RoundToWhole(s);
  if (s >= numtext::kPow10Small[18]) {
    s = s / 10;
    ++exponent;
  }
  s = numtext::RoundToWhole(s);
  std::string digits = std::to_string(WholeNumber(s));
  digits.insert(0, 18 - digits.size(), '0');

  int cut = exponent + decimals;
  if (cut < 0) return form;
  cut = std::min(cut, precision);
  if (digits[static_cast<std::size_t>(cut)] >= '5') {
    digits.resize(static_cast<std::size_t>(cut));
    int i = cut - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<std::size_t>(i)] == '9') {
        digits.pop_back();  // reached 10: dropped, the carry moves left
        continue;
      }
      ++digits[static_cast<std::size_t>(i)];
      break;
    }
    if (i < 0) {
      digits = "1";
      ++exponent;
    }
  } else {
    digits.resize(static_cast<std::size_t>(cut));
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return form;
  }
  form.zero = false;
  form.negative = v < 0;
  form.exponent = exponent;
  form.digits = digits;
  return form;
}

void ExpectSameForm(double v, int precision, int decimals) {
  const Reference expected = ReferenceForm(v, precision, decimals);
  const numtext::DecimalForm actual = numtext::MakeDecimalForm(v, precision, decimals);
  ASSERT_EQ(actual.IsZero(), expected.zero) << std::hexfloat << static_cast<double>(v);
  if (expected.zero) return;
  ASSERT_EQ(actual.Digits(), expected.digits) << std::hexfloat << static_cast<double>(v) << " P=" << precision;
  ASSERT_EQ(actual.exponent, expected.exponent) << std::hexfloat << static_cast<double>(v);
  ASSERT_EQ(actual.negative, expected.negative) << std::hexfloat << static_cast<double>(v);
}

#ifdef TRIVEKTA_EXHAUSTIVE
constexpr int kRounds = 5'000'000;
#else
constexpr int kRounds = 100'000;
#endif

TEST(DecimalForm, AgreesWithTheStepsOnRandomDoubles) {
  std::mt19937_64 random(314159);
  for (int i = 0; i < kRounds; ++i) {
    double v = numtext::BitCast<double>(random());
    if (!std::isfinite(v)) continue;
    if (i % 2 == 1) v = std::ldexp(v, -std::ilogb(v) + static_cast<int>(random() % 60) - 30);  // near 1
    ExpectSameForm(v, 6, 4);
    ExpectSameForm(v, 5, numtext::kNoDecimalsLimit);
    ExpectSameForm(v, 15, numtext::kNoDecimalsLimit);
    if (HasFatalFailure()) return;
  }
}

// Values whose 18-digit forms sit on the boundaries of the steps: powers of ten, halves at the
// cut positions, and the largest and smallest doubles.
TEST(DecimalForm, AgreesWithTheStepsOnBoundaries) {
  for (int k = -30; k <= 30; ++k) {
    const double power = std::pow(10.0, k);
    for (double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300), 5 * power, 9.5 * power,
                     9.99995 * power, 0.99995 * power, 99999.95 * power}) {
      ExpectSameForm(v, 6, 4);
      ExpectSameForm(-v, 5, numtext::kNoDecimalsLimit);
      ExpectSameForm(v, 15, numtext::kNoDecimalsLimit);
    }
  }
  for (double v : {1.7976931348623157e308, 2.2250738585072014e-308, 4.9e-324, 1e-264, 2e-264, 1e-205})
    for (int p : {5, 6, 15}) ExpectSameForm(v, p, numtext::kNoDecimalsLimit);
}

}  // namespace
