#include "numtext/decimal_form.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "numtext/bit_cast.h"
#include "numtext/pow10.h"
#include "numtext/wide_integer.h"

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

// x / 10^K rounded half away from zero.
template <int K>
std::uint64_t RoundedHalfUp(std::uint64_t x) {
  constexpr std::uint64_t kUnit = kPow10[K];
  const std::uint64_t kept = x / kUnit;
  return kept + (x - kept * kUnit >= kUnit / 2 ? 1 : 0);
}

constexpr Extended kBelowTenTo18 = ExactExtended(1999999999999999999, -1);

// 2^63: bit 63 of a word below a 64-bit significand is worth half its last bit.
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

// x rounded to a whole number after dropping its lowest `bits` bits (1 to 63): to nearest, ties
// to even.
constexpr std::uint64_t ShiftRoundedToEven(std::uint64_t x, int bits) {
  const std::uint64_t kept = x >> bits;
  const std::uint64_t rest = x & ((std::uint64_t{1} << bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (bits - 1);
  // Without branches: the fraction is a coin toss, so a branch on it is mispredicted half the time.
  return kept + ((rest + (kept & 1)) > half ? 1 : 0);  // rest < 2^63: no overflow
}

// 10^n for n = 0 … 27 as a 64-bit significand with its leading bit set and the binary exponent
// of its top bit: 10^n = significand · 2^(top − 63). All exact: 10^n = 5^n · 2^n and
// 5^27 = 7450580596923828125 < 2^63.
struct ExactPower {
  std::uint64_t significand;
  int top;
};
constexpr int kLargestExactPower = 27;
constexpr auto kExactPowers = [] {
  std::array<ExactPower, kLargestExactPower + 1> powers{};
  std::uint64_t five = 1;
  for (int n = 0; n <= kLargestExactPower; ++n) {
    const int shift = std::countl_zero(five);
    powers[static_cast<std::size_t>(n)] = {five << shift, 63 - shift + n};
    five *= 5;
  }
  return powers;
}();

// Steps 3 to 5 for a normal value whose scaling is one multiplication by an exact power of ten
// (18 − E from 0 to 27: magnitudes from about 10^-10 to 10^18, every number a solve meets), in
// integer arithmetic. Each rounding of the Extended route is done on the same bits, so the result
// is that route's, on either back end (the decimal-form test holds the two together):
//   3. s = significand · 10^n, rounded to 64 bits (ties to even);
//   4. s rounded to a whole number; at 10^18 or more (also for s >= 2^63, already whole) that
//      whole number is divided by 10, the quotient rounded to 64 bits;
//   5. that quotient rounded to a whole number.
// For 0.00005: E = −4, n = 22, and the 18 digits are 500000000000000024.
std::uint64_t ScaledWholeNumber(std::uint64_t significand, int binaryExponent, int n, int& exponent) {
  const ExactPower power = kExactPowers[static_cast<std::size_t>(n)];
  // The product lies in [2^126, 2^128); its top 64 bits with the rest as the rounding bits.
  const wide::Product p = wide::Multiply64(significand, power.significand);
  // Shifted left by one where bit 127 is clear. Both this and the rounding are done without
  // branches, which would be mispredicted on random bits.
  const auto shift = static_cast<int>(1 - (p.high >> 63));
  int top = binaryExponent + power.top + 1 - shift;  // 2^top <= s < 2^(top + 1)
  std::uint64_t s = (p.high << shift) | ((p.low >> 63) & static_cast<std::uint64_t>(shift));
  const std::uint64_t rest = p.low << shift;
  s += static_cast<std::uint64_t>((rest > kHalf) | ((rest == kHalf) & static_cast<bool>(s & 1)));
  if (s == 0) [[unlikely]] {  // all ones rounded up: the next power of two
    s = kHalf;
    ++top;
  }
  // s = significand · 2^(top − 63), and s >= 10^17, so top >= 56.
  std::uint64_t whole = top < 63 ? ShiftRoundedToEven(s, 63 - top) : s;
  if (top < 63 && whole < kPow10[18]) return whole;  // s below 10^18 − 1/2 (a tie there goes up)

  // whole / 10 = quotient + remainder / 10, rounded to the 64 bits that its size leaves: the
  // quotient has 57 to 61 bits, so `fraction` = 3 to 7 bits of the remainder's tenths are kept.
  ++exponent;
  const std::uint64_t quotient = whole / 10;
  const auto remainder = static_cast<unsigned>(whole % 10);
  const int fraction = std::countl_zero(quotient);
  const unsigned scaledRemainder = remainder << fraction;
  const unsigned tenths = scaledRemainder / 10;
  const unsigned below = scaledRemainder % 10;  // in units of 1/10 of the last bit
  std::uint64_t rounded = (quotient << fraction) + tenths;
  if (below > 5 || (below == 5 && (tenths & 1) != 0)) ++rounded;  // cannot carry past 64 bits
  return ShiftRoundedToEven(rounded, fraction);
}

// Steps 1 to 5: the 18-digit form as one integer below 10^18 (leading zeros implied), and E.
// False for the zero form.
[[gnu::always_inline]] inline bool EighteenDigitInteger(Extended v, std::uint64_t& whole, int& exponent) {
  const ExtendedBits bits = BitsOf(v);
  const int biased = bits.signExponent & 0x7FFF;
  if (biased == 0 || biased == 0x7FFF) return false;  // zero or subnormal
  const int binaryExponent = biased - 16383;

  // 19728 / 65536 = 0.301025390625, just below log10(2) = 0.30102999…
  exponent = FloorDiv(binaryExponent * 19728, 65536) + 1;
  const int n = 18 - exponent;
  if (n >= 0 && n <= kLargestExactPower) {
    whole = ScaledWholeNumber(bits.significand, binaryExponent, n, exponent);
  } else {
    const Extended scaled = ScaleByPow10(v < 0 ? -v : v, n);
    // Steps 4 and 5. Below 10^18 − 1/2 the first rounding stays below 10^18 and the second
    // changes nothing, so one rounding to an integer does both (10^18 − 1/2 is exact: the unit in
    // the last place there is 1/16).
    if (scaled < kBelowTenTo18) {
      whole = static_cast<std::uint64_t>(RoundToInteger(scaled));
    } else {
      whole = static_cast<std::uint64_t>(RoundToInteger(RoundToWhole(scaled) / 10));
      ++exponent;
    }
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

// Steps 1 to 5 for a double. A normal double's bits give the extended significand and exponent
// at once (its 53 bits at the top, 11 zeros below), without going through the Extended type.
bool EighteenDigitIntegerOfDouble(double v, std::uint64_t& whole, int& exponent) {
  const auto bits = BitCast<std::uint64_t>(v);
  const auto field = static_cast<int>((bits >> 52) & 0x7FF);
  if (field == 0 || field == 0x7FF) return EighteenDigitInteger(v, whole, exponent);  // zero, subnormal
  const int binaryExponent = field - 1023;
  exponent = FloorDiv(binaryExponent * 19728, 65536) + 1;
  const int n = 18 - exponent;
  if (n < 0 || n > kLargestExactPower) return EighteenDigitInteger(v, whole, exponent);
  whole = ScaledWholeNumber(kHalf | (bits << 11), binaryExponent, n, exponent);
  if (whole >= kPow10[18]) {
    whole = kPow10[17];
    ++exponent;
  }
  return true;
}

bool FixedLayoutDigits(double v, std::uint64_t& n) {
  std::uint64_t whole = 0;
  int exponent = 0;
  n = 0;
  if (!EighteenDigitIntegerOfDouble(v, whole, exponent)) return true;
  if (exponent > 6) return false;  // 10^6 or more before rounding
  const int cut = std::min(exponent + 4, 6);
  if (cut < 0) return true;
  // The digits before the cut, rounded half away from zero on the digit at the cut; each divisor
  // a constant (see kDividePow10). A carry past the first digit leaves 10^cut, which is what the
  // form "1" with E + 1 stands for.
  std::uint64_t kept = 0;
  switch (cut) {
    case 0:
      kept = whole >= 5 * kPow10[17] ? 1 : 0;
      break;
    case 1:
      kept = RoundedHalfUp<17>(whole);
      break;
    case 2:
      kept = RoundedHalfUp<16>(whole);
      break;
    case 3:
      kept = RoundedHalfUp<15>(whole);
      break;
    case 4:
      kept = RoundedHalfUp<14>(whole);
      break;
    case 5:
      kept = RoundedHalfUp<13>(whole);
      break;
    default:
      kept = RoundedHalfUp<12>(whole);
      break;
  }
  // Zeros from the cut up to the fourth decimal: E + 4 − cut of them.
  for (int i = exponent + 4 - cut; i > 0; --i) kept *= 10;
  if (kept >= kPow10[10]) return false;  // 10^6 or more: the exponent form
  n = kept;
  return true;
}

namespace {

// Steps 6 to 8 on the integer: the digits before the cut are whole / 10^(18 − cut), and the digit
// at the cut is 5 or more exactly when the remainder is at least 5 · 10^(17 − cut).
DecimalForm FormOfEighteenDigits(std::uint64_t whole, int exponent, bool negative, int precision, int decimals) {
  DecimalForm form;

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
      form.negative = negative;
      return form;
    }
  }
  if (kept == 0) return form;  // nothing left: zero, without a sign
  // Trailing zeros, eight at a time and then four, two and one: a general text of a short number
  // has a dozen of them.
  int count = cut;
  while (kept % 100000000 == 0) {
    kept /= 100000000;
    count -= 8;
  }
  for (const auto& [unit, digits] : {std::pair{10000u, 4}, std::pair{100u, 2}, std::pair{10u, 1}}) {
    if (kept % unit == 0) {
      kept /= unit;
      count -= digits;
    }
  }
  WriteDigits(kept, count, form.digits);
  form.count = count;
  form.exponent = exponent;
  form.negative = negative;
  return form;
}

}  // namespace

DecimalForm MakeDecimalForm(Extended v, int precision, int decimals) {
  std::uint64_t whole = 0;
  int exponent = 0;
  if (!EighteenDigitInteger(v, whole, exponent)) return {};
  return FormOfEighteenDigits(whole, exponent, v < 0, precision, decimals);
}

DecimalForm MakeDecimalForm(double v, int precision, int decimals) {
  std::uint64_t whole = 0;
  int exponent = 0;
  if (!EighteenDigitIntegerOfDouble(v, whole, exponent)) return {};
  return FormOfEighteenDigits(whole, exponent, v < 0, precision, decimals);
}

}  // namespace numtext
