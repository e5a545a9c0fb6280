// The portable shortest double text against the standard library's std::to_chars, which the
// native build uses and the WebAssembly build (without it) must match byte for byte.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "report/shortest_double.h"

namespace {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string Standard(double value) {
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string Portable(double value) {
  std::string text;
  report::AppendShortestDoublePortable(value, text);
  return text;
}

double FromBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

TEST(ShortestDouble, NamedCases) {
  // Ties between the forms, powers of two (closer neighbours below), whole numbers past 2^53,
  // the ends of the range.
  const double cases[] = {0.0,
                          -0.0,
                          0.1,
                          -1.886,
                          1e20,
                          1e21,
                          1e22,
                          1e23,
                          0.0001,
                          0.001,
                          123456,
                          5e-324,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          9007199254740993.0,
                          5234056896968654848.0,
                          0x1p-1022,
                          0x1p60,
                          0x1p-60,
                          1.0 / 3,
                          2.0 / 3,
                          std::ldexp(1.0, 1023),
                          100,
                          1000000,
                          1234e12,
                          0.3,
                          1e-5,
                          12.5,
                          -0.0001,
                          std::numeric_limits<double>::infinity()};
  for (const double value : cases) EXPECT_EQ(Portable(value), Standard(value)) << value;
}

TEST(ShortestDouble, RandomDoublesOfEveryScale) {
  std::mt19937_64 random(22);
  for (int i = 0; i < 100'000; ++i) {
    double value = 0;
    switch (i % 5) {
      case 0:  // any bits
        value = FromBits(random());
        if (std::isnan(value)) continue;
        break;
      case 1:  // powers of two, whose neighbours below are closer than those above
        value = std::ldexp(1.0, static_cast<int>(random() % 2098) - 1074);
        break;
      case 2:  // four decimals, as the tables hold them
        value = static_cast<double>(static_cast<std::int64_t>(random() % 2'000'000'000) - 1'000'000'000) / 10000;
        break;
      case 3:  // whole numbers around 2^53 and beyond
        value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 40));
        break;
      default:  // a result of arithmetic at a moderate scale
        value = std::ldexp(FromBits((random() >> 12) | 0x3FF0000000000000u), static_cast<int>(random() % 80) - 40);
    }
    ASSERT_EQ(Portable(value), Standard(value)) << std::hexfloat << value;
  }
}

#else

TEST(ShortestDouble, RandomDoublesOfEveryScale) {
  GTEST_SKIP() << "this standard library has no std::to_chars for double to compare with";
}

#endif

}  // namespace
