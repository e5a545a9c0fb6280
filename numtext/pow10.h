// Powers of ten in extended precision, and scaling by them.
//
// Three tables, each entry the Extended value nearest to the exact power (ties to even):
//   kPow10Small[i]  = 10^i         i = 0 … 31   (10^0 … 10^27 are exact: 5^27 < 2^64)
//   kPow10Medium[k] = 10^(32·k)    k = 1 … 15   (index 0 unused)
//   kPow10Large[k]  = 10^(512·k)   k = 1 … 9    (index 0 unused)
// They are stored as 64-bit significands and binary exponents made with exact integer arithmetic
// (so no compiler's reading of a decimal literal decides them); a test recomputes each entry.
#pragma once

#include <limits>

#include "numtext/extended.h"

namespace numtext {

extern const Extended kPow10Small[32];
extern const Extended kPow10Medium[16];
extern const Extended kPow10Large[10];

// v · 10^n for n > 0, v / 10^(−n) for n < 0, in three steps, each rounded to extended:
// by 10^(|n| mod 32), then by 10^(32·((|n| div 32) mod 16)) unless that index is 0, then by
// 10^(512·(|n| div 512)) unless that index is 0. |n| >= 5120 gives ±infinity for n > 0 (zero
// stays zero) and a zero of v's sign for n < 0.
//   ScaleByPow10(1.5, 2)    -> 150
//   ScaleByPow10(3, -1)     -> 0.3 rounded to extended (one division)
//   ScaleByPow10(1, 5000)   -> 10^5000 overflows: +infinity

// Inline: it runs for every number a solve writes or reads, and an Extended argument passed by
// the calling convention goes through memory.
inline Extended ScaleByPow10(Extended v, long long n) {
  if (n == 0) return v;
  const unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  if (m >= 5120) {
    if (n < 0) return CopySign(Extended{0}, v);
    return v == 0 ? v : CopySign(std::numeric_limits<Extended>::infinity(), v);
  }
  const unsigned medium = (m / 32) % 16;
  const unsigned large = static_cast<unsigned>(m / 512);
  if (n > 0) {
    v *= kPow10Small[m % 32];
    if (medium != 0) v *= kPow10Medium[medium];
    if (large != 0) v *= kPow10Large[large];
  } else {
    v /= kPow10Small[m % 32];
    if (medium != 0) v /= kPow10Medium[medium];
    if (large != 0) v /= kPow10Large[large];
  }
  return v;
}

}  // namespace numtext
