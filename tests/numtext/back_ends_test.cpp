// SoftExtended against the x87 unit itself: every operation on both, with random and edge
// operands, must give the same 80 bits (or the same double, integer, truth value) and the same
// faults. Built only where long double is the x87 format.
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numtext/bit_cast.h"
#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/soft_extended.h"
#include "numtext/x87_extended.h"

namespace {

using numtext::ExtendedBits;
using numtext::SoftExtended;

#ifdef TRIVEKTA_EXHAUSTIVE
constexpr long long kOperations = 1'000'000'000;
#else
constexpr long long kOperations = 1'000'000;
#endif

constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;
constexpr int kBias = 16383;

std::string Hex(ExtendedBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.signExponent, static_cast<unsigned long long>(b.significand));
  return text;
}

ExtendedBits Make(bool negative, int exponent, std::uint64_t significand) {
  return {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent)};
}

// Operands of many kinds. Every one is a valid encoding (no unnormals or pseudo-denormals, which
// the x87 unit refuses and no computation of ours can make).
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  ExtendedBits Single() {
    switch (Below(8)) {
      case 0:  // anywhere in the range
        return Make(Coin(), 1 + static_cast<int>(Below(0x7FFE)), random_() | kLeading);
      case 1:  // around 1, where a solve computes
        return Make(Coin(), kBias - 40 + static_cast<int>(Below(80)), Significand());
      case 2:  // a double, widened (what every formula starts from)
        return FromDouble();
      case 3:  // at the edges of the double range: overflow, the subnormals, below them
        return Make(Coin(), DoubleEdgeExponent(), Significand());
      case 4:  // at the edges of the extended range, and its subnormals
        if (Coin()) return Make(Coin(), 0, random_() >> (1 + Below(63)));
        return Make(Coin(), Coin() ? 1 + static_cast<int>(Below(4)) : 0x7FFE - static_cast<int>(Below(4)),
                    Significand());
      case 5:  // few significant bits: exact results and ties
        return Make(Coin(), kBias - 8 + static_cast<int>(Below(16)), FewBits());
      case 6:
        return Special();
      default:  // a whole number of 1 to 64 bits, with fractions near one half
        return Make(Coin(), kBias + static_cast<int>(Below(66)) - 2, Significand());
    }
  }

  // A second operand related to the first: close to it, a tie away from it, or far below it.
  ExtendedBits Partner(ExtendedBits a) {
    const int exponent = a.signExponent & 0x7FFF;
    if (exponent == 0 || exponent == 0x7FFF || Below(4) == 0) return Single();
    switch (Below(5)) {
      case 0: {  // the same magnitude give or take a few units: cancellation in a − b
        const std::uint64_t delta = Below(8);
        const std::uint64_t s = Coin() ? a.significand + delta : a.significand - delta;
        return Make(Coin(), exponent, s | kLeading);
      }
      case 1: {  // a single bit exactly at, just above or below the half unit of a: ties
        const int gap = 60 + static_cast<int>(Below(8));
        const std::uint64_t s = kLeading | (Coin() ? 0 : Below(3));
        return Make(Coin(), Clamp(exponent - gap), s);
      }
      case 2:  // a huge gap
        return Make(Coin(), Clamp(exponent - 64 - static_cast<int>(Below(20000))), Significand());
      case 3:  // all ones: sums that carry into the exponent
        return Make(Coin(), Clamp(exponent - static_cast<int>(Below(3))), ~std::uint64_t{0} - Below(2));
      default:  // a product or quotient at the edges of the range
        return Make(
            Coin(),
            Clamp(static_cast<int>(Below(2)) == 0 ? 0x7FFE - exponent + kBias + static_cast<int>(Below(5)) - 2
                                                  : kBias + kBias - exponent + static_cast<int>(Below(100)) - 50),
            Significand());
    }
  }

  std::uint64_t Raw() { return random_(); }
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  bool Coin() { return (random_() & 1) != 0; }

 private:
  static int Clamp(int exponent) { return exponent < 1 ? 1 : exponent > 0x7FFE ? 0x7FFE : exponent; }

  std::uint64_t Significand() {
    switch (Below(4)) {
      case 0:
        return kLeading;
      case 1:
        return ~std::uint64_t{0};
      case 2:
        return FewBits();
      default:
        return random_() | kLeading;
    }
  }
  std::uint64_t FewBits() {
    std::uint64_t s = kLeading;
    for (int i = static_cast<int>(Below(4)); i > 0; --i) s |= kLeading >> Below(64);
    return s;
  }
  int DoubleEdgeExponent() {
    switch (Below(3)) {
      case 0:
        return kBias + 1023 - 2 + static_cast<int>(Below(4));  // the largest doubles and beyond
      case 1:
        return kBias - 1022 - static_cast<int>(Below(56));  // the subnormal doubles
      default:
        return kBias - 1075 + static_cast<int>(Below(4)) - 2;  // around half the smallest one
    }
  }
  ExtendedBits FromDouble() {
    double d = 0;
    do d = numtext::BitCast<double>(random_());
    while (d != d);
    return numtext::BitsOf(static_cast<long double>(d));
  }
  ExtendedBits Special() {
    switch (Below(7)) {
      case 0:
        return Make(Coin(), 0, 0);  // signed zeros
      case 1:
        return Make(Coin(), 0x7FFF, kLeading);  // infinities
      case 2:
        return Make(Coin(), 0x7FFF, 0xC000000000000000u | (random_() >> 2));  // quiet NaNs
      case 3:
        return Make(Coin(), 0x7FFF, kLeading | ((random_() >> 2) | 1));  // signalling NaNs
      case 4:
        return Make(Coin(), 0, 1);  // the smallest subnormal
      case 5:
        return Make(Coin(), 0x7FFE, ~std::uint64_t{0});  // the largest finite value
      default:
        return Make(Coin(), 1, kLeading);  // the smallest normal value
    }
  }

  std::mt19937_64 random_;
};

long double Hard(ExtendedBits b) { return numtext::X87FromBits(b); }
SoftExtended Soft(ExtendedBits b) { return SoftExtended::FromBits(b); }

// What a checked operation gave: a value's bits or the fault it raised.
struct Outcome {
  std::string fault;
  std::uint64_t bits = 0;
  std::uint16_t high = 0;
  bool operator==(const Outcome&) const = default;
};

template <class Operation>
Outcome Checked(Operation operation) {
  Outcome outcome;
  try {
    operation(outcome);
  } catch (const base::Exception& error) {
    outcome.fault = error.ClassName();
  }
  return outcome;
}

class Differences {
 public:
  // Records a difference; true once enough have been seen to stop.
  bool Add(const std::string& what) {
    if (count_ < 10) ADD_FAILURE() << what;
    return ++count_ >= 10;
  }
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

class BackEnds : public testing::Test {
 protected:
  void SetUp() override { numtext::ResetFloatingPoint(); }  // 64-bit precision, round to nearest
};

TEST_F(BackEnds, ArithmeticGivesTheSameBits) {
  Operands operands(20261215);
  Differences differences;
  long long operations = 0;
  while (operations < kOperations) {
    const ExtendedBits a = operands.Single();
    const ExtendedBits b = operands.Partner(a);
    const long double x = Hard(a), y = Hard(b);
    const SoftExtended u = Soft(a), v = Soft(b);
    const ExtendedBits hard[4] = {numtext::BitsOf(x + y), numtext::BitsOf(x - y), numtext::BitsOf(x * y),
                                  numtext::BitsOf(x / y)};
    const ExtendedBits soft[4] = {(u + v).Bits(), (u - v).Bits(), (u * v).Bits(), (u / v).Bits()};
    operations += 4;
    for (int i = 0; i < 4; ++i) {
      if (hard[i] == soft[i]) continue;
      if (differences.Add(Hex(a) + " " + "+-*/"[i] + " " + Hex(b) + ": x87 " + Hex(hard[i]) + ", soft " + Hex(soft[i])))
        return;
    }
  }
  EXPECT_EQ(differences.Count(), 0);
  std::printf("%lld operations compared\n", operations);
}

TEST_F(BackEnds, ComparisonsAgree) {
  Operands operands(7);
  for (long long i = 0; i < kOperations / 10; ++i) {
    const ExtendedBits a = operands.Single();
    const ExtendedBits b = operands.Coin() ? a : operands.Partner(a);
    const long double x = Hard(a), y = Hard(b);
    const SoftExtended u = Soft(a), v = Soft(b);
    const unsigned hard = (x == y) | (x != y) << 1 | (x < y) << 2 | (x <= y) << 3 | (x > y) << 4 | (x >= y) << 5;
    const unsigned soft = (u == v) | (u != v) << 1 | (u < v) << 2 | (u <= v) << 3 | (u > v) << 4 | (u >= v) << 5;
    ASSERT_EQ(hard, soft) << Hex(a) << " vs " << Hex(b);
  }
}

TEST_F(BackEnds, ConversionsAgree) {
  Operands operands(11);
  Differences differences;
  for (long long i = 0; i < kOperations / 4; ++i) {
    // Narrowing to a double: the one rounding of every stored result.
    const ExtendedBits a = operands.Single();
    const double hardDouble = static_cast<double>(Hard(a));
    const double softDouble = static_cast<double>(Soft(a));
    if (numtext::BitCast<std::uint64_t>(hardDouble) != numtext::BitCast<std::uint64_t>(softDouble) &&
        differences.Add("to double " + Hex(a)))
      return;

    // Widening doubles and 64-bit integers is exact.
    const double d = numtext::BitCast<double>(operands.Raw());
    if (numtext::BitsOf(static_cast<long double>(d)) != SoftExtended(d).Bits() && differences.Add("from double"))
      return;
    const std::uint64_t n = operands.Raw() >> operands.Below(64);
    const auto signedN = static_cast<std::int64_t>(operands.Raw()) >> operands.Below(64);
    if (numtext::BitsOf(static_cast<long double>(n)) != SoftExtended(n).Bits() && differences.Add("from uint64"))
      return;
    if (numtext::BitsOf(static_cast<long double>(signedN)) != SoftExtended(signedN).Bits() &&
        differences.Add("from int64"))
      return;

    // Rounding to an integer (the 18-digit form), and to a whole number for non-negative values.
    if (numtext::RoundToInteger(Hard(a)) != numtext::RoundToInteger(Soft(a)) && differences.Add("to integer " + Hex(a)))
      return;
    const ExtendedBits positive = {a.significand, static_cast<std::uint16_t>(a.signExponent & 0x7FFF)};
    if (!numtext::IsNaN(Hard(positive)) &&
        numtext::BitsOf(numtext::RoundToWhole(Hard(positive))) != numtext::RoundToWhole(Soft(positive)).Bits() &&
        differences.Add("to whole " + Hex(positive)))
      return;
    int hardExponent = 0, softExponent = 0;
    const bool hardNormal = numtext::NormalBinaryExponent(Hard(a), hardExponent);
    const bool softNormal = numtext::NormalBinaryExponent(Soft(a), softExponent);
    if ((hardNormal != softNormal || hardExponent != softExponent) && differences.Add("binary exponent " + Hex(a)))
      return;
  }
  EXPECT_EQ(differences.Count(), 0);
}

// The checks that find faults: the same class of error, or the same bits, on both.
TEST_F(BackEnds, FaultsAgree) {
  Operands operands(13);
  for (long long i = 0; i < kOperations / 10; ++i) {
    const ExtendedBits a = operands.Single();
    ExtendedBits b = operands.Partner(a);
    if (operands.Below(8) == 0) b = Make(operands.Coin(), 0, 0);  // zero divisors
    const auto divide = [&](auto x, auto y) {
      return Checked([&](Outcome& out) {
        const ExtendedBits q = numtext::BitsOf(numtext::CheckedDivide(x, y));
        out.bits = q.significand;
        out.high = q.signExponent;
      });
    };
    const auto store = [&](auto x) {
      return Checked([&](Outcome& out) { out.bits = numtext::BitCast<std::uint64_t>(numtext::CheckedStoreDouble(x)); });
    };
    ASSERT_EQ(divide(Hard(a), Hard(b)), divide(Soft(a), Soft(b))) << Hex(a) << " / " << Hex(b);
    ASSERT_EQ(store(Hard(a) * Hard(b)), store(Soft(a) * Soft(b))) << Hex(a) << " * " << Hex(b);
    ASSERT_EQ(store(Hard(a)), store(Soft(a))) << Hex(a);
  }
}

// Named cases for the rules that a random run might reach only rarely.
TEST_F(BackEnds, NamedEdgeCases) {
  struct Case {
    const char* name;
    ExtendedBits a;
    char op;
    ExtendedBits b;
  };
  const ExtendedBits one = Make(false, kBias, kLeading);
  const Case cases[] = {
      {"TieInTheLastBitRoundsToEven", one, '+', Make(false, kBias - 64, kLeading)},
      {"AboveTheTieRoundsUp", one, '+', Make(false, kBias - 64, kLeading | 1)},
      {"OddTieRoundsUp", Make(false, kBias, kLeading | 1), '+', Make(false, kBias - 64, kLeading)},
      {"CarryIntoTheExponent", Make(false, kBias + 63, ~std::uint64_t{0}), '+', one},
      {"ExactCancellationIsPositiveZero", one, '-', one},
      {"NegativeZerosAddToNegativeZero", Make(true, 0, 0), '+', Make(true, 0, 0)},
      {"ProductOverflowsToInfinity", Make(false, 0x7FFE, kLeading), '*', Make(false, kBias + 1, kLeading)},
      {"ProductRoundsIntoTheSubnormals", Make(false, 100, 0xC000000000000001u), '*',
       Make(false, kBias - 130, kLeading | 3)},
      {"LargestSubnormalRoundsUpToTheSmallestNormal", Make(false, 0, ~std::uint64_t{0} >> 1), '+', Make(false, 0, 1)},
      {"ZeroOverZeroIsTheDefaultNaN", Make(false, 0, 0), '/', Make(false, 0, 0)},
      {"InfinityMinusInfinityIsTheDefaultNaN", Make(false, 0x7FFF, kLeading), '-', Make(false, 0x7FFF, kLeading)},
      {"SignallingNaNIsMadeQuiet", Make(false, 0x7FFF, kLeading | 5), '*', one},
      {"OfTwoNaNsTheLargerSignificandWins", Make(true, 0x7FFF, 0xC000000000000001u), '+',
       Make(false, 0x7FFF, 0xC000000000000000u)},
      {"OfTwoEqualNaNsThePositiveWins", Make(true, 0x7FFF, 0xC000000000000007u), '/',
       Make(false, 0x7FFF, 0xC000000000000007u)},
      {"OfTwoEqualNaNsThePositiveWinsEitherWay", Make(false, 0x7FFF, 0xC000000000000007u), '-',
       Make(true, 0x7FFF, 0xC000000000000007u)},
      {"HugeExponentGap", one, '-', Make(false, 1, kLeading)},
  };
  for (const Case& c : cases) {
    const long double x = Hard(c.a), y = Hard(c.b);
    const SoftExtended u = Soft(c.a), v = Soft(c.b);
    long double h = 0;
    SoftExtended s;
    switch (c.op) {
      case '+':
        h = x + y, s = u + v;
        break;
      case '-':
        h = x - y, s = u - v;
        break;
      case '*':
        h = x * y, s = u * v;
        break;
      default:
        h = x / y, s = u / v;
    }
    EXPECT_EQ(Hex(numtext::BitsOf(h)), Hex(s.Bits())) << c.name;
  }
}

}  // namespace
