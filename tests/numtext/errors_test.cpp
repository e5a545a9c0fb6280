// The error classes, their messages, the checked operations and the error box's period rule.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "numtext/errors.h"
#include "numtext/faults.h"

namespace {

using numtext::Extended;

// Each of the four math errors must give the same message through Message() and what(), report its
// own class name, and cast to both EMathError and EExternal; the `<< c.name` names the failing
// case.
TEST(Errors, HierarchyMessagesAndNames) {
  const numtext::EZeroDivide zeroDivide;
  const numtext::EInvalidOp invalidOp;
  const numtext::EOverflow overflow;
  const numtext::EUnderflow underflow;
  struct Case {
    const base::Exception* error;
    const char* message;
    const char* name;
  };
  const Case cases[] = {
      {&zeroDivide, "Floating point division by zero", "EZeroDivide"},
      {&invalidOp, "Invalid floating point operation", "EInvalidOp"},
      {&overflow, "Floating point overflow", "EOverflow"},
      {&underflow, "Floating point underflow", "EUnderflow"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error->Message(), c.message);
    EXPECT_STREQ(c.error->what(), c.message);
    EXPECT_STREQ(c.error->ClassName(), c.name);
    EXPECT_NE(dynamic_cast<const numtext::EMathError*>(c.error), nullptr) << c.name;
    EXPECT_NE(dynamic_cast<const numtext::EExternal*>(c.error), nullptr) << c.name;
  }
  // InvalidNumber quotes the text exactly as given, with its leading blank and all three commas,
  // so the message shows the whole refused input.
  const numtext::EConvertError convert = numtext::InvalidNumber(" 1,2,3");
  EXPECT_EQ(convert.Message(), "' 1,2,3' is not a valid floating point value");
  EXPECT_STREQ(convert.ClassName(), "EConvertError");
  // The conversion error is upcast to base::Exception first, so dynamic_cast checks the object's
  // real type; it must not be an EExternal, unlike the math errors.
  EXPECT_EQ(dynamic_cast<const numtext::EExternal*>(static_cast<const base::Exception*>(&convert)), nullptr);
}

// A period is added only when the last byte's code is above 46. '.' is 46, so no second period is
// added; ',' 44, '-' 45, ' ' 32, '\'' 39, ')' 41 and '!' 33 stay as they are. '/' 47 and '7' 55
// get one, and so does a Cyrillic word, whose UTF-8 bytes are above 127. An empty message stays
// empty.
TEST(Errors, ErrorBoxAddsAPeriodAfterCodesAbove46) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"Floating point division by zero", "Floating point division by zero."},
      {"'1.14' is not a valid floating point value", "'1.14' is not a valid floating point value."},
      {"Ends with a period.", "Ends with a period."},
      {"Не все поля заполнены!!!", "Не все поля заполнены!!!"},
      {"comma,", "comma,"},
      {"dash-", "dash-"},
      {"blank ", "blank "},
      {"quote'", "quote'"},
      {"paren)", "paren)"},
      {"slash/", "slash/."},  // "/" is 47
      {"digit 7", "digit 7."},
      {"ошибка", "ошибка."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(numtext::ErrorBoxText(c.message), c.shown) << c.message;
}

// A zero divisor of either sign gives EZeroDivide for a nonzero dividend, but EInvalidOp when the
// dividend is also zero, negative zero included.
TEST(Faults, DivisionRefusesAZeroDivisorBeforeDividing) {
  EXPECT_THROW(numtext::Divide(1, 0), numtext::EZeroDivide);
  EXPECT_THROW(numtext::Divide(-1, -0.0), numtext::EZeroDivide);
  EXPECT_THROW(numtext::Divide(0, 0), numtext::EInvalidOp);
  EXPECT_THROW(numtext::Divide(-0.0, 0), numtext::EInvalidOp);
  EXPECT_EQ(numtext::Divide(1, 4), 0.25);
  // The result is -0.0 here, which EXPECT_EQ counts as equal to 0, so the sign of the zero is not
  // checked.
  EXPECT_EQ(numtext::Divide(0, -3), 0);
}

TEST(Faults, StoringBeyondTheDoubleRangeOverflows) {
  // Values beyond the double range but inside the extended one, made exactly as m · 2^k.
  EXPECT_THROW(numtext::StoreDouble(numtext::ExactExtended(1, 1330)), numtext::EOverflow);  // about 1e400
  // 2^1024 is just above DBL_MAX, which is (2 − 2^-52)·2^1023, so even the smallest power of two
  // outside the range overflows.
  EXPECT_THROW(numtext::StoreDouble(-numtext::ExactExtended(1, 1024)), numtext::EOverflow);
  // Just above the largest double, but within half a unit: rounds to it, no fault.
  const Extended nearMax = static_cast<Extended>(DBL_MAX) * (Extended(1) + numtext::ExactExtended(1, -60));
  EXPECT_EQ(numtext::StoreDouble(nearMax), DBL_MAX);
  // 2^-1330 is below half of the smallest subnormal, 2^-1074, so it rounds to zero without raising
  // EUnderflow.
  EXPECT_EQ(numtext::StoreDouble(numtext::ExactExtended(1, -1330)), 0) << "underflow is no fault";
  EXPECT_GT(numtext::StoreDouble(numtext::ExactExtended(1, -1030)), 0) << "subnormal kept";
  // Round to nearest, ties to even, once: 1 + 2^-53 is a tie between 1 and 1 + 2^-52.
  const Extended one = 1;
  EXPECT_EQ(numtext::StoreDouble(one + 0x1p-53), 1.0);
  // 1 + 2^-53 + 2^-63 still fits the 64-bit extended significand, and it is just above the tie, so
  // a single rounding goes up; a second rounding through 1 + 2^-53 would land on 1.
  EXPECT_EQ(numtext::StoreDouble((one + 0x1p-53) + 0x1p-63), 1 + 0x1p-52);
}

}  // namespace
