// mpz_class and mpq_class for the WebAssembly build, over mini-gmp and mini-mpq (see gmp.h),
// which have no C++ layer. The same names, constructors, operators and member functions as
// GMP's gmpxx.h for what this program uses, with the same results: every operation calls the
// GMP function that gmpxx.h would call (mini-gmp's copy of it), so exact values, their texts and
// their canonical forms do not depend on the build. Operators return values rather than
// gmpxx's expression templates; only speed differs.
//
// Native builds use the real GMP; this header is put on the include path of the WebAssembly
// build alone (scripts/web-libraries.sh).
#ifndef TRIVEKTA_WEB_GMPXX_H
#define TRIVEKTA_WEB_GMPXX_H

#include <gmp.h>

#include <climits>
#include <cmath>
#include <concepts>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

// Forward declarations, so that the concepts below can name both classes before they are defined.
class mpz_class;
class mpq_class;

namespace trivekta_gmpxx {

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <class T>
concept Floating = std::is_floating_point_v<T>;
// remove_cvref_t lets a const or reference-qualified operand still count as mpz_class.
template <class T>
concept IsZ = std::same_as<std::remove_cvref_t<T>, mpz_class>;
template <class T>
concept IsQ = std::same_as<std::remove_cvref_t<T>, mpq_class>;
// Operands of integer operations, and of rational ones (where a double counts exactly).
template <class T>
concept ZOperand = IsZ<T> || Integer<std::remove_cvref_t<T>>;
template <class T>
concept QOperand = ZOperand<T> || IsQ<T> || Floating<std::remove_cvref_t<T>>;
// At least one side must be mpz_class, so int + int keeps its built-in meaning. An mpq_class is
// never a ZOperand, so ZPair and QPair never both hold. Mixed mpz_class and mpq_class arithmetic
// therefore always goes through the rational operators.
template <class A, class B>
concept ZPair = ZOperand<A> && ZOperand<B> &&(IsZ<A> || IsZ<B>);
template <class A, class B>
concept QPair = QOperand<A> && QOperand<B> &&(IsQ<A> || IsQ<B>);

// A text that mpz_get_str or mpq_get_str allocated, freed as GMP's memory functions say.
inline std::string TakeString(char* text) {
  std::string result(text);
  void (*release)(void*, size_t) = nullptr;
  // Only the free function is wanted, so the alloc and realloc slots are passed as null.
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, std::strlen(text) + 1);
  return result;
}

// Any integer type into an mpz_t (long is 32 bits in WebAssembly, so wider ones go by halves).
template <Integer T>
void SetInteger(mpz_ptr z, T value) {
  // Types no wider than long go straight through mpz_set_si or mpz_set_ui. Wider ones, such as
  // 64-bit long long, take the import path below.
  if constexpr (sizeof(T) <= sizeof(long)) {
    if constexpr (std::is_signed_v<T>) {
      mpz_set_si(z, static_cast<long>(value));
    } else {
      mpz_set_ui(z, static_cast<unsigned long>(value));
    }
  } else {
    const bool negative = value < 0;
    // Unsigned negation gives the magnitude without signed overflow. For LLONG_MIN it yields 2^63,
    // which no signed 64-bit value can hold.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // One word of sizeof(magnitude) bytes, most significant first, in native byte order, with no
    // nail bits.
    mpz_import(z, 1, 1, sizeof magnitude, 0, 0, &magnitude);
    if (negative) mpz_neg(z, z);
  }
}

}  // namespace trivekta_gmpxx

// Owns one mpz_t, initialised in every constructor and cleared in the destructor. Moves swap with
// a freshly initialised value, so a moved-from object stays valid and holds zero.
class mpz_class {
 public:
  mpz_class() { mpz_init(mp); }
  mpz_class(const mpz_class& other) { mpz_init_set(mp, other.mp); }
  mpz_class(mpz_class&& other) noexcept {
    mpz_init(mp);
    mpz_swap(mp, other.mp);
  }
  template <trivekta_gmpxx::Integer T>
  mpz_class(T value) {
    mpz_init(mp);
    trivekta_gmpxx::SetInteger(mp, value);
  }
  template <trivekta_gmpxx::Floating T>
  mpz_class(T value) {
    mpz_init_set_d(mp, static_cast<double>(value));
  }
  explicit mpz_class(mpz_srcptr z) { mpz_init_set(mp, z); }
  // Truncated towards zero, as gmpxx converts.
  explicit mpz_class(const mpq_class& q);
  // The destructor does not run when a constructor throws, so mp is cleared here before throwing.
  // Otherwise the limbs would leak.
  explicit mpz_class(const char* text, int base = 0) {
    mpz_init(mp);
    if (mpz_set_str(mp, text, base) != 0) {
      mpz_clear(mp);
      throw std::invalid_argument("mpz_set_str");
    }
  }
  explicit mpz_class(const std::string& text, int base = 0) : mpz_class(text.c_str(), base) {}
  ~mpz_class() { mpz_clear(mp); }

  mpz_class& operator=(const mpz_class& other) {
    mpz_set(mp, other.mp);
    return *this;
  }
  // A swap, so the moved-from object takes this object's old value rather than zero.
  mpz_class& operator=(mpz_class&& other) noexcept {
    mpz_swap(mp, other.mp);
    return *this;
  }
  template <trivekta_gmpxx::Integer T>
  mpz_class& operator=(T value) {
    trivekta_gmpxx::SetInteger(mp, value);
    return *this;
  }
  template <trivekta_gmpxx::Floating T>
  mpz_class& operator=(T value) {
    mpz_set_d(mp, static_cast<double>(value));
    return *this;
  }
  mpz_class& operator=(const char* text) {
    if (mpz_set_str(mp, text, 0) != 0) throw std::invalid_argument("mpz_set_str");
    return *this;
  }
  mpz_class& operator=(const std::string& text) { return *this = text.c_str(); }

  int set_str(const char* text, int base) { return mpz_set_str(mp, text, base); }
  int set_str(const std::string& text, int base) { return mpz_set_str(mp, text.c_str(), base); }
  std::string get_str(int base = 10) const { return trivekta_gmpxx::TakeString(mpz_get_str(nullptr, base, mp)); }

  mpz_srcptr get_mpz_t() const { return mp; }
  mpz_ptr get_mpz_t() { return mp; }
  long get_si() const { return mpz_get_si(mp); }
  unsigned long get_ui() const { return mpz_get_ui(mp); }
  double get_d() const { return mpz_get_d(mp); }
  bool fits_slong_p() const { return mpz_fits_slong_p(mp) != 0; }
  bool fits_ulong_p() const { return mpz_fits_ulong_p(mp) != 0; }
  // get_si is only meaningful once fits_slong_p holds, which is why that check comes first in the
  // &&.
  bool fits_sint_p() const { return fits_slong_p() && get_si() >= INT_MIN && get_si() <= INT_MAX; }
  bool fits_uint_p() const { return fits_ulong_p() && get_ui() <= UINT_MAX; }
  void swap(mpz_class& other) noexcept { mpz_swap(mp, other.mp); }

  template <class T>
  mpz_class& operator+=(const T& other);
  template <class T>
  mpz_class& operator-=(const T& other);
  template <class T>
  mpz_class& operator*=(const T& other);
  template <class T>
  mpz_class& operator/=(const T& other);
  template <class T>
  mpz_class& operator%=(const T& other);
  mpz_class& operator<<=(mp_bitcnt_t bits) {
    mpz_mul_2exp(mp, mp, bits);
    return *this;
  }
  // fdiv rounds towards minus infinity, so -5 >> 1 is -3, not -2.
  mpz_class& operator>>=(mp_bitcnt_t bits) {
    mpz_fdiv_q_2exp(mp, mp, bits);
    return *this;
  }
  mpz_class& operator++() {
    mpz_add_ui(mp, mp, 1);
    return *this;
  }
  mpz_class& operator--() {
    mpz_sub_ui(mp, mp, 1);
    return *this;
  }
  // The postfix forms copy the old value first, so each call costs an extra allocation compared
  // with prefix.
  mpz_class operator++(int) {
    mpz_class before(*this);
    ++*this;
    return before;
  }
  mpz_class operator--(int) {
    mpz_class before(*this);
    --*this;
    return before;
  }

 private:
  // The only member, as in gmpxx: mpq_class hands out its numerator and denominator as
  // mpz_class references.
  mpz_t mp;
};

// get_num and get_den reinterpret an mpz_t inside an mpq_t as an mpz_class. That cast depends on
// the class being exactly one mpz_t with standard layout.
static_assert(sizeof(mpz_class) == sizeof(mpz_t) && std::is_standard_layout_v<mpz_class>);

namespace trivekta_gmpxx {

// An mpz_class passes through by reference. An integer becomes a temporary that lives until the
// end of the full expression, so the pointer from get_mpz_t stays valid for the whole GMP call.
inline const mpz_class& AsZ(const mpz_class& z) { return z; }
template <Integer T>
mpz_class AsZ(T value) {
  return mpz_class(value);
}

}  // namespace trivekta_gmpxx

// Owns one mpq_t. Every constructor initialises both the numerator and the denominator, and the
// destructor clears them together.
class mpq_class {
 public:
  mpq_class() { mpq_init(mp); }
  // Copies the numerator and denominator as they are, so a non-canonical value stays
  // non-canonical.
  mpq_class(const mpq_class& other) {
    mpz_init_set(mpq_numref(mp), mpq_numref(other.mp));
    mpz_init_set(mpq_denref(mp), mpq_denref(other.mp));
  }
  mpq_class(mpq_class&& other) noexcept {
    mpq_init(mp);
    mpq_swap(mp, other.mp);
  }
  mpq_class(const mpz_class& z) {
    mpz_init_set(mpq_numref(mp), z.get_mpz_t());
    mpz_init_set_ui(mpq_denref(mp), 1);
  }
  // Numerator and denominator as given, not made canonical (as gmpxx does; canonicalize()).
  mpq_class(const mpz_class& num, const mpz_class& den) {
    mpz_init_set(mpq_numref(mp), num.get_mpz_t());
    mpz_init_set(mpq_denref(mp), den.get_mpz_t());
  }
  // mpq_init sets 0/1, so only the numerator needs setting.
  template <trivekta_gmpxx::Integer T>
  mpq_class(T value) {
    mpq_init(mp);
    trivekta_gmpxx::SetInteger(mpq_numref(mp), value);
  }
  // Exact: a finite double is a rational.
  template <trivekta_gmpxx::Floating T>
  mpq_class(T value) {
    mpq_init(mp);
    mpq_set_d(mp, static_cast<double>(value));
  }
  explicit mpq_class(mpq_srcptr q) {
    mpz_init_set(mpq_numref(mp), mpq_numref(q));
    mpz_init_set(mpq_denref(mp), mpq_denref(q));
  }
  explicit mpq_class(const char* text, int base = 0) {
    mpq_init(mp);
    if (mpq_set_str(mp, text, base) != 0) {
      mpq_clear(mp);
      throw std::invalid_argument("mpq_set_str");
    }
  }
  explicit mpq_class(const std::string& text, int base = 0) : mpq_class(text.c_str(), base) {}
  ~mpq_class() { mpq_clear(mp); }

  mpq_class& operator=(const mpq_class& other) {
    mpq_set(mp, other.mp);
    return *this;
  }
  mpq_class& operator=(mpq_class&& other) noexcept {
    mpq_swap(mp, other.mp);
    return *this;
  }
  mpq_class& operator=(const mpz_class& z) {
    mpq_set_z(mp, z.get_mpz_t());
    return *this;
  }
  // The denominator is reset to 1, because the object may have held a fraction before.
  template <trivekta_gmpxx::Integer T>
  mpq_class& operator=(T value) {
    trivekta_gmpxx::SetInteger(mpq_numref(mp), value);
    mpz_set_ui(mpq_denref(mp), 1);
    return *this;
  }
  template <trivekta_gmpxx::Floating T>
  mpq_class& operator=(T value) {
    mpq_set_d(mp, static_cast<double>(value));
    return *this;
  }
  mpq_class& operator=(const char* text) {
    if (mpq_set_str(mp, text, 0) != 0) throw std::invalid_argument("mpq_set_str");
    return *this;
  }
  mpq_class& operator=(const std::string& text) { return *this = text.c_str(); }

  void canonicalize() { mpq_canonicalize(mp); }
  int set_str(const char* text, int base) { return mpq_set_str(mp, text, base); }
  int set_str(const std::string& text, int base) { return mpq_set_str(mp, text.c_str(), base); }
  std::string get_str(int base = 10) const { return trivekta_gmpxx::TakeString(mpq_get_str(nullptr, base, mp)); }

  // These references alias this object's own storage: writing through get_num() changes the
  // rational, and nothing re-canonicalises it.
  const mpz_class& get_num() const { return reinterpret_cast<const mpz_class&>(*mpq_numref(mp)); }
  mpz_class& get_num() { return reinterpret_cast<mpz_class&>(*mpq_numref(mp)); }
  const mpz_class& get_den() const { return reinterpret_cast<const mpz_class&>(*mpq_denref(mp)); }
  mpz_class& get_den() { return reinterpret_cast<mpz_class&>(*mpq_denref(mp)); }
  mpz_srcptr get_num_mpz_t() const { return mpq_numref(mp); }
  mpz_ptr get_num_mpz_t() { return mpq_numref(mp); }
  mpz_srcptr get_den_mpz_t() const { return mpq_denref(mp); }
  mpz_ptr get_den_mpz_t() { return mpq_denref(mp); }
  mpq_srcptr get_mpq_t() const { return mp; }
  mpq_ptr get_mpq_t() { return mp; }
  void swap(mpq_class& other) noexcept { mpq_swap(mp, other.mp); }

  // GMP's mpq_get_d: rounded towards zero, subnormal results included, 0 below them and an
  // infinity above the double range. Worked here on whole numbers so that the result does not
  // rest on how mini-mpq divides.
  double get_d() const {
    // Zero is returned early: the bit-length arithmetic below needs a non-zero numerator.
    if (mpz_sgn(mpq_numref(mp)) == 0) return 0.0;
    mpz_t n, d;
    mpz_init(n);
    mpz_init_set(d, mpq_denref(mp));
    mpz_abs(n, mpq_numref(mp));
    // 2^(e-1) <= |q| < 2^e.
    long e = static_cast<long>(mpz_sizeinbase(n, 2)) - static_cast<long>(mpz_sizeinbase(d, 2));
    if (e >= 0) {
      mpz_mul_2exp(d, d, static_cast<mp_bitcnt_t>(e));
      if (mpz_cmp(n, d) >= 0) ++e;
      // The comparison scaled d in place, so d is restored before the division.
      mpz_set(d, mpq_denref(mp));
    } else {
      mpz_mul_2exp(n, n, static_cast<mp_bitcnt_t>(-e));
      if (mpz_cmp(n, d) >= 0) ++e;
      // n was scaled for the comparison and is restored from the numerator.
      mpz_abs(n, mpq_numref(mp));
    }
    const bool negative = mpz_sgn(mpq_numref(mp)) < 0;
    double result;
    // e > 1024 means |q| ≥ 2^1024, beyond the largest finite double. At e = 1024, truncation keeps
    // the result at or below DBL_MAX.
    if (e > 1024) {
      result = HUGE_VAL;
    } else {
      // The last place of a double at this binary exponent (at least that of the subnormals);
      // the quotient in those places has at most 53 bits, so converting it loses nothing.
      const long unit = (e < -1021 ? -1021 : e) - 53;
      if (unit < 0) {
        mpz_mul_2exp(n, n, static_cast<mp_bitcnt_t>(-unit));
      } else {
        mpz_mul_2exp(d, d, static_cast<mp_bitcnt_t>(unit));
      }
      // tdiv truncates, which is how the result rounds towards zero. A quotient of zero means |q|
      // lies below the smallest subnormal.
      mpz_tdiv_q(n, n, d);
      result = mpz_sgn(n) == 0 ? 0.0 : std::ldexp(mpz_get_d(n), static_cast<int>(unit));
    }
    mpz_clear(n);
    mpz_clear(d);
    // A tiny negative value returns +0.0, never -0.0.
    if (result == 0.0) return 0.0;
    return negative ? -result : result;
  }

  template <class T>
  mpq_class& operator+=(const T& other);
  template <class T>
  mpq_class& operator-=(const T& other);
  template <class T>
  mpq_class& operator*=(const T& other);
  template <class T>
  mpq_class& operator/=(const T& other);
  mpq_class& operator<<=(mp_bitcnt_t bits) {
    mpq_mul_2exp(mp, mp, bits);
    return *this;
  }
  mpq_class& operator>>=(mp_bitcnt_t bits) {
    mpq_div_2exp(mp, mp, bits);
    return *this;
  }
  // p/q + 1 is (p + q)/q, which stays canonical when p/q was.
  mpq_class& operator++() {
    mpz_add(mpq_numref(mp), mpq_numref(mp), mpq_denref(mp));
    return *this;
  }
  mpq_class& operator--() {
    mpz_sub(mpq_numref(mp), mpq_numref(mp), mpq_denref(mp));
    return *this;
  }
  mpq_class operator++(int) {
    mpq_class before(*this);
    ++*this;
    return before;
  }
  mpq_class operator--(int) {
    mpq_class before(*this);
    --*this;
    return before;
  }

 private:
  mpq_t mp;
};

// Defined here because it needs mpq_class complete. mpz_set_q truncates, so -7/2 gives -3.
inline mpz_class::mpz_class(const mpq_class& q) {
  mpz_init(mp);
  mpz_set_q(mp, q.get_mpq_t());
}

namespace trivekta_gmpxx {

inline const mpq_class& AsQ(const mpq_class& q) { return q; }
inline mpq_class AsQ(const mpz_class& z) { return mpq_class(z); }
// Covers built-in numbers only; a double converts exactly, as in the constructor.
template <class T>
requires Integer<T> || Floating<T> mpq_class AsQ(T value) { return mpq_class(value); }

}  // namespace trivekta_gmpxx

// Integer arithmetic: the quotient and remainder truncate towards zero, >> rounds down, as in
// gmpxx.
#define TRIVEKTA_GMPXX_Z_OPERATOR(op, function)                                                           \
  template <class A, class B>                                                                             \
  requires trivekta_gmpxx::ZPair<A, B> mpz_class operator op(const A& a, const B& b) {                    \
    mpz_class result;                                                                                     \
    function(result.get_mpz_t(), trivekta_gmpxx::AsZ(a).get_mpz_t(), trivekta_gmpxx::AsZ(b).get_mpz_t()); \
    return result;                                                                                        \
  }
// mpz_tdiv_q and mpz_tdiv_r truncate, so -7 / 2 is -3 and -7 % 2 is -1.
TRIVEKTA_GMPXX_Z_OPERATOR(+, mpz_add)
TRIVEKTA_GMPXX_Z_OPERATOR(-, mpz_sub)
TRIVEKTA_GMPXX_Z_OPERATOR(*, mpz_mul)
TRIVEKTA_GMPXX_Z_OPERATOR(/, mpz_tdiv_q)
TRIVEKTA_GMPXX_Z_OPERATOR(%, mpz_tdiv_r)
TRIVEKTA_GMPXX_Z_OPERATOR(&, mpz_and)
TRIVEKTA_GMPXX_Z_OPERATOR(|, mpz_ior)
TRIVEKTA_GMPXX_Z_OPERATOR(^, mpz_xor)
#undef TRIVEKTA_GMPXX_Z_OPERATOR

#define TRIVEKTA_GMPXX_Q_OPERATOR(op, function)                                                           \
  template <class A, class B>                                                                             \
  requires trivekta_gmpxx::QPair<A, B> mpq_class operator op(const A& a, const B& b) {                    \
    mpq_class result;                                                                                     \
    function(result.get_mpq_t(), trivekta_gmpxx::AsQ(a).get_mpq_t(), trivekta_gmpxx::AsQ(b).get_mpq_t()); \
    return result;                                                                                        \
  }
TRIVEKTA_GMPXX_Q_OPERATOR(+, mpq_add)
TRIVEKTA_GMPXX_Q_OPERATOR(-, mpq_sub)
TRIVEKTA_GMPXX_Q_OPERATOR(*, mpq_mul)
TRIVEKTA_GMPXX_Q_OPERATOR(/, mpq_div)
#undef TRIVEKTA_GMPXX_Q_OPERATOR

#define TRIVEKTA_GMPXX_ASSIGNMENT(type, op)    \
  template <class T>                           \
  type& type::operator op##=(const T& other) { \
    *this = *this op other;                    \
    return *this;                              \
  }
TRIVEKTA_GMPXX_ASSIGNMENT(mpz_class, +)
TRIVEKTA_GMPXX_ASSIGNMENT(mpz_class, -)
TRIVEKTA_GMPXX_ASSIGNMENT(mpz_class, *)
TRIVEKTA_GMPXX_ASSIGNMENT(mpz_class, /)
TRIVEKTA_GMPXX_ASSIGNMENT(mpz_class, %)
TRIVEKTA_GMPXX_ASSIGNMENT(mpq_class, +)
TRIVEKTA_GMPXX_ASSIGNMENT(mpq_class, -)
TRIVEKTA_GMPXX_ASSIGNMENT(mpq_class, *)
TRIVEKTA_GMPXX_ASSIGNMENT(mpq_class, /)
#undef TRIVEKTA_GMPXX_ASSIGNMENT

inline mpz_class operator<<(const mpz_class& z, mp_bitcnt_t bits) { return mpz_class(z) <<= bits; }
// Rounds down through >>=: -5 >> 1 is -3.
inline mpz_class operator>>(const mpz_class& z, mp_bitcnt_t bits) { return mpz_class(z) >>= bits; }
inline mpq_class operator<<(const mpq_class& q, mp_bitcnt_t bits) { return mpq_class(q) <<= bits; }
inline mpq_class operator>>(const mpq_class& q, mp_bitcnt_t bits) { return mpq_class(q) >>= bits; }

inline mpz_class operator+(const mpz_class& z) { return z; }
inline mpz_class operator-(const mpz_class& z) {
  mpz_class result;
  mpz_neg(result.get_mpz_t(), z.get_mpz_t());
  return result;
}
// mpz_com gives the one's complement, -z - 1, so ~5 is -6.
inline mpz_class operator~(const mpz_class& z) {
  mpz_class result;
  mpz_com(result.get_mpz_t(), z.get_mpz_t());
  return result;
}
inline mpq_class operator+(const mpq_class& q) { return q; }
inline mpq_class operator-(const mpq_class& q) {
  mpq_class result;
  mpq_neg(result.get_mpq_t(), q.get_mpq_t());
  return result;
}

inline mpz_class abs(const mpz_class& z) {
  mpz_class result;
  mpz_abs(result.get_mpz_t(), z.get_mpz_t());
  return result;
}
inline mpq_class abs(const mpq_class& q) {
  mpq_class result;
  mpq_abs(result.get_mpq_t(), q.get_mpq_t());
  return result;
}
inline int sgn(const mpz_class& z) { return mpz_sgn(z.get_mpz_t()); }
inline int sgn(const mpq_class& q) { return mpq_sgn(q.get_mpq_t()); }
// The integer part of the root: sqrt(10) is 3.
inline mpz_class sqrt(const mpz_class& z) {
  mpz_class result;
  mpz_sqrt(result.get_mpz_t(), z.get_mpz_t());
  return result;
}
// mpz_gcd's result is never negative, whatever the signs of its arguments.
inline mpz_class gcd(const mpz_class& a, const mpz_class& b) {
  mpz_class result;
  mpz_gcd(result.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return result;
}
inline mpz_class lcm(const mpz_class& a, const mpz_class& b) {
  mpz_class result;
  mpz_lcm(result.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return result;
}
inline void swap(mpz_class& a, mpz_class& b) noexcept { a.swap(b); }
inline void swap(mpq_class& a, mpq_class& b) noexcept { a.swap(b); }

// Comparisons: by value; == between rationals as mpq_equal (canonical forms), as in gmpxx.
template <class A, class B>
requires trivekta_gmpxx::ZPair<A, B>
int cmp(const A& a, const B& b) {
  // mpz_cmp may return any positive or negative value. This folds it to -1, 0 or 1.
  const int c = mpz_cmp(trivekta_gmpxx::AsZ(a).get_mpz_t(), trivekta_gmpxx::AsZ(b).get_mpz_t());
  return c < 0 ? -1 : c > 0;
}
template <class A, class B>
requires trivekta_gmpxx::QPair<A, B>
int cmp(const A& a, const B& b) {
  const int c = mpq_cmp(trivekta_gmpxx::AsQ(a).get_mpq_t(), trivekta_gmpxx::AsQ(b).get_mpq_t());
  return c < 0 ? -1 : c > 0;
}
template <class A, class B>
requires trivekta_gmpxx::ZPair<A, B>
bool operator==(const A& a, const B& b) { return cmp(a, b) == 0; }
template <class A, class B>
requires trivekta_gmpxx::QPair<A, B>
bool operator==(const A& a, const B& b) {
  // mpq_equal compares numerators and denominators directly, so both operands are expected
  // canonical. An uncanonicalised 2/4 differs from 1/2 here even though cmp finds them equal.
  return mpq_equal(trivekta_gmpxx::AsQ(a).get_mpq_t(), trivekta_gmpxx::AsQ(b).get_mpq_t()) != 0;
}
// One template serves both kinds of pair. Its cmp call picks the integer or rational overload by
// the same concepts.
#define TRIVEKTA_GMPXX_ORDER(op)                                      \
  template <class A, class B>                                         \
  requires trivekta_gmpxx::ZPair<A, B> || trivekta_gmpxx::QPair<A, B> \
  bool operator op(const A& a, const B& b) { return cmp(a, b) op 0; }
TRIVEKTA_GMPXX_ORDER(<)
TRIVEKTA_GMPXX_ORDER(<=)
TRIVEKTA_GMPXX_ORDER(>)
TRIVEKTA_GMPXX_ORDER(>=)
#undef TRIVEKTA_GMPXX_ORDER

inline std::ostream& operator<<(std::ostream& out, const mpz_class& z) { return out << z.get_str(); }
// mpq_get_str writes "p/q", or just "p" when the denominator is 1.
inline std::ostream& operator<<(std::ostream& out, const mpq_class& q) { return out << q.get_str(); }

#endif
