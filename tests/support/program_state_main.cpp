// The main of the test programs that run the number core. Before any test, the floating-point
// state is set the way the program sets it at start-up, so that the tests judge the arithmetic
// the program really runs with, not whatever the test runner left behind; and a test in every
// such program checks that state against what the program needs.
#include <cfenv>
#include <cmath>

#include <gtest/gtest.h>

#include "numtext/extended.h"
#include "numtext/faults.h"

namespace {

class ProgramFloatingPoint : public testing::Environment {
 public:
  void SetUp() override { numtext::ResetFloatingPoint(); }
};

// Rounding to nearest with ties to even, on a 64-bit significand: seen from the results of
// additions next to 1, whatever unit computes them.
TEST(FloatingPointState, ExtendedArithmeticRoundsToNearestOnSixtyFourBits) {
  using numtext::Extended;
  // Read from memory at run time, so that the compiler cannot fold the sums below.
  volatile double oneStored = 1, unitStored = std::ldexp(1.0, -63);
  const Extended one = oneStored;
  const Extended unit = unitStored;  // the last place of a 64-bit significand at 1
  EXPECT_NE(one + unit, one) << "fewer than 64 significant bits";
  EXPECT_EQ(one + unit / 2, one) << "a tie goes to the even neighbour";
  EXPECT_EQ(one + unit * 3 / 4, one + unit) << "three quarters of a unit round up, not toward zero";
  EXPECT_EQ(-one - unit * 3 / 4, -one - unit) << "also for a negative value";
  EXPECT_EQ(one + unit * 3 / 2, one + 2 * unit) << "a tie above an odd last bit goes up to even";
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

#if defined(__x86_64__) || defined(__i386__)
TEST(FloatingPointState, X87ControlWordIsTheProgramsOwn) {
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  // Bits 0-5: all six exceptions masked; bit 6 reads as 1; bits 8-9 = 11: 64-bit precision;
  // bits 10-11 = 00: round to nearest; bit 12 (infinity control) unused.
  const unsigned short expected = 0x3F | 0x40 | (0x3 << 8) | (0x0 << 10);
  EXPECT_EQ(control, expected) << std::hex << "control word 0x" << control;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new ProgramFloatingPoint);
  return RUN_ALL_TESTS();
}
