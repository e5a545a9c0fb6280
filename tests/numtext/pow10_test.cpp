// The stored powers of ten against exact integer arithmetic, and the order of scaling steps.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/pow10.h"

namespace {

using numtext::Extended;

// An unsigned integer as little-endian 32-bit limbs: just enough arithmetic to build 10^n.
struct BigInt {
  std::vector<std::uint32_t> limbs{1};

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  int BitLength() const {
    int top = 31;
    while (top > 0 && ((limbs.back() >> top) & 1U) == 0) --top;
    return static_cast<int>(limbs.size() - 1) * 32 + top + 1;
  }
  bool Bit(int i) const { return i >= 0 && ((limbs[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1U) != 0; }
};

// The exact power rounded to a 64-bit significand, ties to even: significand and exponent such
// that the value is significand · 2^exponent.
void NearestExtended(int n, std::uint64_t& significand, int& exponent) {
  BigInt power;
  for (int i = 0; i < n; ++i) power.MultiplyBy(10);
  const int length = power.BitLength();
  const int shift = length > 64 ? length - 64 : 0;
  significand = 0;
  for (int i = length - 1; i >= shift; --i) significand = (significand << 1) | (power.Bit(i) ? 1U : 0U);
  exponent = shift;
  if (shift == 0) return;
  const bool half = power.Bit(shift - 1);
  bool belowHalfNonZero = false;
  for (int i = 0; i < shift - 1 && !belowHalfNonZero; ++i) belowHalfNonZero = power.Bit(i);
  if (half && (belowHalfNonZero || (significand & 1U) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of 64 bits
      significand = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
}

void ExpectNearest(Extended stored, int n) {
  std::uint64_t significand = 0;
  int exponent = 0;
  NearestExtended(n, significand, exponent);
  // Left-align the expected significand so that both read as 1.xxx · 2^k.
  while ((significand >> 63) == 0) {
    significand <<= 1;
    --exponent;
  }
  // The stored bits: significand · 2^(biased exponent − 16383 − 63).
  const numtext::ExtendedBits bits = numtext::BitsOf(stored);
  EXPECT_EQ(bits.significand, significand) << "10^" << n;
  EXPECT_EQ((bits.signExponent & 0x7FFF) - 16383 - 63, exponent) << "10^" << n;
}

TEST(Pow10Tables, EachEntryIsTheExtendedNearestToTheExactPower) {
  for (int i = 0; i < 32; ++i) ExpectNearest(numtext::kPow10Small[i], i);
  for (int k = 1; k < 16; ++k) ExpectNearest(numtext::kPow10Medium[k], 32 * k);
  for (int k = 1; k < 10; ++k) ExpectNearest(numtext::kPow10Large[k], 512 * k);
}

TEST(ScaleByPow10, StepsRunSmallThenMediumThenLargeEachRounded) {
  struct Case {
    Extended value;
    long long n;
    Extended expected;
  };
  using numtext::kPow10Large;
  using numtext::kPow10Medium;
  using numtext::kPow10Small;
  const Extended three = 3;
  const Case cases[] = {
      {1.5, 2, 150},
      {1.5, 0, 1.5},
      {three, -1, three / 10},
      // 1000 = 8 + 32·(31 mod 16) + 512·1: three roundings, in this order.
      {three, 1000, ((three * kPow10Small[8]) * kPow10Medium[15]) * kPow10Large[1]},
      {three, -1000, ((three / kPow10Small[8]) / kPow10Medium[15]) / kPow10Large[1]},
      {three, 64, three * kPow10Medium[2]},
  };
  for (const Case& c : cases) EXPECT_EQ(numtext::ScaleByPow10(c.value, c.n), c.expected) << c.n;
}

TEST(ScaleByPow10, ExponentsFrom5120OnSaturate) {
  EXPECT_TRUE(numtext::IsInf(numtext::ScaleByPow10(1, 5120)));
  EXPECT_EQ(numtext::ScaleByPow10(1, -5120), 0);
  EXPECT_TRUE(numtext::SignBit(numtext::ScaleByPow10(-1, -6000)));
  EXPECT_TRUE(numtext::IsInf(numtext::ScaleByPow10(1, 5000))) << "10^5000 is beyond the extended range";
  EXPECT_EQ(numtext::ScaleByPow10(1, -5000), 0) << "10^-5000 underflows to zero";
}

}  // namespace
