// Randomised checks over doubles of every magnitude, with fixed seeds and exact checkers.
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numtext/bit_cast.h"
#include "numtext/decimal_form.h"
#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "numtext/pow10.h"

namespace {

using numtext::kComma;

#ifdef TRIVEKTA_EXHAUSTIVE
constexpr int kPropertyRounds = 20'000'000;
#else
constexpr int kPropertyRounds = 200'000;
#endif

// A finite double with uniformly random bits: every binade is as likely as any other.
double RandomFiniteDouble(std::mt19937_64& random) {
  for (;;) {
    const double d = numtext::BitCast<double>(random());
    if (std::isfinite(d)) return d;
  }
}

// A value like those a solve meets: up to seven digits, between 10^-6 and 10^7.
double RandomTableValue(std::mt19937_64& random) {
  std::uniform_int_distribution<int> digits(0, 9'999'999);
  std::uniform_int_distribution<int> scale(-12, 6);
  const double v = digits(random) * std::pow(10.0, scale(random));
  return (random() & 1U) != 0 ? -v : v;
}

// The double nearest to the decimal value that a text of ours stands for, by the C library's
// correctly rounded reading (glibc's and musl's strtod both round correctly; std::from_chars is
// missing from emscripten's older libc++).
double NearestDouble(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  EXPECT_EQ(end, text.c_str() + text.size()) << text;
  return value;
}

// Below 10^25 every fixed text's digits times its power of ten fit the 64-bit significand, so
// parse rounds only once that matters. Above, scaling rounds twice (see the next test).
constexpr double kSingleRoundingLimit = 1e25;

TEST(Property, FixedTextReadsBackAsTheNearestDouble) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < kPropertyRounds; ++i) {
    double v = (i % 2 == 0) ? RandomFiniteDouble(random) : RandomTableValue(random);
    while (std::fabs(v) >= kSingleRoundingLimit) v = RandomFiniteDouble(random);
    const std::string text = numtext::FixedText(v, kComma);
    const double kept = numtext::ParseToDouble(text, kComma);
    const double nearest = NearestDouble(text);
    if (kept != nearest || std::signbit(kept) != std::signbit(nearest)) {
      ADD_FAILURE() << std::hexfloat << v << " -> " << text << " kept " << kept << " nearest " << nearest;
      return;
    }
  }
}

// Large exponent forms: 198806 · 10^92 is rounded to 64 bits on the way (10^28 and 10^64 are
// not exact), and then to 53, which lands one unit off the nearest double.
TEST(Property, LargeExponentFormsRoundTwice) {
  const double kept = numtext::ParseToDouble("-1,98806E0097", kComma);
  EXPECT_EQ(kept, -0x1.29d6a8b590b9ep+323);
  EXPECT_EQ(NearestDouble("-1,98806E0097"), -0x1.29d6a8b590b9fp+323);
}

// A committed cell takes its value from FixedTextAndValue without parsing the text again: it must
// give the text of FixedText and the double of ParseToDouble, on every magnitude and sign; a shown
// cell takes the same text from FixedTextInto.
TEST(Property, FixedTextAndValueIsTheTextAndItsParse) {
  std::mt19937_64 random(1512);
  std::string text;
  std::string shown;
  for (int i = 0; i < kPropertyRounds; ++i) {
    double v = (i % 2 == 0) ? RandomFiniteDouble(random) : RandomTableValue(random);
    if (i % 7 == 0) v = std::nextafter(std::round(v * 1e4) / 1e4 + 0.00005, (i % 3 == 0) ? 0.0 : 1e300);  // ties
    const double value = numtext::FixedTextAndValue(v, kComma, text);
    numtext::FixedTextInto(v, kComma, shown);
    const std::string expectedText = numtext::FixedText(v, kComma);
    const double expected = numtext::ParseToDouble(expectedText, kComma);
    if (text != expectedText || shown != expectedText ||
        numtext::BitCast<std::uint64_t>(value) != numtext::BitCast<std::uint64_t>(expected)) {
      ADD_FAILURE() << std::hexfloat << v << " -> '" << text << "' " << value << ", expected '" << expectedText << "' "
                    << expected;
      return;
    }
  }
  // Where the rounding of the digits carries, or the layout changes: the four decimals, six
  // significant digits, 10^6 and the exponent form, each a little below, at and above.
  for (int k = -12; k <= 12; ++k) {
    const double power = std::pow(10.0, k);
    for (double m : {1.0, 0.5, 0.99995, 9.99995, 99999.95, 999999.4, 999999.5, 0.00005, 0.000049999}) {
      const double v = m * power;
      for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300), -v}) {
        const double value = numtext::FixedTextAndValue(w, kComma, text);
        numtext::FixedTextInto(w, kComma, shown);
        const std::string expectedText = numtext::FixedText(w, kComma);
        EXPECT_EQ(text, expectedText) << std::hexfloat << w;
        EXPECT_EQ(shown, expectedText) << std::hexfloat << w;
        EXPECT_EQ(numtext::BitCast<std::uint64_t>(value),
                  numtext::BitCast<std::uint64_t>(numtext::ParseToDouble(expectedText, kComma)))
            << std::hexfloat << w;
      }
    }
  }
  for (double v : {0.0, -0.0, 1e-300, -1e-300, 999999.5, -1234567.0, 1.7976931348623157e308, -4.9e-324}) {
    EXPECT_EQ(numtext::BitCast<std::uint64_t>(numtext::FixedTextAndValue(v, numtext::kPoint, text)),
              numtext::BitCast<std::uint64_t>(
                  numtext::ParseToDouble(numtext::FixedText(v, numtext::kPoint), numtext::kPoint)))
        << v;
  }
}

// A fixed text below 10^6 reads back as N / 10^4, N being its digits (at most six significant,
// then zeros): rounded to extended and then to a double. FixedTextAndValue takes one division of
// doubles for it instead, which is right only if the two roundings never land off the nearest
// double; every such N is tried.
TEST(Property, FourDecimalReadBackIsTheNearestDoubleForEveryFixedText) {
  constexpr std::uint64_t kLimit = 10'000'000'000;  // 10^6 · 10^4
  std::uint64_t tried = 0;
  for (std::uint64_t digits = 1; digits < 1'000'000; ++digits) {
    if (digits % 10 == 0) continue;  // the same N as a shorter string of digits
    for (std::uint64_t n = digits; n < kLimit; n *= 10) {
      const double twice = numtext::StoreDouble(numtext::ScaleByPow10(static_cast<numtext::Extended>(n), -4));
      const double once = static_cast<double>(n) / 1e4;
      ++tried;
      if (twice != once) {
        ADD_FAILURE() << n << " / 10^4: " << std::hexfloat << twice << " against " << once;
        return;
      }
    }
  }
  EXPECT_GT(tried, 4'000'000u);
}

TEST(Property, EveryTextOfAFiniteValueParses) {
  std::mt19937_64 random(7);
  for (int i = 0; i < kPropertyRounds; ++i) {
    const double v = (i % 2 == 0) ? RandomFiniteDouble(random) : RandomTableValue(random);
    for (auto* make : {&numtext::FixedText, &numtext::GeneralText, &numtext::ShortGeneralText}) {
      const std::string text = make(v, kComma);
      try {
        numtext::Parse(text, kComma);
      } catch (const numtext::EConvertError&) {
        ADD_FAILURE() << std::hexfloat << v << " -> '" << text << "' does not parse";
        return;
      }
    }
  }
}

// A double's form comes from its own bits (the given cells' general text, the exponent form of a
// fixed text): the same form as the double widened to Extended, for every layout's rounding, on
// every magnitude, subnormals and zeros included.
TEST(Property, FormOfADoubleIsTheFormOfItsExtended) {
  std::mt19937_64 random(2718);
  const struct {
    int precision, decimals;
  } roundings[] = {{15, numtext::kNoDecimalsLimit}, {5, numtext::kNoDecimalsLimit}, {6, 4}};
  std::string text;
  const auto check = [&](double v) {
    for (const auto& r : roundings) {
      const numtext::DecimalForm got = numtext::MakeDecimalForm(v, r.precision, r.decimals);
      const numtext::DecimalForm want = numtext::MakeDecimalForm(numtext::Extended(v), r.precision, r.decimals);
      if (got.Digits() != want.Digits() || got.exponent != want.exponent || got.negative != want.negative) {
        ADD_FAILURE() << std::hexfloat << v << " to " << r.precision << " digits, " << r.decimals
                      << " decimals: " << got.Digits() << " E" << got.exponent << ", expected " << want.Digits() << " E"
                      << want.exponent;
        return false;
      }
    }
    numtext::GeneralTextInto(v, kComma, text);
    if (text != numtext::GeneralText(v, kComma)) {
      ADD_FAILURE() << std::hexfloat << v << " -> '" << text << "', expected '" << numtext::GeneralText(v, kComma)
                    << "'";
      return false;
    }
    return true;
  };
  for (double v : {0.0, -0.0, 4.9e-324, -2.2e-308, 1.7976931348623157e308, 0.00005, 999999999999999.5, 1e15, 1e16})
    if (!check(v)) return;
  for (int i = 0; i < kPropertyRounds / 4; ++i) {
    const double v = i % 2 == 0 ? RandomFiniteDouble(random) : RandomTableValue(random);
    if (!check(v) || !check(std::nextafter(v, 0.0))) return;
  }
}

TEST(Property, GeneralTextKeepsFifteenSignificantDigits) {
  std::mt19937_64 random(11);
  for (int i = 0; i < kPropertyRounds / 10; ++i) {
    const double v = RandomFiniteDouble(random);
    const double back = numtext::ParseToDouble(numtext::GeneralText(v, kComma), kComma);
    if (v == 0) continue;
    if (std::fabs((back - v) / v) > 1e-14) {
      ADD_FAILURE() << std::hexfloat << v << " -> " << numtext::GeneralText(v, kComma);
      return;
    }
  }
}

// Random texts from a number-like alphabet and random bytes: parse gives a value or refuses with
// the whole text quoted, and never leaves a floating-point flag raised.
TEST(Property, ParseOfArbitraryTextIsAValueOrAConversionError) {
  std::mt19937_64 random(99);
  static constexpr char kAlphabet[] = "0123456789,,,..++--eEE   \t";
  std::uniform_int_distribution<int> length(0, 24);
  for (int i = 0; i < kPropertyRounds / 4; ++i) {
    std::string text;
    const int n = length(random);
    const bool bytes = i % 3 == 0;
    for (int j = 0; j < n; ++j)
      text += bytes ? static_cast<char>(random() & 0xFF) : kAlphabet[random() % (sizeof kAlphabet - 1)];
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
      const auto value = numtext::Parse(text, kComma);
      EXPECT_FALSE(numtext::IsNaN(value)) << text;
    } catch (const numtext::EConvertError& e) {
      if (e.Message() != "'" + text + "' is not a valid floating point value") {
        ADD_FAILURE() << "message does not quote the text: " << e.Message();
        return;
      }
    }
    if (std::fetestexcept(numtext::kFaultFlags) != 0) {
      ADD_FAILURE() << "flag left raised by '" << text << "'";
      return;
    }
  }
}

}  // namespace
