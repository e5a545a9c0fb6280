// Rounding exact rationals to binary formats, and scaling by the extended powers of ten.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/reference/reference.h"

namespace reference {

namespace {

// n / d rounded to a whole number, ties to even (d > 0).
mpz_class DivideRoundingToEven(const mpz_class& n, const mpz_class& d) {
  mpz_class q, r;
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
  const int half = cmp(mpz_class(r * 2), d);
  if (half > 0 || (half == 0 && mpz_odd_p(q.get_mpz_t()))) ++q;
  return q;
}

Q Power(long base, unsigned long exponent) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), static_cast<unsigned long>(base), exponent);
  return Q(p);
}

// The extended power-of-ten factors: each the extended value nearest to the exact power.
struct PowerTables {
  std::vector<Q> small, medium, large;  // 10^i (i < 32), 10^(32k) (k < 16), 10^(512k) (k < 10)
  PowerTables() {
    for (unsigned long i = 0; i < 32; ++i) small.push_back(*RoundExtended(Power(10, i)));
    for (unsigned long k = 0; k < 16; ++k) medium.push_back(*RoundExtended(Power(10, 32 * k)));
    for (unsigned long k = 0; k < 10; ++k) large.push_back(*RoundExtended(Power(10, 512 * k)));
  }
};

const PowerTables& Powers() {
  static const PowerTables tables;
  return tables;
}

}  // namespace

long FloorLog2(const Q& a) {
  const mpz_class& num = a.get_num();
  const mpz_class& den = a.get_den();
  // a lies in [2^(e-1), 2^(e+1)) for e = bits(num) − bits(den).
  long e =
      static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)) - static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2));
  mpz_class lhs = num, rhs = den;  // a < 2^e  ⇔  num < den · 2^e
  if (e >= 0)
    rhs <<= static_cast<mp_bitcnt_t>(e);
  else
    lhs <<= static_cast<mp_bitcnt_t>(-e);
  if (lhs < rhs) --e;
  return e;
}

std::optional<Q> Round(const Q& x, const Format& format) {
  if (sgn(x) == 0) return Q(0);
  const Q a = abs(x);
  // The unit in the last place: 2^(e − (p − 1)) for a normal value, never below the subnormal unit.
  const long unit = std::max(FloorLog2(a) - (format.precision - 1), format.minUnitExponent);
  mpz_class n = a.get_num(), d = a.get_den();
  if (unit >= 0)
    d <<= static_cast<mp_bitcnt_t>(unit);
  else
    n <<= static_cast<mp_bitcnt_t>(-unit);
  const mpz_class units = DivideRoundingToEven(n, d);
  if (sgn(units) == 0) return Q(0);
  if (static_cast<long>(mpz_sizeinbase(units.get_mpz_t(), 2)) - 1 + unit >= format.overflowExponent)
    return std::nullopt;
  Q result(units);
  if (unit >= 0)
    mpq_mul_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<mp_bitcnt_t>(unit));
  else
    mpq_div_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<mp_bitcnt_t>(-unit));
  return sgn(x) < 0 ? Q(-result) : result;
}

std::optional<Q> RoundExtended(const Q& x) { return Round(x, kExtendedFormat); }
std::optional<Q> RoundDouble(const Q& x) { return Round(x, kDoubleFormat); }

mpz_class RoundToWhole(const Q& x) { return DivideRoundingToEven(x.get_num(), x.get_den()); }

std::optional<Q> Scale(const Q& v, long n) {
  if (n == 0) return v;
  const unsigned long m = n < 0 ? static_cast<unsigned long>(-n) : static_cast<unsigned long>(n);
  if (m >= 5120) {
    if (n < 0 || sgn(v) == 0) return Q(0);
    return std::nullopt;
  }
  const PowerTables& p = Powers();
  const Q* factors[3] = {&p.small[m % 32], (m / 32) % 16 != 0 ? &p.medium[(m / 32) % 16] : nullptr,
                         m / 512 != 0 ? &p.large[m / 512] : nullptr};
  std::optional<Q> result = v;
  for (const Q* factor : factors) {
    if (factor == nullptr) continue;
    result = RoundExtended(n > 0 ? Q(*result * *factor) : Q(*result / *factor));
    if (!result) return std::nullopt;
  }
  return result;
}

Q ExactOfEncoding(std::uint64_t significand, std::uint16_t signExponent) {
  mpz_class whole;
  mpz_import(whole.get_mpz_t(), 1, 1, sizeof significand, 0, 0, &significand);
  Q result(whole);
  // A subnormal (biased exponent 0) has the scale of the smallest normal exponent, 1.
  const long biased = std::max<long>(signExponent & 0x7FFF, 1);
  const long shift = biased - 16383L - 63L;
  if (shift >= 0)
    mpq_mul_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<mp_bitcnt_t>(shift));
  else
    mpq_div_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<mp_bitcnt_t>(-shift));
  return (signExponent & 0x8000) != 0 ? Q(-result) : result;
}

}  // namespace reference
