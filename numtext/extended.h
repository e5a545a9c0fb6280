// The extended type: every extended-precision value of the program is an `Extended`.
//
// Today it is the x87 80-bit format (1 sign bit, 15-bit exponent with bias 16383, 64-bit
// significand with an explicit leading bit), reached through GCC's `long double` on x86-64.
// Everything that depends on that format lives in this header, so that a software model of the
// same format can take its place later without touching the callers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace numtext {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::is_iec559, "Extended must be an IEEE-style binary format");
static_assert(std::numeric_limits<Extended>::digits == 64, "Extended needs a 64-bit significand (x87 80-bit format)");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::min_exponent == -16381,
              "Extended needs the 15-bit exponent range of the x87 80-bit format");

// 2^63: at and above it every Extended is a whole number (the unit in the last place is >= 1).
inline constexpr Extended kTwoTo63 = 9223372036854775808.0L;

// Binary exponent e of a finite, normal, non-zero value: 2^e <= |v| < 2^(e+1).
// Returns false for zero, subnormals, infinities and NaN.
inline bool NormalBinaryExponent(Extended v, int& e) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &v, sizeof bytes);
  // Little-endian x87 layout: bytes 0-7 significand, bytes 8-9 sign and biased exponent.
  const unsigned biased = (static_cast<unsigned>(bytes[9] & 0x7F) << 8) | bytes[8];
  if (biased == 0 || biased == 0x7FFF) return false;
  e = static_cast<int>(biased) - 16383;
  return true;
}

// Rounds a non-negative value to a whole number, to nearest with ties to even, in the current
// rounding mode. Adding 2^63 leaves no fraction bits in a 64-bit significand.
// (Without value-changing optimisations the compiler keeps both operations.)
inline Extended RoundToWhole(Extended v) {
  if (v >= kTwoTo63) return v;
  const Extended shifted = v + kTwoTo63;
  return shifted - kTwoTo63;
}

// v rounded to an integer, to nearest with ties to even (the current rounding mode), for
// |v| < 2^63. On the x87 unit one store does it; the plain conversion would truncate, which
// means switching the unit's rounding mode twice.
inline std::int64_t RoundToInteger(Extended v) {
#if defined(__x86_64__) || defined(__i386__)
  std::int64_t result;
  __asm__("fistpll %0" : "=m"(result) : "t"(v) : "st");
  return result;
#else
  return static_cast<std::int64_t>(std::nearbyint(v));
#endif
}

}  // namespace numtext
