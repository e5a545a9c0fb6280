#include "solver/exact_solution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "numtext/parse.h"

namespace solver {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

mpz_class Pow10(unsigned long n) {
  static constexpr unsigned long kSmall[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  mpz_class p;
  if (n < std::size(kSmall))
    mpz_set_ui(p.get_mpz_t(), kSmall[n]);
  else
    mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
  return p;
}

// q · 10^n for a whole n of either sign.
mpq_class ScaledByPow10(const mpq_class& q, long n) {
  mpq_class r = q;
  if (n >= 0)
    r *= mpq_class(Pow10(static_cast<unsigned long>(n)));
  else
    r /= mpq_class(Pow10(static_cast<unsigned long>(-n)));
  return r;
}

// E with 10^(E−1) ≤ magnitude < 10^E, for a magnitude above zero: from an estimate through the
// bit lengths of the two integers (mini-gmp counts decimal digits by dividing the whole number,
// quadratic in its length), off by at most one either way, then corrected on whole numbers.
long DecimalExponent(const mpq_class& magnitude) {
  const mpz_class& num = magnitude.get_num();
  const mpz_class& den = magnitude.get_den();
  const long bits =
      static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)) - static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2));
  long e = static_cast<long>(std::floor(static_cast<double>(bits) * 0.30102999566398120)) + 1;
  // 10^e ≤ num/den, as whole numbers: 10^e·den ≤ num or den ≤ num·10^−e.
  const auto atMost = [&](long exponent) {
    if (exponent >= 0) return Pow10(static_cast<unsigned long>(exponent)) * den <= num;
    return den <= num * Pow10(static_cast<unsigned long>(-exponent));
  };
  while (atMost(e)) ++e;
  while (!atMost(e - 1)) --e;
  return e;
}

// Reads a text that parse has already accepted: sign, all mantissa digits as one integer, the
// number of decimals and the exponent.
mpq_class ReadAccepted(std::string_view text, std::string_view sep) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  long decimals = 0;
  while (i < n && IsDigit(text[i])) digits += text[i++];
  if (text.substr(i, sep.size()) == sep) {
    i += sep.size();
    while (i < n && IsDigit(text[i])) {
      digits += text[i++];
      ++decimals;
    }
  }
  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    // Parse accepted the text, so the exponent is below 5000 however many leading zeros it has.
    while (i < n && IsDigit(text[i])) exponent = exponent * 10 + (text[i++] - '0');
    if (exponentNegative) exponent = -exponent;
  }
  // mantissa · 10^(exponent − decimals) put together directly, in lowest terms without a gcd: a
  // denominator 10^k shares only the twos and fives of the mantissa.
  long scale = exponent - decimals;
  while (scale < 0 && !digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++scale;
  }
  mpq_class value;
  mpz_ptr num = value.get_num_mpz_t();
  if (digits.size() <= 9) {  // within an unsigned long of every build, 32 bits in WebAssembly
    unsigned long small = 0;
    for (const char c : digits) small = small * 10 + static_cast<unsigned long>(c - '0');
    mpz_set_ui(num, small);
  } else {
    mpz_set_str(num, digits.c_str(), 10);
  }
  if (mpz_sgn(num) == 0) return value;
  if (scale >= 0) {
    if (scale > 0) mpz_mul(num, num, Pow10(static_cast<unsigned long>(scale)).get_mpz_t());
  } else {
    const unsigned long k = static_cast<unsigned long>(-scale);
    const unsigned long twos = std::min<unsigned long>(mpz_scan1(num, 0), k);
    mpz_tdiv_q_2exp(num, num, twos);
    unsigned long fives = 0;
    while (fives < k && mpz_divisible_ui_p(num, 5)) {
      mpz_divexact_ui(num, num, 5);
      ++fives;
    }
    mpz_ptr den = value.get_den_mpz_t();
    static constexpr unsigned long kFives[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625};
    if (k - fives < std::size(kFives))
      mpz_set_ui(den, kFives[k - fives]);
    else
      mpz_ui_pow_ui(den, 5, k - fives);
    mpz_mul_2exp(den, den, k - twos);
  }
  if (negative) mpz_neg(num, num);
  return value;
}

}  // namespace

mpq_class ExactFieldValue(std::string_view text, numtext::DecimalSeparator separator) {
  // As the entry: one leading "-" negates whatever the rest reads as (its own sign included).
  const bool negated = !text.empty() && text.front() == '-';
  if (negated) text.remove_prefix(1);
  numtext::Parse(text, separator);  // the same acceptance and the same error as the entry
  mpq_class value = ReadAccepted(text, separator.Text());
  if (negated) mpz_neg(value.get_num_mpz_t(), value.get_num_mpz_t());
  return value;
}

std::vector<mpq_class> ExactFieldValues(std::span<const std::string> fields, numtext::DecimalSeparator separator) {
  std::vector<mpq_class> values;
  values.reserve(fields.size());
  for (const std::string& text : fields) values.push_back(ExactFieldValue(text, separator));
  return values;
}

mpq_class ExactValueOf(double value) {
  mpq_class q(value);  // GMP converts a finite double exactly
  return q;
}

mpz_class EliminateWithoutFractions(std::vector<mpz_class>& m, std::size_t rows, std::size_t width, bool aboveToo) {
  const auto at = [&m, width](std::size_t i, std::size_t j) -> mpz_class& { return m[i * width + j]; };
  // After step k every entry worked on is a minor of the whole matrix, divisible by the previous
  // step's pivot; the last pivot is the determinant up to its sign.
  mpz_class previous = 1;
  for (std::size_t k = 0; k < rows; ++k) {
    std::size_t pivot = k;
    while (pivot < rows && sgn(at(pivot, k)) == 0) ++pivot;
    if (pivot == rows) return 0;
    // Left of column k, rows k and below hold only zeros.
    if (pivot != k)
      for (std::size_t j = k; j < width; ++j) swap(at(k, j), at(pivot, j));
    for (std::size_t i = aboveToo ? 0 : k + 1; i < rows; ++i) {
      if (i == k) continue;
      // Left of column k a row above has only its diagonal, the previous pivot: it becomes this one.
      if (i < k) at(i, i) = at(k, k);
      for (std::size_t j = k + 1; j < width; ++j) {
        mpz_mul(at(i, j).get_mpz_t(), at(i, j).get_mpz_t(), at(k, k).get_mpz_t());
        mpz_submul(at(i, j).get_mpz_t(), at(i, k).get_mpz_t(), at(k, j).get_mpz_t());
        mpz_divexact(at(i, j).get_mpz_t(), at(i, j).get_mpz_t(), previous.get_mpz_t());
      }
      at(i, k) = 0;
    }
    previous = at(k, k);
  }
  return previous;
}

std::optional<std::vector<mpq_class>> SolveExactly(std::span<const mpq_class> elements, int n) {
  // Each row times the lcm of its denominators (the same solution) gives a whole system, which
  // fraction-free (Bareiss) elimination with row exchanges keeps whole: every division below is
  // exact, and no value is made canonical until the solution's, once each.
  const std::size_t size = static_cast<std::size_t>(n);
  const std::size_t width = size + 1;
  std::vector<mpz_class> a(size * width);
  const auto at = [&a, width](std::size_t i, std::size_t j) -> mpz_class& { return a[i * width + j]; };
  mpz_class scale, factor;
  for (std::size_t i = 0; i < size; ++i) {
    scale = 1;
    for (std::size_t j = 0; j < width; ++j)
      mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), elements[i * width + j].get_den_mpz_t());
    for (std::size_t j = 0; j < width; ++j) {
      const mpq_class& e = elements[i * width + j];
      mpz_divexact(factor.get_mpz_t(), scale.get_mpz_t(), e.get_den_mpz_t());
      mpz_mul(at(i, j).get_mpz_t(), e.get_num_mpz_t(), factor.get_mpz_t());
    }
  }
  const mpz_class det = EliminateWithoutFractions(a, size, width, false);
  if (sgn(det) == 0) return std::nullopt;
  // Back substitution on y = det·x, which is whole (Cramer's rule on the whole system), so each
  // division by the row's pivot is exact too.
  std::vector<mpz_class> y(size);
  for (std::size_t i = size; i-- > 0;) {
    mpz_mul(y[i].get_mpz_t(), at(i, size).get_mpz_t(), det.get_mpz_t());
    for (std::size_t j = i + 1; j < size; ++j) mpz_submul(y[i].get_mpz_t(), at(i, j).get_mpz_t(), y[j].get_mpz_t());
    mpz_divexact(y[i].get_mpz_t(), y[i].get_mpz_t(), at(i, i).get_mpz_t());
  }
  std::vector<mpq_class> x(size);
  for (std::size_t i = 0; i < size; ++i) {
    x[i] = mpq_class(y[i], det);
    if (sgn(det) < 0) {
      mpz_neg(x[i].get_num_mpz_t(), x[i].get_num_mpz_t());
      mpz_neg(x[i].get_den_mpz_t(), x[i].get_den_mpz_t());
    }
    x[i].canonicalize();
  }
  return x;
}

bool HasExactDecimalText(const mpq_class& value, int significant) {
  if (sgn(value) == 0) return true;
  const mpq_class magnitude = abs(value);
  // Exact when |value| · 10^(significant − E) is whole: then it is the digits themselves.
  mpq_class scaled = ScaledByPow10(magnitude, significant - DecimalExponent(magnitude));
  scaled.canonicalize();
  return scaled.get_den() == 1;
}

std::string ExactDecimalText(const mpq_class& value, int significant, numtext::DecimalSeparator separator) {
  if (sgn(value) == 0) return "0";
  const mpq_class magnitude = abs(value);
  long e = DecimalExponent(magnitude);

  // The digits: |value| · 10^(significant − E) rounded half away from zero.
  auto roundedDigits = [&](long exponent) {
    const mpq_class scaled = ScaledByPow10(magnitude, significant - exponent);
    mpz_class twice = (2 * scaled.get_num()) / scaled.get_den();  // ⌊2·scaled⌋
    return mpz_class((twice + 1) / 2);
  };
  mpz_class digits = roundedDigits(e);
  if (digits == Pow10(static_cast<unsigned long>(significant))) {
    ++e;
    digits = roundedDigits(e);
  }
  std::string d = digits.get_str();
  while (d.size() > 1 && d.back() == '0') d.pop_back();

  const std::string sep(separator.Text());
  std::string out = sgn(value) < 0 ? "-" : "";
  if (e > significant || e < -4) {
    out += d.substr(0, 1);
    if (d.size() > 1) out += sep + d.substr(1);
    out += "E" + std::to_string(e - 1);
  } else if (e <= 0) {
    out += "0" + sep + std::string(static_cast<std::size_t>(-e), '0') + d;
  } else {
    const auto whole = static_cast<std::size_t>(e);
    if (d.size() <= whole) {
      out += d + std::string(whole - d.size(), '0');
    } else {
      out += d.substr(0, whole) + sep + d.substr(whole);
    }
  }
  return out;
}

}  // namespace solver
