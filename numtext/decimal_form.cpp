#include "numtext/decimal_form.h"

#include <algorithm>
#include <cstdint>

#include "numtext/pow10.h"

namespace numtext {

namespace {

// ⌊a / b⌋ for a positive b, also for a negative a.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// "00" "01" … "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// value < 10^9 as exactly nine digits.
void WriteNineDigits(std::uint32_t value, char* out) {
  for (int i = 7; i >= 1; i -= 2) {
    const std::uint32_t pair = value % 100;
    value /= 100;
    out[i] = kDigitPairs[2 * pair];
    out[i + 1] = kDigitPairs[2 * pair + 1];
  }
  out[0] = static_cast<char>('0' + value);
}

constexpr unsigned long long kTenTo17 = 100000000000000000ULL;
constexpr unsigned long long kTenTo18 = 1000000000000000000ULL;

}  // namespace

bool EighteenDigitForm(Extended v, char (&digits)[18], int& exponent) {
  int binaryExponent = 0;
  if (!NormalBinaryExponent(v, binaryExponent)) return false;  // zero or subnormal

  // 19728 / 65536 = 0.301025390625, just below log10(2) = 0.30102999…
  exponent = FloorDiv(binaryExponent * 19728, 65536) + 1;
  Extended s = ScaleByPow10(v < 0 ? -v : v, 18 - exponent);
  s = RoundToWhole(s);
  if (s >= static_cast<Extended>(kTenTo18)) {
    s = RoundToWhole(s / 10);
    ++exponent;
  }
  // s < 10^18 · 1.1 here, far below 2^63.
  auto whole = static_cast<unsigned long long>(WholeToInteger(s));
  if (whole >= kTenTo18) {
    // Only a value within half a unit of 10^19 after the first rounding gets here; its 18 digits
    // are those of the next power of ten.
    whole = kTenTo17;
    ++exponent;
  }
  // Two halves of nine digits each, two digits at a time.
  WriteNineDigits(static_cast<std::uint32_t>(whole / 1'000'000'000), digits);
  WriteNineDigits(static_cast<std::uint32_t>(whole % 1'000'000'000), digits + 9);
  return true;
}

DecimalForm MakeDecimalForm(Extended v, int precision, int decimals) {
  DecimalForm form;
  char digits[18];
  int exponent = 0;
  if (!EighteenDigitForm(v, digits, exponent)) return form;


  int cut = exponent + decimals;
  if (cut < 0) return form;
  cut = std::min({cut, precision, 18});

  if (cut < 18 && digits[cut] >= '5') {
    // Round half away from zero: drop everything from the cut on and carry into the digit before.
    int last = cut - 1;
    while (last >= 0 && digits[last] == '9') --last;  // a 9 that reaches 10 is dropped
    if (last < 0) {
      form.digits[0] = '1';
      form.count = 1;
      form.exponent = exponent + 1;
    } else {
      std::copy(digits, digits + last, form.digits);
      form.digits[last] = static_cast<char>(digits[last] + 1);
      form.count = last + 1;
      form.exponent = exponent;
    }
    form.negative = v < 0;
    return form;
  }

  int count = cut;
  while (count > 0 && digits[count - 1] == '0') --count;
  if (count == 0) return form;
  std::copy(digits, digits + count, form.digits);
  form.count = count;
  form.exponent = exponent;
  form.negative = v < 0;
  return form;
}

}  // namespace numtext
