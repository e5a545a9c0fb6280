// Parse: the accepted forms, the values kept as doubles, and the refused texts.
#include <cfenv>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/parse.h"

namespace {

using numtext::DecimalSeparator;
using numtext::kComma;
using numtext::kPoint;
using numtext::ParseToDouble;

// Bit-for-bit equality, so that a negative zero is told from a positive one.
void ExpectSameDouble(double actual, double expected, const std::string& text) {
  EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << text;
  EXPECT_EQ(actual, expected) << text;
}

void ExpectRefused(const std::string& text, DecimalSeparator separator) {
  try {
    numtext::Parse(text, separator);
    ADD_FAILURE() << "accepted: '" << text << "'";
  } catch (const numtext::EConvertError& e) {
    EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
  }
}

struct Accepted {
  const char* text;
  double expected;
};

TEST(Parse, AcceptedTextsWithComma) {
  const Accepted cases[] = {
      {"1,14", 1.14}, {"  12,5  ", 12.5}, {"+3", 3},       {",5", 0.5}, {"5,", 5},  {",", 0},
      {"-0", -0.0},   {"1,5E+2", 150},    {"1e-3", 0.001}, {"1E", 1},   {"1E-", 1}, {"1,23457E0006", 1234570},
      {"1E-400", 0},  {"-1,14", -1.14},   {"007", 7},
  };
  for (const Accepted& c : cases) ExpectSameDouble(ParseToDouble(c.text, kComma), c.expected, c.text);
}

TEST(Parse, DoubleRoundingOfTheExtendedResult) {
  // Rounded first to 64 bits, then to 53: one unit above the double nearest to 0.002877.
  const double kept = ParseToDouble("0,002877", kComma);
  EXPECT_EQ(kept, 0x1.791819d2391d6p-9);
  EXPECT_NE(kept, 0.002877);
}

TEST(Parse, ExtendedRangeAndDoubleRange) {
  EXPECT_NO_THROW(numtext::Parse("1E400", kComma));
  EXPECT_THROW(ParseToDouble("1E400", kComma), numtext::EOverflow);
  EXPECT_THROW(ParseToDouble("-1E400", kComma), numtext::EOverflow);
  EXPECT_FALSE(numtext::IsInf(numtext::Parse("1E4931", kComma)));
  ExpectRefused("1E4999", kComma);  // beyond the extended range
  ExpectRefused("1E5000", kComma);  // the last exponent digit stays unread
}

TEST(Parse, RefusedTextsQuoteTheWholeText) {
  const char* cases[] = {"",    "   ",  "+",   "-",  "- 1",   "1 2", "1,2,3", "\t1", "E5",    "INF",
                         "NAN", "1.14", "1-2", "5-", "1E+-2", "++1", "1,5 x", "1_0", "1e2.5", "0x10"};
  for (const char* text : cases) ExpectRefused(text, kComma);
}

TEST(Parse, OnlyTheGivenSeparatorIsAccepted) {
  ExpectSameDouble(ParseToDouble("1.14", kPoint), 1.14, "1.14");
  ExpectRefused("1,14", kPoint);
  // An odd separator proves that none is built in.
  const DecimalSeparator question{'?'};
  ExpectSameDouble(ParseToDouble("1?5", question), 1.5, "1?5");
  ExpectRefused("1,5", question);
  ExpectRefused("1.5", question);
  // A separator outside ASCII: the Arabic decimal separator U+066B.
  const DecimalSeparator arabic = DecimalSeparator::FromLocaleText("\u066B");
  ExpectSameDouble(ParseToDouble("2\u066B25", arabic), 2.25, "2٫25");
  ExpectRefused("2\xD9", arabic);  // half of the separator
}

TEST(DecimalSeparatorRule, OneCharacterOrElsePoint) {
  struct Case {
    const char* locale;
    const char* expected;
  };
  const Case cases[] = {
      {",", ","},
      {".", "."},
      {"", "."},
      {",.", "."},
      {"\u066B", "\u066B"},
      {"\xD9", "."},
      {"\xC0\xAC", "."},
      // A character that numbers already use falls back as a missing one does.
      {"5", "."},
      {"E", "."},
      {"-", "."},
      {" ", "."},
      {"\t", "."},
      {"\xC2\x9B", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalSeparator::FromLocaleText(c.locale).Text(), c.expected) << c.locale;
}

// With "5" as separator 0.5 would be written "055000" and read back as 55000; with "E", 10^6
// would be written "1E0006" and read back as 1.0006. Each class, with its neighbours that serve.
TEST(DecimalSeparatorRule, CharactersThatNumbersUseAreRefused) {
  using numtext::CheckSeparator;
  using numtext::SeparatorFault;
  struct Case {
    std::string text;
    SeparatorFault fault;
  };
  const Case cases[] = {
      {",", SeparatorFault::kNone},
      {"/", SeparatorFault::kNone},
      {"0", SeparatorFault::kDigit},
      {"9", SeparatorFault::kDigit},
      {":", SeparatorFault::kNone},
      {"D", SeparatorFault::kNone},
      {"E", SeparatorFault::kExponentLetter},
      {"e", SeparatorFault::kExponentLetter},
      {"f", SeparatorFault::kNone},
      {"+", SeparatorFault::kSign},
      {"-", SeparatorFault::kSign},
      {" ", SeparatorFault::kBlank},
      {"!", SeparatorFault::kNone},
      {std::string(1, '\0'), SeparatorFault::kControl},
      {"\x1F", SeparatorFault::kControl},
      {"~", SeparatorFault::kNone},
      {"\x7F", SeparatorFault::kControl},
      {"\xC2\x80", SeparatorFault::kControl},
      {"\xC2\x9F", SeparatorFault::kControl},
      {"\xC2\xA0", SeparatorFault::kNone},  // no-break space: a character of its own
      {"\u066B", SeparatorFault::kNone},
      {"", SeparatorFault::kNotOneCharacter},
      {"55", SeparatorFault::kNotOneCharacter},
      {"\xFF", SeparatorFault::kNotOneCharacter},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSeparator(c.text), c.fault) << c.text;
    EXPECT_EQ(DecimalSeparator::FromText(c.text).has_value(), c.fault == SeparatorFault::kNone) << c.text;
  }
}

TEST(Parse, HostileInputEndsInAValueOrAConversionError) {
  const std::string megabyteOfDigits(1 << 20, '7');
  EXPECT_THROW(numtext::Parse(megabyteOfDigits, kComma), numtext::EConvertError) << "beyond the extended range";
  EXPECT_THROW(numtext::Parse("0," + megabyteOfDigits, kComma), numtext::EConvertError)
      << "the digits overflow before they are scaled down";
  EXPECT_EQ(ParseToDouble("0," + std::string(4000, '7'), kComma), 0.7777777777777778);
  EXPECT_EQ(ParseToDouble("0," + std::string(4000, '0') + "1E4000", kComma), 0.1);
  ExpectRefused("1E" + std::string(3000, '9'), kComma);
  // 6000 nines and 6000 decimal zeros: N overflows before 10^-6000 would scale it to zero.
  EXPECT_THROW(numtext::Parse(std::string(6000, '9') + "," + std::string(6000, '0'), kComma), numtext::EConvertError);
  ExpectSameDouble(ParseToDouble("1E" + std::string(3000, '0') + "2", kComma), 100, "exponent with 3000 zeros");
  ExpectRefused(std::string("1\0", 2), kComma);
  ExpectRefused("1\x01", kComma);
  ExpectRefused("\xFF\xFE", kComma);
  ExpectRefused("\xD0\x9F\xD1\x80\xD0\xB8", kComma);  // "При"
}

TEST(Parse, LeavesNoFloatingPointFlagBehind) {
  const std::string texts[] = {"1E4931", "1E-4950", "1E4999", std::string(6000, '9'), "1,14", "0,0"};
  for (const std::string& text : texts) {
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
      numtext::Parse(text, kComma);
    } catch (const numtext::EConvertError&) {
    }
    EXPECT_EQ(std::fetestexcept(numtext::kFaultFlags), 0) << text.substr(0, 20);
  }
}

}  // namespace

namespace {

// A caller that has unmasked the faults must not get a trap from parse, and gets its settings back.
#if defined(__EMSCRIPTEN__)
TEST(Parse, SilencesUnmaskedFaultsAndRestoresTheSettings) {
  GTEST_SKIP() << "WebAssembly has no floating-point traps to unmask";
}
#else
TEST(Parse, SilencesUnmaskedFaultsAndRestoresTheSettings) {
  feenableexcept(numtext::kFaultFlags);
  const int enabled = fegetexcept();
  EXPECT_THROW(numtext::Parse("1E4999", kComma), numtext::EConvertError);
  EXPECT_THROW(numtext::Parse(std::string(6000, '9'), kComma), numtext::EConvertError);
  EXPECT_EQ(numtext::Parse("1E-4999", kComma), 0);
  EXPECT_EQ(fegetexcept(), enabled);
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(std::fetestexcept(numtext::kFaultFlags), 0);
}
#endif

}  // namespace
