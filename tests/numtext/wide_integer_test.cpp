// The portable 128-bit multiply and divide against the compiler's own `unsigned __int128`, so that
// a build without it (MSVC) computes what the tested builds compute.
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "numtext/wide_integer.h"

namespace {

using numtext::wide::Divide128Portable;
using numtext::wide::Multiply64Portable;

#if defined(__SIZEOF_INT128__)

TEST(WideInteger, PortableVersionsMatchInt128) {
  std::mt19937_64 random(5);
  // Operands with runs of ones and zeros as well as random ones: the divide's digit corrections
  // happen mostly there.
  auto operand = [&random] {
    const std::uint64_t r = random();
    switch (r % 4) {
      case 0:
        return ~std::uint64_t{0} >> (random() % 64);
      case 1:
        return (std::uint64_t{1} << 63) | (random() & 0xFFFFFFFFu);
      default:
        return random() >> (random() % 64);
    }
  };
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t a = operand(), b = operand();
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    const auto p = Multiply64Portable(a, b);
    ASSERT_EQ(p.high, static_cast<std::uint64_t>(product >> 64)) << a << " * " << b;
    ASSERT_EQ(p.low, static_cast<std::uint64_t>(product)) << a << " * " << b;

    const std::uint64_t divisor = b == 0 ? 1 : b;
    const std::uint64_t high = a % divisor;  // the quotient must fit 64 bits
    const std::uint64_t low = operand();
    const unsigned __int128 n = (static_cast<unsigned __int128>(high) << 64) | low;
    const auto q = Divide128Portable(high, low, divisor);
    ASSERT_EQ(q.quotient, static_cast<std::uint64_t>(n / divisor)) << high << ":" << low << " / " << divisor;
    ASSERT_EQ(q.remainder, static_cast<std::uint64_t>(n % divisor)) << high << ":" << low << " / " << divisor;
  }
}

#else

TEST(WideInteger, PortableVersionsMatchInt128) { GTEST_SKIP() << "this compiler has no unsigned __int128 to compare with"; }

#endif

TEST(WideInteger, WorkedExamples) {
  const auto p = Multiply64Portable(std::uint64_t{1} << 63, 6);
  EXPECT_EQ(p.high, 3u);
  EXPECT_EQ(p.low, 0u);
  const auto q = Divide128Portable(1, 0, 3);
  EXPECT_EQ(q.quotient, 6148914691236517205u);
  EXPECT_EQ(q.remainder, 1u);
  const auto largest = Divide128Portable(~std::uint64_t{0} - 1, ~std::uint64_t{0}, ~std::uint64_t{0});
  EXPECT_EQ(largest.quotient, ~std::uint64_t{0});
  EXPECT_EQ(largest.remainder, ~std::uint64_t{0} - 1);
}

}  // namespace
