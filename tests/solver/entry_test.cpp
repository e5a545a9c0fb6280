// Coefficient entry: the key filter, the completeness check and StoreCoefficient.
#include <array>
#include <cmath>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "numtext/errors.h"

namespace {

using entry::FieldTexts;
using numtext::kComma;

// Twelve elements, counted from 1 as the fields are.
struct Matrix {
  // Storage is 0-based; operator[] maps field number k to element k − 1, so matrix[1] is a11 and
  // matrix[12] is b3.
  std::array<double, 12> element{};
  double& operator[](int k) { return element[static_cast<std::size_t>(k - 1)]; }
  // Views the same twelve doubles as a std::span<double>, so writes through the span land in
  // element.
  operator std::span<double>() { return element; }
};

TEST(KeyFilter, KeepsOnlyCommaMinusAndDigits) {
  // Every code point below 0x500 is checked against the rule; U+066B in the later list lies beyond
  // this range.
  for (char32_t c = 0; c < 0x500; ++c) {
    const bool expected = c == U',' || c == U'-' || (c >= U'0' && c <= U'9');
    EXPECT_EQ(entry::KeyAccepted(c), expected) << static_cast<unsigned>(c);
  }
  // Backspace, Enter, Escape, Ctrl+C/V/X/Z, the point and the plus are all discarded.
  for (char32_t c : {U'\b', U'\r', U'\x1B', U'\x03', U'\x16', U'\x18', U'\x1A', U'.', U'+', U'E', U'٫'})
    EXPECT_FALSE(entry::KeyAccepted(c)) << static_cast<unsigned>(c);
}

TEST(FieldsComplete, EmptyFieldsAndASingleZeroAreRefused) {
  struct Case {
    int field;  // 0-based field to change
    const char* text;
    bool complete;
  };
  // Only the exact text "0" and an empty field are refused; "0,0", "00", "-0" and a zero with a
  // blank beside it all count as complete.
  const Case cases[] = {
      {11, "", false}, {0, "", false},  {5, "0", false}, {11, "0", false}, {0, "0,0", true},
      {0, "00", true}, {0, "-0", true}, {0, " 0", true}, {0, "0 ", true},
  };
  for (const Case& c : cases) {
    // Each case starts from the example system, so exactly one field differs from a complete set.
    FieldTexts fields = entry::kExampleSystem;
    fields[static_cast<std::size_t>(c.field)] = c.text;
    EXPECT_EQ(entry::FieldsComplete(fields), c.complete) << c.field << " '" << c.text << "'";
  }
}

// The completeness check comes before any store: field 8 being "0" makes ReadFields return false,
// matrix[1] and the preset matrix[3] stay as they were, and field 3's "1.5" is never parsed.
TEST(ReadFields, RefusalChangesNothing) {
  Matrix matrix;
  matrix[3] = 42;
  FieldTexts fields = entry::kExampleSystem;
  fields[7] = "0";
  fields[2] = "1.5";  // would fail to parse, but the refusal comes first
  EXPECT_FALSE(entry::ReadFields(fields, matrix, kComma));
  EXPECT_EQ(matrix[1], 0);
  EXPECT_EQ(matrix[3], 42);
}

TEST(ReadFields, ExampleSystemStoresTheTwelveElementsInFieldOrder) {
  Matrix matrix;
  ASSERT_TRUE(entry::ReadFields(entry::kExampleSystem, matrix, kComma));
  const double expected[12] = {1.14, -2.15, -5.11, -4.16, -0.71, 0.81, -0.02, -0.17, 0.42, -1.13, 7.05, 6.15};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(matrix[k], expected[k - 1]) << k;
  EXPECT_EQ(matrix[7], -0.02);  // a23
  EXPECT_EQ(matrix[12], 6.15);  // b3
}

// Fields are stored in order and the first throw stops the run: field 5 ("1-2") fails, so
// matrix[4] (b1) already holds −4.16 while field 5 and every later element keep the preset 9.
TEST(ReadFields, AConversionErrorKeepsEarlierElementsAndLeavesLaterOnes) {
  Matrix matrix;
  matrix.element.fill(9);
  FieldTexts fields = entry::kExampleSystem;
  fields[4] = "1-2";
  EXPECT_THROW(entry::ReadFields(fields, matrix, kComma), numtext::EConvertError);
  EXPECT_EQ(matrix[4], -4.16);
  EXPECT_EQ(matrix[5], 9);
  EXPECT_EQ(matrix[12], 9);
}

// One leading minus is removed, the rest parsed with its own sign rules and the result negated:
// "--2,5" parses "-2,5" and gives 2.5, and "- 1" works because the parse accepts a leading blank.
TEST(StoreCoefficient, LeadingMinusParsesTheRestThenNegates) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"-0", -0.0}, {"0,0", 0.0}, {"--2,5", 2.5}, {"--3", 3}, {"-2,5", -2.5}, {"+2,5", 2.5}, {"- 1", -1}, {"-,5", -0.5},
  };
  for (const Case& c : cases) {
    Matrix matrix;
    entry::StoreCoefficient(matrix, c.text, 7, kComma);
    EXPECT_EQ(matrix[7], c.expected) << c.text;
    // EXPECT_EQ treats −0.0 and 0.0 as equal, so the sign bit is compared separately.
    EXPECT_EQ(std::signbit(matrix[7]), std::signbit(c.expected)) << c.text;
  }
}

// The message quotes the text after the one stripped minus: "-" quotes '' and "-1-2" quotes '1-2',
// while "5-" is quoted whole.
TEST(StoreCoefficient, ErrorsQuoteTheTextWithoutItsLeadingMinus) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"-", "'' is not a valid floating point value"},        {"5-", "'5-' is not a valid floating point value"},
      {"-1-2", "'1-2' is not a valid floating point value"},  {"1,2,3", "'1,2,3' is not a valid floating point value"},
      {"1.14", "'1.14' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    Matrix matrix;
    matrix[1] = 5;
    try {
      entry::StoreCoefficient(matrix, c.text, 1, kComma);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const numtext::EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(matrix[1], 5) << "written only after a successful parse: " << c.text;
  }
  Matrix matrix;
  // A value beyond the double range raises EOverflow rather than a conversion error, and nothing
  // is stored.
  EXPECT_THROW(entry::StoreCoefficient(matrix, "-1E400", 1, kComma), numtext::EOverflow);
  EXPECT_EQ(matrix[1], 0);
}

TEST(StoreCoefficient, PointLocaleRefusesEveryComma) {
  Matrix matrix;
  // Under the point separator every comma in the example fields fails, while comma-free "-3" still
  // stores.
  EXPECT_THROW(entry::ReadFields(entry::kExampleSystem, matrix, numtext::kPoint), numtext::EConvertError);
  entry::StoreCoefficient(matrix, "-3", 1, numtext::kPoint);
  EXPECT_EQ(matrix[1], -3);
}

}  // namespace
