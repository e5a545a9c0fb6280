#include "numtext/decimal_form.h"

#include <algorithm>
#include <array>
#include <utility>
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

// value < 10^count as exactly `count` digits, leading zeros included, two at a time.
void WriteDigits(std::uint64_t value, int count, char* out) {
  int i = count;
  while (i >= 2) {
    const auto pair = static_cast<unsigned>(value % 100);
    value /= 100;
    out[--i] = kDigitPairs[2 * pair + 1];
    out[--i] = kDigitPairs[2 * pair];
  }
  if (i == 1) out[0] = static_cast<char>('0' + value);
}

// 10^0 … 10^18, all below 2^64.
constexpr std::uint64_t kPow10[19] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL};

// 10^18 − 1/2 = 1999999999999999999 · 2^-1.
// x / 10^k for k = 0 … 18, each with a constant divisor, which the compiler turns into a
// multiplication: a division by a variable was the costliest instruction of a form.
template <int K>
std::uint64_t DividePow10(std::uint64_t x) {
  return x / kPow10[K];
}
template <int... K>
constexpr auto MakeDividers(std::integer_sequence<int, K...>) {
  return std::array<std::uint64_t (*)(std::uint64_t), sizeof...(K)>{&DividePow10<K>...};
}
constexpr auto kDividePow10 = MakeDividers(std::make_integer_sequence<int, 19>{});

constexpr Extended kBelowTenTo18 = ExactExtended(1999999999999999999, -1);

// Steps 1 to 5: the 18-digit form as one integer below 10^18 (leading zeros implied), and E.
// False for the zero form.
[[gnu::always_inline]] inline bool EighteenDigitInteger(Extended v, std::uint64_t& whole, int& exponent) {
  int binaryExponent = 0;
  if (!NormalBinaryExponent(v, binaryExponent)) return false;  // zero or subnormal

  // 19728 / 65536 = 0.301025390625, just below log10(2) = 0.30102999…
  exponent = FloorDiv(binaryExponent * 19728, 65536) + 1;
  const Extended scaled = ScaleByPow10(v < 0 ? -v : v, 18 - exponent);
  // Steps 4 and 5. Below 10^18 − 1/2 the first rounding stays below 10^18 and the second changes
  // nothing, so one rounding to an integer does both (10^18 − 1/2 is exact: the unit in the last
  // place there is 1/16).
  if (scaled < kBelowTenTo18) {
    whole = static_cast<std::uint64_t>(RoundToInteger(scaled));
  } else {
    whole = static_cast<std::uint64_t>(RoundToInteger(RoundToWhole(scaled) / 10));
    ++exponent;
  }
  if (whole >= kPow10[18]) {
    // Only a value within half a unit of 10^19 after the first rounding gets here; its 18 digits
    // are those of the next power of ten.
    whole = kPow10[17];
    ++exponent;
  }
  return true;
}

}  // namespace

bool EighteenDigitForm(Extended v, char (&digits)[18], int& exponent) {
  std::uint64_t whole = 0;
  if (!EighteenDigitInteger(v, whole, exponent)) return false;
  WriteDigits(whole, 18, digits);
  return true;
}

// Steps 6 to 8 on the integer: the digits before the cut are whole / 10^(18 − cut), and the digit
// at the cut is 5 or more exactly when the remainder is at least 5 · 10^(17 − cut).
DecimalForm MakeDecimalForm(Extended v, int precision, int decimals) {
  DecimalForm form;
  std::uint64_t whole = 0;
  int exponent = 0;
  if (!EighteenDigitInteger(v, whole, exponent)) return form;

  int cut = exponent + decimals;
  if (cut < 0) return form;
  cut = std::min({cut, precision, 18});

  const std::uint64_t unit = kPow10[18 - cut];
  std::uint64_t kept = kDividePow10[static_cast<std::size_t>(18 - cut)](whole);
  if (cut < 18 && whole - kept * unit >= 5 * (unit / 10)) {
    ++kept;  // half away from zero
    if (kept == kPow10[cut]) {
      // The carry ran past the first digit.
      form.digits[0] = '1';
      form.count = 1;
      form.exponent = exponent + 1;
      form.negative = v < 0;
      return form;
    }
  }
  if (kept == 0) return form;  // nothing left: zero, without a sign
  int count = cut;
  while (kept % 10 == 0) {
    kept /= 10;
    --count;
  }
  WriteDigits(kept, count, form.digits);
  form.count = count;
  form.exponent = exponent;
  form.negative = v < 0;
  return form;
}

}  // namespace numtext
