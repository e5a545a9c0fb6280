// Parse at its limits, against the exact reference: mantissas around 64 bits, long decimal
// tails, exponent digits at and past the point where reading stops, leading zeros. Both the
// extended value and the double that a solve keeps must be exactly the reference's.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numtext/errors.h"
#include "numtext/parse.h"
#include "tests/reference/reference.h"

namespace {

using numtext::kComma;

// The product's parse and kept double against the reference's, for one text.
void ExpectParsedAsReference(const std::string& text) {
  const std::string shown =
      text.size() > 60 ? text.substr(0, 30) + "…(" + std::to_string(text.size()) + " characters)" : text;
  const std::optional<reference::Q> expected = reference::Parse(text, ",");
  std::optional<reference::Q> actual;
  try {
    const numtext::ExtendedBits bits = numtext::BitsOf(numtext::Parse(text, kComma));
    actual = reference::ExactOfEncoding(bits.significand, bits.signExponent);
  } catch (const numtext::EConvertError&) {
  }
  ASSERT_EQ(actual.has_value(), expected.has_value()) << (expected ? "refused: " : "accepted: ") << shown;
  if (!expected) return;
  // Compared as rationals: their decimal texts, some thousands of digits long, cost more than the
  // parse itself where GMP is its small C version (WebAssembly).
  EXPECT_TRUE(*actual == *expected) << shown << ": " << actual->get_str(16) << " instead of " << expected->get_str(16);

  const std::optional<reference::Q> kept = reference::RoundDouble(*expected);
  try {
    const double d = numtext::ParseToDouble(text, kComma);
    ASSERT_TRUE(kept.has_value()) << "kept beyond the double range: " << shown;
    EXPECT_EQ(reference::Q(d), *kept) << shown;
  } catch (const numtext::EOverflow&) {
    EXPECT_FALSE(kept.has_value()) << "overflow reported: " << shown;
  }
}

std::string Repeat(const char* part, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += part;
  return s;
}

TEST(ParseLimits, MantissasAroundSixtyFourBits) {
  for (const char* text : {
           "1234567890123456789",   // 19 digits: exact
           "9999999999999999999",   // the largest 19 digits, below 2^64
           "18446744073709551615",  // 2^64 − 1: 20 digits, still exact
           "18446744073709551616",  // 2^64
           "18446744073709551617",  // 2^64 + 1: rounds at the last step
           "18446744073709551625",  // between two extended values, rounded on the way
           "36893488147419103235",  // 2^65 + 3
           "99999999999999999999",  // 20 nines
           "12345678901234567891",
           "1234567890123456789012345",  // 25 digits
           "9999999999999999999999999",
           "1000000000000000000000001",
           "1844674407370955161,5",  // the integer part at the 64-bit limit, one more decimal
           "0,18446744073709551617",
           "-12345678901234567890123,45E-3",
           // Rounded at each step, these differ from the whole integer rounded once.
           "86706101271162663949",
           "977401078682416756591",
           "4624561875308650756670430",
       })
    ExpectParsedAsReference(text);
}

TEST(ParseLimits, LongDecimalTails) {
  for (const std::string& text : {
           std::string("3,14159265358979323846264338327950288"),
           "0," + Repeat("0", 3000) + "1",       // 10^-3001: extended, zero as a double
           "0," + Repeat("0", 6000) + "1E4999",  // the exponent brings it back: 10^-1002
           "0," + Repeat("0", 4900) + "1E4900",  // 10^-1, through the largest factors
           "1," + Repeat("0", 5000),             // a zero tail does not change the value
           Repeat("3", 4000) + ",E-3990",        // a mantissa of 10^3999 scaled down
           Repeat("9", 4933),                    // a mantissa beyond the extended range
           "0," + Repeat("9", 40),               // rounds to 1 only through the steps
       })
    ExpectParsedAsReference(text);
}

TEST(ParseLimits, ExponentDigitsAtAndPastTheCutOff) {
  for (const char* text : {
           "1E499",
           "1E500",
           "1E0500",
           "1E05000",  // reading stops once the exponent is 500 or more
           "1E4931",
           "9E4931",
           "12E4931",
           "1E4932",  // the end of the extended range
           "1E4999",
           "1E5000",
           "1E-5000",
           "1E-4999",  // 4999 read in full; the fifth digit is left unread
           "1E-4950",
           "1E-4951",
           "1E-4966",  // extended subnormals, zero as doubles
           "0E4999",
           "0,0E4999",
           "1E00000000000000000007",  // leading zeros of the exponent are all read
           "1E+0000000000499",
           "0,000001E4937",
           "1E308",
           "1,7976931348623157E308",
           "1,8E308",  // the end of the double range
           "4,9E-324",
           "2,4E-324",
           "2,5E-324",  // the smallest double and the ties around it
       })
    ExpectParsedAsReference(text);
}

TEST(ParseLimits, LeadingZeros) {
  for (const char* text : {
           "0000000000000000000000000000012,5",
           "-000",
           "000,000",
           "00000000000000000000001E-2",
           "0000000000000000000018446744073709551617",
           "-0,000000000000000000000000000000000001",
       })
    ExpectParsedAsReference(text);
}

#ifdef TRIVEKTA_EXHAUSTIVE
constexpr int kRandomTexts = 1'000'000;
#else
constexpr int kRandomTexts = 5'000;
#endif

// Mantissas of 1 to 30 digits with leading zeros and a separator anywhere, exponents across the
// whole extended range and past it, some with leading zeros.
TEST(ParseLimits, RandomTextsAcrossTheRange) {
  std::mt19937_64 random(0x70617273650000ULL);
  auto below = [&random](unsigned n) { return static_cast<int>(random() % n); };
  for (int n = 0; n < kRandomTexts; ++n) {
    std::string text = below(2) != 0 ? "-" : "";
    const int digits = 1 + below(30);
    const int separatorAt = below(digits + 2) - 1;  // −1: no separator
    for (int i = 0; i < digits; ++i) {
      if (i == separatorAt) text += ',';
      text += static_cast<char>('0' + (i < below(4) ? 0 : below(10)));
    }
    if (below(4) != 0) {
      text += below(2) != 0 ? "E" : "e-";
      text += std::string(static_cast<std::size_t>(below(3) == 0 ? below(4) : 0), '0');
      text += std::to_string(below(5100));
    }
    ExpectParsedAsReference(text);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
