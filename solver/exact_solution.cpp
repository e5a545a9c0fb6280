#include "solver/exact_solution.h"

#include <cmath>
#include <cstdint>

#include "numtext/parse.h"

namespace solver {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

mpz_class Pow10(unsigned long n) {
  mpz_class p;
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
// sizes of the two integers, which is off by at most one either way.
long DecimalExponent(const mpq_class& magnitude) {
  long e = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10)) -
           static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
  while (ScaledByPow10(mpq_class(1), e) <= magnitude) ++e;
  while (ScaledByPow10(mpq_class(1), e - 1) > magnitude) --e;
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
  const mpz_class mantissa = digits.empty() ? mpz_class(0) : mpz_class(digits, 10);
  mpq_class value = ScaledByPow10(mpq_class(mantissa), exponent - decimals);
  value.canonicalize();
  return negative ? mpq_class(-value) : value;
}

}  // namespace

mpq_class ExactFieldValue(std::string_view text, numtext::DecimalSeparator separator) {
  // As the entry: one leading "-" negates whatever the rest reads as (its own sign included).
  const bool negated = !text.empty() && text.front() == '-';
  if (negated) text.remove_prefix(1);
  numtext::Parse(text, separator);  // the same acceptance and the same error as the entry
  const mpq_class value = ReadAccepted(text, separator.Text());
  return negated ? mpq_class(-value) : value;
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

std::optional<std::vector<mpq_class>> SolveExactly(std::span<const mpq_class> elements, int n) {
  // Gaussian elimination with row exchanges on the augmented n × (n+1) matrix; exact, so any
  // non-zero pivot will do.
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
      if (sgn(a[r][col]) == 0) continue;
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
