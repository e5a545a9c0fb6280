// Rounding exact rationals to binary formats, and scaling by the extended powers of ten.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/reference/reference.h"

namespace reference {

namespace {

// q = n / d rounded to a whole number, ties to even (d > 0), with r for the remainder; q and r are
// other numbers than n and d.
void DivideRoundingToEven(mpz_class& q, mpz_class& r, const mpz_class& n, const mpz_class& d) {
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
  mpz_mul_2exp(r.get_mpz_t(), r.get_mpz_t(), 1);
  const int half = cmp(r, d);
  if (half > 0 || (half == 0 && mpz_odd_p(q.get_mpz_t()))) mpz_add_ui(q.get_mpz_t(), q.get_mpz_t(), 1);
}

// Numbers that the rounding reuses from call to call: it runs millions of times in a test, and
// fresh numbers took an allocation each, most of its time.
struct Scratch {
  mpz_class n, d, q, r;
};

Scratch& Scratchpad() {
  thread_local Scratch scratch;
  return scratch;
}

// ⌊log2 (|num| / den)⌋ for num ≠ 0, den > 0: the e with 2^e <= |num| / den < 2^(e+1).
long FloorLog2Of(const mpz_class& num, const mpz_class& den, Scratch& s) {
  // The quotient lies in [2^(e-1), 2^(e+1)) for e = bits(num) − bits(den).
  const long e =
      static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)) - static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2));
  // |num| / den < 2^e  ⇔  |num| < den · 2^e  ⇔  |num| · 2^-e < den
  int below;
  if (e >= 0) {
    mpz_mul_2exp(s.d.get_mpz_t(), den.get_mpz_t(), static_cast<mp_bitcnt_t>(e));
    below = mpz_cmpabs(num.get_mpz_t(), s.d.get_mpz_t()) < 0;
  } else {
    mpz_mul_2exp(s.n.get_mpz_t(), num.get_mpz_t(), static_cast<mp_bitcnt_t>(-e));
    below = mpz_cmpabs(s.n.get_mpz_t(), den.get_mpz_t()) < 0;
  }
  return below ? e - 1 : e;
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

long FloorLog2(const Q& a) { return FloorLog2Of(a.get_num(), a.get_den(), Scratchpad()); }

std::optional<Q> Round(const Q& x, const Format& format) {
  const int sign = sgn(x);
  if (sign == 0) return Q(0);
  Scratch& s = Scratchpad();
  const mpz_class& num = x.get_num();
  const mpz_class& den = x.get_den();
  // The unit in the last place: 2^(e − (p − 1)) for a normal value, never below the subnormal unit.
  const long unit = std::max(FloorLog2Of(num, den, s) - (format.precision - 1), format.minUnitExponent);
  // |x| in units: n / d with n = |num| · 2^-unit or d = den · 2^unit.
  mpz_abs(s.n.get_mpz_t(), num.get_mpz_t());
  if (unit >= 0) {
    mpz_mul_2exp(s.d.get_mpz_t(), den.get_mpz_t(), static_cast<mp_bitcnt_t>(unit));
  } else {
    mpz_mul_2exp(s.n.get_mpz_t(), s.n.get_mpz_t(), static_cast<mp_bitcnt_t>(-unit));
    s.d = den;
  }
  DivideRoundingToEven(s.q, s.r, s.n, s.d);
  if (sgn(s.q) == 0) return Q(0);
  if (static_cast<long>(mpz_sizeinbase(s.q.get_mpz_t(), 2)) - 1 + unit >= format.overflowExponent) return std::nullopt;
  Q result(s.q);
  if (unit >= 0)
    mpq_mul_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<mp_bitcnt_t>(unit));
  else
    mpq_div_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<mp_bitcnt_t>(-unit));
  if (sign < 0) mpq_neg(result.get_mpq_t(), result.get_mpq_t());
  return result;
}

std::optional<Q> RoundExtended(const Q& x) { return Round(x, kExtendedFormat); }
std::optional<Q> RoundDouble(const Q& x) { return Round(x, kDoubleFormat); }

mpz_class RoundToWhole(const Q& x) {
  mpz_class q, r;
  DivideRoundingToEven(q, r, x.get_num(), x.get_den());
  return q;
}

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
