// The extended type: every extended-precision value of the program is an `Extended`.
//
// Its format is the x87 80-bit one (1 sign bit, 15-bit exponent with bias 16383, 64-bit
// significand with an explicit leading bit), every operation rounded to nearest with ties to
// even. Two back ends give it, chosen when building (the CMake cache entry TRIVEKTA_EXTENDED):
//   x87   `long double` of GCC and Clang on x86, which is that format in hardware
//         (x87_extended.h); the default where it exists;
//   soft  SoftExtended, the same format in integer arithmetic (soft_extended.h); the default
//         everywhere else (ARM64, MSVC), and bit for bit the same results.
// Callers use only what both offer: the four operations, comparisons, widening from double and
// integers, static_cast<double>, std::numeric_limits, and the helpers IsNaN, IsInf, SignBit,
// Abs, CopySign, BitsOf, NormalBinaryExponent, RoundToWhole, RoundToInteger and ExactExtended.
#pragma once

#include <bit>
#include <cstdint>

#include "numtext/soft_extended.h"

// The x87 unit's format: 64-bit significand, exponents to 16383. m68k's long double has the same
// numbers but not the unit, so the processor is asked too.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__LDBL_MANT_DIG__) && defined(__LDBL_MAX_EXP__)
#if __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384
#define TRIVEKTA_LONG_DOUBLE_IS_X87 1
#include "numtext/x87_extended.h"
#endif
#endif

namespace numtext {

#if defined(TRIVEKTA_EXTENDED_SOFT) && TRIVEKTA_EXTENDED_SOFT
using Extended = SoftExtended;
inline constexpr const char* kExtendedBackEnd = "soft";
#elif defined(TRIVEKTA_LONG_DOUBLE_IS_X87)
using Extended = long double;
inline constexpr const char* kExtendedBackEnd = "x87";
#else
#error "long double is not the x87 80-bit format here: build with TRIVEKTA_EXTENDED=soft"
#endif

// m · 2^exp2 for a value inside the normal range: exact, and usable in constant tables.
//   ExactExtended(10, 0)                    -> 10
//   ExactExtended(1999999999999999999, -1)  -> 10^18 − 1/2
constexpr Extended ExactExtended(std::uint64_t m, int exp2) {
#if defined(TRIVEKTA_EXTENDED_SOFT) && TRIVEKTA_EXTENDED_SOFT
  if (m == 0) return SoftExtended{};
  const int shift = std::countl_zero(m);
  return SoftExtended::Make(false, SoftExtended::kBias + 63 - shift + exp2, m << shift);
#else
  return ExactLongDouble(m, exp2);
#endif
}

}  // namespace numtext
