// The 128-bit multiply and divide, portable and fast (the machine's divide instruction), against
// the compiler's own `unsigned __int128`, so that every build computes the same.
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "numtext/wide_integer.h"

namespace {

using numtext::wide::Divide128;
using numtext::wide::Divide128Portable;
using numtext::wide::Multiply64;
using numtext::wide::Multiply64Portable;
using numtext::wide::Product;
using numtext::wide::Quotient;

// Pairs a name with a multiply and a divide, so that every check runs over both implementations in
// one loop and names the failing one.
struct Versions {
  const char* name;
  Product (*multiply)(std::uint64_t, std::uint64_t);
  Quotient (*divide)(std::uint64_t, std::uint64_t, std::uint64_t);
};
// Both entries get identical operands in every round, portable first.
constexpr Versions kVersions[] = {{"portable", Multiply64Portable, Divide128Portable}, {"fast", Multiply64, Divide128}};

#if defined(__SIZEOF_INT128__)

// Each round checks the full 128-bit product of a and b, then the quotient and remainder of
// high:low by divisor, against unsigned __int128.
TEST(WideInteger, BothVersionsMatchInt128) {
  std::mt19937_64 random(5);
  // Operands with runs of ones and zeros as well as random ones: the divide's digit corrections
  // happen mostly there.
  auto operand = [&random] {
    const std::uint64_t r = random();
    switch (r % 4) {
      case 0:
        // All ones shifted right by 0 to 63: a single run of 64 down to 1 ones.
        return ~std::uint64_t{0} >> (random() % 64);
      case 1:
        // Top bit set, 31 zero bits, then 32 random bits.
        return (std::uint64_t{1} << 63) | (random() & 0xFFFFFFFFu);
      default:
        // A random value shifted right by up to 63 places, which may leave it 0 or 1.
        return random() >> (random() % 64);
    }
  };
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t a = operand(), b = operand();
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    // A zero b would divide by zero, so 1 is used instead.
    const std::uint64_t divisor = b == 0 ? 1 : b;
    // Because high < divisor, n < divisor · 2^64, so n / divisor < 2^64; with divisor 1, high is
    // 0.
    const std::uint64_t high = a % divisor;  // the quotient must fit 64 bits
    const std::uint64_t low = operand();
    const unsigned __int128 n = (static_cast<unsigned __int128>(high) << 64) | low;
    for (const Versions& version : kVersions) {
      const auto p = version.multiply(a, b);
      // ASSERT ends the test at the first mismatch and prints the operands of that case.
      ASSERT_EQ(p.high, static_cast<std::uint64_t>(product >> 64)) << version.name << " " << a << " * " << b;
      ASSERT_EQ(p.low, static_cast<std::uint64_t>(product)) << version.name << " " << a << " * " << b;
      const auto q = version.divide(high, low, divisor);
      ASSERT_EQ(q.quotient, static_cast<std::uint64_t>(n / divisor))
          << version.name << " " << high << ":" << low << " / " << divisor;
      ASSERT_EQ(q.remainder, static_cast<std::uint64_t>(n % divisor))
          << version.name << " " << high << ":" << low << " / " << divisor;
    }
  }
}

#else

// Skipping, rather than passing empty, shows in the log that nothing was compared.
TEST(WideInteger, BothVersionsMatchInt128) { GTEST_SKIP() << "this compiler has no unsigned __int128 to compare with"; }

#endif

TEST(WideInteger, WorkedExamples) {
  for (const Versions& version : kVersions) {
    SCOPED_TRACE(version.name);
    // 2^63 · 6 = 3 · 2^64, so the high word is 3 and the low word is 0.
    const auto p = version.multiply(std::uint64_t{1} << 63, 6);
    EXPECT_EQ(p.high, 3u);
    EXPECT_EQ(p.low, 0u);
    // 2^64 / 3: 3 · 6148914691236517205 = 2^64 − 1, leaving remainder 1.
    const auto q = version.divide(1, 0, 3);
    EXPECT_EQ(q.quotient, 6148914691236517205u);
    EXPECT_EQ(q.remainder, 1u);
    // The largest high allowed below divisor 2^64 − 1: n = (2^64 − 1)² + 2^64 − 2, so the quotient
    // is 2^64 − 1 and the remainder 2^64 − 2.
    const auto largest = version.divide(~std::uint64_t{0} - 1, ~std::uint64_t{0}, ~std::uint64_t{0});
    EXPECT_EQ(largest.quotient, ~std::uint64_t{0});
    EXPECT_EQ(largest.remainder, ~std::uint64_t{0} - 1);
  }
}

}  // namespace
