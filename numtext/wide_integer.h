// The two pieces of 128-bit arithmetic that the software extended type needs: the full product of
// two 64-bit numbers, and the quotient and remainder of a 128-bit number by a 64-bit one.
//
// The portable versions are built from 32-bit halves; the fast ones (below) use the machine where
// it helps. Both are always compiled, so that a test holds the portable ones to the same results.
//   Multiply64(2^63, 6)                    -> high 3, low 0
//   Divide128(high 1, low 0, 3)            -> quotient 6148914691236517205, remainder 1
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace numtext::wide {

struct Product {
  std::uint64_t high;
  std::uint64_t low;
};

struct Quotient {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// a · b, schoolbook on 32-bit halves.
constexpr Product Multiply64Portable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highHigh = aHigh * bHigh;
  // The middle column collects three numbers below 2^32 each, so it cannot overflow 64 bits.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

// (high · 2^64 + low) / divisor for high < divisor (so the quotient fits 64 bits): long division
// in base 2^32 with the divisor shifted until its top bit is set (two estimated digits, each
// corrected at most twice).
constexpr Quotient Divide128Portable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const int shift = std::countl_zero(divisor);
  divisor <<= shift;
  if (shift != 0) {
    high = (high << shift) | (low >> (64 - shift));
    low <<= shift;
  }
  const std::uint64_t divisorHigh = divisor >> 32, divisorLow = divisor & 0xFFFFFFFFu;
  const std::uint64_t lowHigh = low >> 32, lowLow = low & 0xFFFFFFFFu;

  // One quotient digit of (top · 2^32 + next) / divisor, with top < divisor.
  auto digit = [&](std::uint64_t top, std::uint64_t next) {
    std::uint64_t q = top / divisorHigh;
    std::uint64_t r = top - q * divisorHigh;
    while (q >= kBase || q * divisorLow > ((r << 32) | next)) {
      --q;
      r += divisorHigh;
      if (r >= kBase) break;
    }
    return q;
  };
  const std::uint64_t q1 = digit(high, lowHigh);
  const std::uint64_t middle = ((high << 32) | lowHigh) - q1 * divisor;
  const std::uint64_t q0 = digit(middle, lowLow);
  const std::uint64_t remainder = ((middle << 32) | lowLow) - q0 * divisor;
  return {(q1 << 32) | q0, remainder >> shift};
}

// The full product: one instruction on a 64-bit machine with `unsigned __int128`; elsewhere
// (a 32-bit target such as WebAssembly, where that type is a library call) the halves inline.
#if defined(__SIZEOF_INT128__) && UINTPTR_MAX > 0xFFFFFFFFu

constexpr Product Multiply64(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

#else

constexpr Product Multiply64(std::uint64_t a, std::uint64_t b) { return Multiply64Portable(a, b); }

#endif

// The division never calls the compiler's 128-bit division (a library routine that must handle
// any 128-bit divisor): on x86-64 it is one `divq`, which cannot fault because high < divisor;
// elsewhere the long division above.
constexpr Quotient Divide128(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (!std::is_constant_evaluated()) {
    std::uint64_t quotient = 0, remainder = 0;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
    return {quotient, remainder};
  }
#endif
  return Divide128Portable(high, low, divisor);
}

}  // namespace numtext::wide
