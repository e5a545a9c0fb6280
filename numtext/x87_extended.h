// The x87 back end of the extended type: GCC's and Clang's `long double` on x86, which is the
// 80-bit format itself, and the helpers that the number core uses on it. The same helpers exist
// for SoftExtended (soft_extended.h), so that code and tests are written once for either.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numtext/soft_extended.h"

namespace numtext {

inline constexpr bool kLongDoubleIsX87 =
    std::numeric_limits<long double>::is_iec559 && std::numeric_limits<long double>::digits == 64 &&
    std::numeric_limits<long double>::max_exponent == 16384 && std::numeric_limits<long double>::min_exponent == -16381;
static_assert(kLongDoubleIsX87, "long double is not the x87 80-bit format here");

inline bool IsNaN(long double x) { return std::isnan(x); }
inline bool IsInf(long double x) { return std::isinf(x); }
inline bool SignBit(long double x) { return std::signbit(x); }
inline long double Abs(long double x) { return std::fabs(x); }
inline long double CopySign(long double magnitude, long double sign) { return std::copysign(magnitude, sign); }

// The 80 bits, from the little-endian x87 layout: bytes 0-7 significand, 8-9 sign and exponent.
inline ExtendedBits BitsOf(long double x) {
  ExtendedBits bits;
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof bytes);
  std::memcpy(&bits.significand, bytes, 8);
  bits.signExponent = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
  return bits;
}

inline long double X87FromBits(ExtendedBits bits) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.significand, 8);
  bytes[8] = static_cast<unsigned char>(bits.signExponent & 0xFF);
  bytes[9] = static_cast<unsigned char>(bits.signExponent >> 8);
  long double x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

// Binary exponent e of a finite, normal, non-zero value: 2^e <= |v| < 2^(e+1).
// Returns false for zero, subnormals, infinities and NaN.
inline bool NormalBinaryExponent(long double v, int& e) {
  const unsigned biased = BitsOf(v).signExponent & 0x7FFFu;
  if (biased == 0 || biased == 0x7FFF) return false;
  e = static_cast<int>(biased) - 16383;
  return true;
}

// Rounds a non-negative value to a whole number, to nearest with ties to even, in the current
// rounding mode. Adding 2^63 leaves no fraction bits in a 64-bit significand.
// (Without value-changing optimisations the compiler keeps both operations.)
inline long double RoundToWhole(long double v) {
  constexpr long double kTwoTo63 = 0x1p63L;
  if (v >= kTwoTo63) return v;
  const long double shifted = v + kTwoTo63;
  return shifted - kTwoTo63;
}

// v rounded to an integer, to nearest with ties to even (the current rounding mode), for
// |v| < 2^63. On the x87 unit one store does it; the plain conversion would truncate, which
// means switching the unit's rounding mode twice.
inline std::int64_t RoundToInteger(long double v) {
  std::int64_t result;
  __asm__("fistpll %0" : "=m"(result) : "t"(v) : "st");
  return result;
}

// m · 2^exp2, for a value that long double holds exactly (the stored tables and constants).
constexpr long double ExactLongDouble(std::uint64_t m, int exp2) {
  long double v = static_cast<long double>(m);
  for (; exp2 >= 64; exp2 -= 64) v *= 0x1p64L;
  for (; exp2 <= -64; exp2 += 64) v *= 0x1p-64L;
  const auto step = static_cast<long double>(std::uint64_t{1} << (exp2 < 0 ? -exp2 : exp2));
  return exp2 < 0 ? v / step : v * step;
}

}  // namespace numtext
