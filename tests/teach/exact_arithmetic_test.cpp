// The exact arithmetic on whole numbers (the fraction-free solve and inverse, the field values
// put together directly, the roundings) held to a plain rational version of each, kept here:
// Gaussian elimination and Gauss-Jordan in mpq_class, every step made canonical, values built by
// multiplying and dividing by ten. Hand-made cases first, then seeded random systems of every size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/exact_solution.h"
#include "teach/cell_rule.h"
#include "teach/generate.h"
#include "teach/random.h"

namespace {

using numtext::kComma;

// ---- The plain versions -------------------------------------------------------------------

std::optional<std::vector<mpq_class>> PlainSolve(const std::vector<mpq_class>& elements, int n) {
  const std::size_t size = static_cast<std::size_t>(n);
  std::vector<std::vector<mpq_class>> a(size, std::vector<mpq_class>(size + 1));
  for (std::size_t i = 0; i < size; ++i)
    for (std::size_t j = 0; j <= size; ++j) a[i][j] = elements[i * (size + 1) + j];
  for (std::size_t col = 0; col < size; ++col) {
    std::size_t pivot = col;
    while (pivot < size && sgn(a[pivot][col]) == 0) ++pivot;
    if (pivot == size) return std::nullopt;
    std::swap(a[col], a[pivot]);
    for (std::size_t r = col + 1; r < size; ++r) {
      const mpq_class factor = a[r][col] / a[col][col];
      for (std::size_t j = col; j <= size; ++j) a[r][j] -= factor * a[col][j];
    }
  }
  std::vector<mpq_class> x(size);
  for (std::size_t i = size; i-- > 0;) {
    mpq_class sum = a[i][size];
    for (std::size_t j = i + 1; j < size; ++j) sum -= a[i][j] * x[j];
    x[i] = sum / a[i][i];
  }
  return x;
}

// ‖A‖∞·‖A⁻¹‖∞, or nothing for a singular A.
std::optional<mpq_class> PlainCondition(const std::vector<mpq_class>& elements, int n) {
  const std::size_t size = static_cast<std::size_t>(n);
  std::vector<std::vector<mpq_class>> m(size, std::vector<mpq_class>(2 * size));
  mpq_class norm = 0;
  for (std::size_t i = 0; i < size; ++i) {
    mpq_class sum = 0;
    for (std::size_t j = 0; j < size; ++j) {
      m[i][j] = elements[i * (size + 1) + j];
      sum += abs(m[i][j]);
    }
    norm = std::max(norm, sum);
    m[i][size + i] = 1;
  }
  for (std::size_t k = 0; k < size; ++k) {
    std::size_t pivot = k;
    while (pivot < size && sgn(m[pivot][k]) == 0) ++pivot;
    if (pivot == size) return std::nullopt;
    std::swap(m[k], m[pivot]);
    const mpq_class divisor = m[k][k];
    for (mpq_class& e : m[k]) e /= divisor;
    for (std::size_t i = 0; i < size; ++i) {
      if (i == k) continue;
      const mpq_class factor = m[i][k];
      for (std::size_t j = 0; j < 2 * size; ++j) m[i][j] -= factor * m[k][j];
    }
  }
  mpq_class inverseNorm = 0;
  for (std::size_t i = 0; i < size; ++i) {
    mpq_class sum = 0;
    for (std::size_t j = size; j < 2 * size; ++j) sum += abs(m[i][j]);
    inverseNorm = std::max(inverseNorm, sum);
  }
  return norm * inverseNorm;
}

mpq_class PlainScaled(mpq_class value, long exponent) {
  for (; exponent > 0; --exponent) value *= 10;
  for (; exponent < 0; ++exponent) value /= 10;
  return value;
}

// E with 10^(E−1) <= magnitude < 10^E, counted a power at a time.
long PlainDecimalExponent(const mpq_class& magnitude) {
  long e = 0;
  while (PlainScaled(1, e) <= magnitude) ++e;
  while (PlainScaled(1, e - 1) > magnitude) --e;
  return e;
}

// |value| rounded half away from zero to `decimals` decimals, with the sign of value.
mpq_class PlainRounded(const mpq_class& value, int decimals) {
  const mpq_class scaled = PlainScaled(abs(value), decimals) + mpq_class(1, 2);
  const mpq_class rounded = PlainScaled(mpq_class(mpz_class(scaled.get_num() / scaled.get_den())), -decimals);
  return sgn(value) < 0 ? mpq_class(-rounded) : rounded;
}

// ---- Drawing numbers ------------------------------------------------------------------------

// A decimal text with its exact value, from the parts it is written with.
struct Decimal {
  std::string text;
  mpq_class value;
};

Decimal DrawDecimal(teach::Random& random, std::uint64_t limit, bool allowZero) {
  const int decimals = static_cast<int>(random.Below(4));
  std::uint64_t units = random.Below(limit + 1);
  if (!allowZero && units == 0) units = 1;
  const bool negative = random.Below(2) == 0;
  const long exponent = random.Below(6) == 0 ? static_cast<long>(random.Below(13)) - 6 : 0;
  std::string digits = std::to_string(units);
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), ",");
  Decimal d;
  d.text = (negative ? "-" : "") + digits;
  if (exponent != 0) d.text += "E" + std::to_string(exponent);
  mpq_class magnitude = PlainScaled(mpq_class(mpz_class(std::to_string(units))), exponent - decimals);
  d.value = negative ? mpq_class(-magnitude) : magnitude;
  return d;
}

// n(n+1) elements, some zero (row exchanges), and now and then a row that is a combination of
// two others, so that A is singular.
std::vector<mpq_class> DrawSystem(teach::Random& random, int n) {
  const std::size_t width = static_cast<std::size_t>(n + 1);
  std::vector<mpq_class> e(width * static_cast<std::size_t>(n));
  for (mpq_class& x : e) x = random.Below(4) == 0 ? mpq_class(0) : DrawDecimal(random, 2000, true).value;
  if (random.Below(8) == 0) {
    const std::size_t target = random.Below(static_cast<std::uint64_t>(n));
    const std::size_t a = (target + 1) % static_cast<std::size_t>(n);
    const std::size_t b = (target + 1 + random.Below(static_cast<std::uint64_t>(n - 1))) % static_cast<std::size_t>(n);
    const mpq_class f = DrawDecimal(random, 50, true).value;
    for (std::size_t j = 0; j < width; ++j)
      e[target * width + j] = e[a * width + j] + (b == target ? mpq_class(0) : f * e[b * width + j]);
  }
  return e;
}

std::vector<mpq_class> Values(const std::vector<std::string>& fields) {
  return solver::ExactFieldValues(fields, kComma);
}

// Both routines of a system against the plain ones: the same solution (or none), and the same
// condition decision at the bound itself and on either side of it.
void ExpectAsPlain(const std::vector<mpq_class>& elements, int n, const std::string& label) {
  const std::optional<std::vector<mpq_class>> plain = PlainSolve(elements, n);
  const std::optional<std::vector<mpq_class>> solved = solver::SolveExactly(elements, n);
  ASSERT_EQ(solved.has_value(), plain.has_value()) << label;
  if (plain)
    for (std::size_t i = 0; i < plain->size(); ++i) {
      EXPECT_EQ((*solved)[i], (*plain)[i]) << label << " x" << i + 1;
      // Canonical, as gmpxx keeps its values: the same text, not only the same value.
      EXPECT_EQ((*solved)[i].get_str(), (*plain)[i].get_str()) << label << " x" << i + 1;
    }
  const std::optional<mpq_class> condition = PlainCondition(elements, n);
  ASSERT_EQ(condition.has_value(), plain.has_value()) << label;
  if (!condition) {
    EXPECT_FALSE(teach::WellConditioned(elements, n, 1000000)) << label;
    return;
  }
  const mpz_class whole = condition->get_num() / condition->get_den();
  const bool isWhole = condition->get_den() == 1;
  for (const mpz_class& bound : {mpz_class(whole - 1), whole, mpz_class(whole + 1), mpz_class(100)}) {
    if (!bound.fits_sint_p()) continue;
    const int b = static_cast<int>(bound.get_si());
    EXPECT_EQ(teach::WellConditioned(elements, n, b), *condition <= b)
        << label << " bound " << b << (isWhole ? " (the condition itself)" : "");
  }
}

// ---- The cases ------------------------------------------------------------------------------

TEST(ExactArithmetic, HandMadeSystemsSolveAndConditionAsThePlainVersion) {
  struct Case {
    const char* what;
    int n;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"2 equations", 2, {"1", "1", "3", "1", "-1", "1"}},
      {"zero corner: a row exchange", 3, {"0", "1", "1", "2", "1", "0", "1", "2", "1", "1", "0", "2"}},
      {"zero pivot after the first step", 3, {"1", "2", "3", "1", "2", "4", "7", "2", "3", "1", "1", "3"}},
      {"singular: equal rows", 2, {"1,5", "2", "3", "1,5", "2", "3"}},
      {"singular: a zero column", 3, {"0", "1", "1", "1", "0", "2", "1", "1", "0", "3", "1", "5"}},
      {"singular: dependent, inconsistent", 3, {"1", "2", "3", "4", "4", "5", "6", "7", "7", "8", "9", "11"}},
      {"negative values and decimals",
       3,
       {"-2,5", "0,25", "-1", "-3,125", "4", "-0,5", "2", "1", "-1", "-1", "-7,75", "0,001"}},
      {"tiny and huge exponents", 2, {"1E-30", "2", "3E-30", "4E+20", "-5", "6"}},
      {"a negative determinant", 2, {"0", "1", "1", "1", "0", "2"}},
      {"all zero right side", 3, {"1", "2", "0", "0", "3", "1", "1", "0", "1", "0", "2", "0"}},
      {"the identity", 4, {"1", "0", "0", "0", "1", "0", "1", "0", "0", "2",
                           "0", "0", "1", "0", "3", "0", "0", "0", "1", "4"}},
      {"anti-diagonal: an exchange at every step", 4, {"0", "0",  "0", "2", "1", "0", "0", "3", "0", "1",
                                                       "0", "-5", "0", "0", "1", "7", "0", "0", "0", "1"}},
  };
  for (const Case& c : cases) ExpectAsPlain(Values(c.fields), c.n, c.what);

  // Hilbert-like systems of every size: large condition numbers and long fractions.
  for (int n = 2; n <= 9; ++n) {
    std::vector<mpq_class> e;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) e.push_back(mpq_class(1, i + j - 1));
      e.push_back(i);
    }
    ExpectAsPlain(e, n, "Hilbert " + std::to_string(n));
  }
}

TEST(ExactArithmetic, RandomSystemsOfEverySizeSolveAndConditionAsThePlainVersion) {
  teach::Random random(20260101);
  for (int n = 2; n <= 9; ++n)
    for (int round = 0; round < 400; ++round)
      ExpectAsPlain(DrawSystem(random, n), n, std::to_string(n) + " equations, round " + std::to_string(round));
}

TEST(ExactArithmetic, FieldValuesAsThePlainVersion) {
  struct Case {
    const char* text;
    mpq_class value;
  };
  const std::vector<Case> cases = {
      {"1E-30", PlainScaled(1, -30)},
      {"-2,5E-3", mpq_class(-1, 400)},
      {"--7,50", mpq_class(15, 2)},
      {"120E-1", 12},
      {"0,000", 0},
      {"-0E5", 0},
      {"3,0E+2", 300},
      {"0,0625", mpq_class(1, 16)},
  };
  for (const Case& c : cases) {
    const mpq_class value = solver::ExactFieldValue(c.text, kComma);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(value.get_str(), c.value.get_str()) << c.text;  // canonical
  }
  teach::Random random(7);
  for (int round = 0; round < 5000; ++round) {
    const Decimal d = DrawDecimal(random, round % 2 == 0 ? 99 : 999999999, true);
    EXPECT_EQ(solver::ExactFieldValue(d.text, kComma).get_str(), d.value.get_str()) << d.text;
  }
}

// The rounding the hand table writes, and the decimal texts that the exponent decides.
TEST(ExactArithmetic, RoundingsAsThePlainVersion) {
  std::vector<mpq_class> values = {mpq_class(1, 20000), mpq_class(-1, 20000),     mpq_class(5, 100000),
                                   mpq_class(-15, 10),  mpq_class(1, 3),          mpq_class(-2, 3),
                                   mpq_class(0),        PlainScaled(1, -30),      PlainScaled(1, 12),
                                   PlainScaled(-1, 9),  mpq_class(999995, 100000)};
  for (mpq_class& v : values) v.canonicalize();  // as GMP's arithmetic takes its operands
  teach::Random random(11);
  for (int round = 0; round < 3000; ++round) {
    const mpq_class num = DrawDecimal(random, 999999, true).value;
    const mpq_class den = DrawDecimal(random, 9999, false).value;
    values.push_back(num / den);
  }
  for (const mpq_class& v : values) {
    for (int decimals : {0, 4, 6}) {
      const teach::FixedRounding r = teach::RoundFixed(v, decimals, kComma);
      const mpq_class plain = PlainRounded(v, decimals);
      EXPECT_EQ(r.value.get_str(), plain.get_str()) << v.get_str() << ", " << decimals;
      EXPECT_EQ(r.text, teach::FixedExactText(v, decimals, kComma)) << v.get_str();
      EXPECT_EQ(solver::ExactFieldValue(r.text, kComma), plain) << r.text;
    }
    if (sgn(v) == 0) continue;
    // Ten significant digits at the plain exponent: within half a unit of the tenth digit, and
    // exact exactly when the value times 10^(10 − E) is whole.
    const long e = PlainDecimalExponent(abs(v));
    const std::string text = solver::ExactDecimalText(v, 10, kComma);
    EXPECT_LE(abs(solver::ExactFieldValue(text, kComma) - v), PlainScaled(mpq_class(1, 2), e - 10)) << text;
    int significant = 0;
    bool leading = true;
    for (char c : text.substr(0, text.find('E'))) {
      if (c < '0' || c > '9') continue;
      if (c != '0') leading = false;
      if (!leading) ++significant;
    }
    EXPECT_LE(significant, 10) << text;
    const mpq_class scaled = PlainScaled(abs(v), 10 - e);
    EXPECT_EQ(solver::HasExactDecimalText(v, 10), scaled.get_den() == 1) << v.get_str();
  }
}

}  // namespace
