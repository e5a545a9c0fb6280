// The exact arithmetic's C++ classes and the GMP functions that the solver, the marking and the
// tests' reference call, with the results that GMP gives. The WebAssembly build runs the same
// cases on mini-gmp and its own gmpxx.h.
#include <gmpxx.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Thirty digits and 97 bits wide, so every case that uses it goes past any 64-bit integer. 7
// divides it and 11 does not, as the two -big cases show.
mpz_class Big() { return mpz_class("123456789012345678901234567890"); }
mpz_class PowerOfTwo(unsigned long n) { return mpz_class(1) << n; }

TEST(GmpxxTest, RationalArithmeticIsCanonical) {
  const mpq_class a(1, 3), b(-2, 7);
  struct Case {
    const char* what;
    mpq_class value;
    const char* text;
  } cases[] = {
      {"a + b", a + b, "1/21"},
      {"a - b", a - b, "13/21"},
      {"a * b", a * b, "-2/21"},
      {"a / b", a / b, "-7/6"},
      {"-a", -a, "-1/3"},
      {"abs(b)", abs(b), "2/7"},
      {"a * 4 + mpz 3 - 0.5", a * 4 + mpz_class(3) - 0.5, "23/6"},
      {"2 - a", 2 - a, "5/3"},
      {"mpz / mpq", mpz_class(3) / a, "9"},
      {"-big / 7", mpq_class(-Big()) / 7, "-17636684144620811271604938270"},
      {"-big / 11", mpq_class(-Big()) / 11, "-123456789012345678901234567890/11"},
      {"1 / 10^40", mpq_class(mpz_class(1), mpz_class("10000000000000000000000000000000000000000")),
       "1/10000000000000000000000000000000000000000"},
      {"from a double", mpq_class(0.1), "3602879701896397/36028797018963968"},
      {"from a negative double", mpq_class(-3.9), "-8782019273372467/2251799813685248"},
      {"from a string", mpq_class("99999999995/10"), "99999999995/10"},
      {"max", std::max(a, b), "1/3"},
  };
  // Each result is checked by its text. Canonical means lowest terms with a positive denominator,
  // and a whole number prints without "/1", so 3 / (1/3) reads "9". A double converts exactly: 0.1
  // becomes its binary value over 2^55, not 1/10.
  for (const Case& c : cases) EXPECT_EQ(c.value.get_str(), c.text) << c.what;

  // Traced: 1/3 + -2/7 = 1/21, minus 1 = -20/21, times 3 = -20/7, over 7 = -20/49. Each compound
  // step leaves the value canonical, so the parts read -20 and 49.
  mpq_class s = a;
  s += b;
  s -= 1;
  s *= 3;
  s /= mpz_class(7);
  EXPECT_EQ(s.get_str(), "-20/49");
  EXPECT_EQ(s.get_num(), -20);
  EXPECT_EQ(s.get_den(), 49);
}

// Numerator and denominator stay as given until canonicalize(); == compares the forms.
TEST(GmpxxTest, TwoPartConstructionIsNotCanonical) {
  mpq_class q(15, 100000);
  EXPECT_EQ(q.get_str(), "15/100000");
  EXPECT_FALSE(q == mpq_class(3, 20000));
  // cmp compares values, and 15/100000 equals 3/20000, so it gives 0 where == gave false.
  EXPECT_EQ(cmp(q, mpq_class(3, 20000)), 0);
  q.canonicalize();
  EXPECT_EQ(q.get_str(), "3/20000");
  EXPECT_TRUE(q == mpq_class(3, 20000));
}

TEST(GmpxxTest, Comparisons) {
  const mpq_class a(1, 3), b(-2, 7);
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(a > b);
  EXPECT_TRUE(a <= 1);
  EXPECT_TRUE(a >= 0);
  EXPECT_FALSE(a == 1);
  EXPECT_TRUE(a != 1);
  EXPECT_TRUE(2 > a);
  // 4/2 is compared by its value, 2, against the integer 1.
  EXPECT_TRUE(mpq_class(4, 2) > mpz_class(1));
  EXPECT_EQ(sgn(b), -1);
  EXPECT_EQ(sgn(mpq_class(0)), 0);
  EXPECT_EQ(cmp(a, b), 1);
  EXPECT_EQ(cmp(mpz_class(-5), mpz_class(3)), -1);
  std::vector<mpq_class> v(3, 0);
  v[1] = 5;
  v[2] = mpz_class(9);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 5);
  EXPECT_EQ(v[2], 9);
}

// Integer quotients and remainders truncate towards zero, >> rounds down.
TEST(GmpxxTest, IntegerArithmetic) {
  const mpz_class z = Big(), w = 97;
  struct Case {
    const char* what;
    mpz_class value;
    const char* text;
  } cases[] = {
      {"z / w", z / w, "1272750402189130710322005854"},
      {"z % w", z % w, "52"},
      {"-z / w", mpz_class(-z) / w, "-1272750402189130710322005854"},
      {"-z % w", mpz_class(-z) % w, "-52"},
      {"z >> 3", z >> 3, "15432098626543209862654320986"},
      {"-z >> 3", mpz_class(-z) >> 3, "-15432098626543209862654320987"},
      {"1 << 55", PowerOfTwo(55), "36028797018963968"},
      {"2 * z", 2 * z, "246913578024691357802469135780"},
      {"1 - z", 1 - z, "-123456789012345678901234567889"},
      {"z * z", z * z, "15241578753238836750495351562536198787501905199875019052100"},
      {"from a mpq", mpz_class(mpq_class(-7, 2)), "-3"},
      {"from a double", mpz_class(-3.9), "-3"},
  };
  // z = 1272750402189130710322005854 * 97 + 52, so -z gets the same quotient negated and a
  // remainder of -52, which takes the dividend's sign. The shift rounds down instead, so -z >> 3
  // ends in 987 where z >> 3 ends in 986.
  for (const Case& c : cases) EXPECT_EQ(c.value.get_str(), c.text) << c.what;

  // Traced: 5, 6, 7, 6, 16, 256, 255, then 255 / 3 = 85.
  mpz_class t = 5;
  ++t;
  t++;
  --t;
  t += 10;
  t *= t;
  t -= 1;
  t /= 3;
  EXPECT_EQ(t, 85);
  EXPECT_THROW(mpz_class("12x"), std::invalid_argument);
  EXPECT_THROW(mpq_class("1/x"), std::invalid_argument);
}

TEST(GmpxxTest, GmpFunctions) {
  const mpz_class z = Big(), w = 97;
  mpz_class q, r;
  // Floor division, unlike /: -z = q * 97 + r with 0 <= r < 97, so r = 97 - 52 = 45 and q is one
  // below the truncated quotient, ending in 855.
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), mpz_class(-z).get_mpz_t(), w.get_mpz_t());
  EXPECT_EQ(q.get_str(), "-1272750402189130710322005855");
  EXPECT_EQ(r, 45);
  EXPECT_TRUE(mpz_odd_p(q.get_mpz_t()));
  EXPECT_EQ(mpz_sizeinbase(z.get_mpz_t(), 2), 97u);
  // Base 10: exact or one too many, as GMP promises.
  const std::size_t digits = mpz_sizeinbase(z.get_mpz_t(), 10);
  EXPECT_TRUE(digits == 30 || digits == 31) << digits;

  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, 40);
  EXPECT_EQ(p.get_str(), "1" + std::string(40, '0'));

  const std::uint64_t significand = 0xFEDCBA9876543210u;
  mpz_class whole;
  // One 8-byte word in the host's byte order (endian 0) with no nail bits, so the result is the
  // unsigned value of significand itself.
  mpz_import(whole.get_mpz_t(), 1, 1, sizeof significand, 0, 0, &significand);
  EXPECT_EQ(whole.get_str(), "18364758544493064720");

  mpz_class low, high;
  // The remainder by 2^8 keeps the low byte, 0x10. The quotient by 2^60 keeps the top four bits,
  // 0xF = 15.
  mpz_fdiv_r_2exp(low.get_mpz_t(), whole.get_mpz_t(), 8);
  mpz_fdiv_q_2exp(high.get_mpz_t(), whole.get_mpz_t(), 60);
  EXPECT_EQ(low, 0x10);
  EXPECT_EQ(high, 15);
  EXPECT_GT(mpz_cmp_ui(whole.get_mpz_t(), 1), 0);
  EXPECT_EQ(mpz_get_ui(high.get_mpz_t()), 15u);

  mpq_class x(23, 6);
  // 23/6 * 2^5 = 736/6, stored as 368/3. Dividing by 2^9 then gives 368/1536 = 23/96.
  mpq_mul_2exp(x.get_mpq_t(), x.get_mpq_t(), 5);
  EXPECT_EQ(x.get_str(), "368/3");
  mpq_div_2exp(x.get_mpq_t(), x.get_mpq_t(), 9);
  EXPECT_EQ(x.get_str(), "23/96");
}

// get_d rounds towards zero, in the subnormal range too; 0 below it.
TEST(GmpxxTest, ToDoubleTruncates) {
  struct Case {
    const char* what;
    mpq_class value;
    double expected;
  } cases[] = {
      {"1/3", mpq_class(1, 3), 0x1.5555555555555p-2},
      {"-2/3", mpq_class(-2, 3), -0x1.5555555555555p-1},
      {"1/10000", mpq_class(1, 10000), 0x1.a36e2eb1c432cp-14},
      {"1/7", mpq_class(1, 7), 0x1.2492492492492p-3},
      {"1/40000", mpq_class(5, 100000) / 2, 0x1.a36e2eb1c432cp-16},
      {"2^-1070", mpq_class(mpz_class(1), PowerOfTwo(1070)), 0x1p-1070},
      {"2^-1080", mpq_class(mpz_class(1), PowerOfTwo(1080)), 0.0},
      {"7/3 2^-1060", mpq_class(mpz_class(7), mpz_class(3) << 1060), 0x1.2aaap-1059},
      {"3 2^1022", mpq_class(PowerOfTwo(1023)) * 3 / 2, 0x1.8p+1023},
      {"-big/7", mpq_class(-Big()) / 7, -0x1.c7e5c91a03f22p+93},
  };
  // 1/10000 ends in ...2c, its first 52 fraction bits with the rest dropped. Subnormals keep fewer
  // bits: 7/3 * 2^-1060 = 7/6 * 2^-1059 keeps 15 fraction bits, 0x1.2aaa. 2^-1070 is exact, and
  // 2^-1080 lies below the smallest subnormal, 2^-1074.
  for (const Case& c : cases) EXPECT_EQ(c.value.get_d(), c.expected) << c.what;
}

// A finite double is a rational: there and back gives the same double.
TEST(GmpxxTest, DoublesRoundTrip) {
  for (const double d : {0.1, -1.0 / 3, 1e-310, 4.9e-324, 1.7976931348623157e308, 1e300, -2.5, 0.0}) {
    // The list covers the smallest subnormal, the largest finite double, negatives and zero.
    // Construction from a double is exact, so the way back has nothing to cut off.
    EXPECT_EQ(mpq_class(d).get_d(), d) << d;
  }
}

}  // namespace
