// The decimal form that the three number texts share: sign, decimal exponent E and at most 18
// digits, read as 0.d1d2d3… × 10^E (E = 3 for 123.4, E = 0 for 0.5, E = −1 for 0.05).
//
// How a value becomes its form:
//   1. Zero (either sign, or an extended subnormal) is the zero form: no digits, E = 0.
//   2. E is estimated from the binary exponent e (2^e <= |v| < 2^(e+1)) as ⌊e·19728/65536⌋ + 1.
//   3. s = |v| · 10^(18 − E), scaled with ScaleByPow10 (each step rounded to extended).
//   4. s is rounded to a whole number; if that reaches 10^18 it is divided by 10 and E grows by 1.
//   5. s is rounded to a whole number again and written as exactly 18 digits, leading zeros
//      included: the 18-digit form. All later rounding works on these digits.
//   6. The cut position k = E + decimals; a negative k is the zero form; else k = min(k, precision).
//   7. A digit of 5 or more at position k rounds up (half away from zero, on the 18 digits):
//      digits that reach 10 are dropped and carry left; a carry past the first digit leaves "1"
//      and E grows by 1.
//   8. Otherwise the digits from k on and then trailing zeros are dropped; nothing left is the
//      zero form, without a sign.
//
// Because steps 3 to 5 round more than once, the 18 digits may be one unit off the exact value,
// and at a tie that decides: the double nearest to 14.77365 is 14.77364999999999994884…, step 4
// gives 147736499999999999.5 with E = 2, and step 5 rounds that tie to 147736500000000000.
#pragma once

#include <cstdint>
#include <string_view>

#include "numtext/extended.h"

namespace numtext {

// No limit on the decimals: the cut position is the precision alone.
inline constexpr int kNoDecimalsLimit = 1 << 20;

struct DecimalForm {
  bool negative = false;
  int exponent = 0;  // E
  int count = 0;     // number of digits; 0 for the zero form
  char digits[18] = {};

  std::string_view Digits() const { return {digits, static_cast<std::size_t>(count)}; }
  bool IsZero() const { return count == 0; }
};

// The 18 digits of steps 1 to 5 and their E, for a finite value; false for the zero form.
//   0.00005 -> "500000000000000024", E = −4
//   0.00015 -> "149999999999999987", E = −3
bool EighteenDigitForm(Extended v, char (&digits)[18], int& exponent);

// The form of a finite value, rounded to `precision` significant digits and to `decimals`
// decimals, whichever keeps fewer (steps 1 to 8).
DecimalForm MakeDecimalForm(Extended v, int precision, int decimals);
// The same form of a double, whose bits give the 18 digits without the Extended type.
DecimalForm MakeDecimalForm(double v, int precision, int decimals);

// The fixed layout's rounding of a finite double (MakeDecimalForm(v, 6, 4)) as one whole number:
// its digits followed by the zeros up to the fourth decimal, that is |v| in ten-thousandths,
// rounded as the form rounds. False where the form reaches 10^6 (the exponent form), with n = 0.
//   1.23455   -> 12346          0.05 -> 500          0.99995 -> 10000
//   123456.78 -> 1234570000     0.00004 -> 0         999999.5 -> false
bool FixedLayoutDigits(double v, std::uint64_t& n);

}  // namespace numtext
