// SoftExtended: the x87 80-bit extended format computed with integer arithmetic, so that machines
// without that format (ARM64, MSVC) give the same bits, and so the same tables, as an x86 PC.
//
// The format: a sign, a 15-bit exponent with bias 16383 and a 64-bit significand with an explicit
// leading bit. A finite non-zero value is significand · 2^(exponent − 16383 − 63); exponent 0 holds
// zero and the subnormals (leading bit clear), exponent 0x7FFF infinity and NaN.
//
// Behaviour, as the x87 unit gives it with every exception masked and 64-bit precision:
//   - +, −, ·, / are rounded once to 64 bits, to nearest with ties to even. Results below the
//     normal range are rounded straight to a subnormal; beyond the range they are ±infinity.
//       1 + 2^-64          -> 1                (a tie, and 1 is even)
//       1 + 3·2^-65        -> 1 + 2^-63        (above the tie)
//       (2^64 − 1) + 1     -> 2^64             (the carry runs into the exponent)
//   - x − x is +0; (−0) + (−0) is −0; 0/0, ∞ − ∞, 0·∞ and ∞/∞ are the x87 default NaN
//     (negative, significand 0xC000000000000000); a NaN operand is passed on, made quiet.
//   - Widening a double or a 64-bit integer is exact; narrowing to a double rounds once, to
//     nearest with ties to even, straight to a subnormal where needed, to ±infinity beyond the
//     double range.
//   - Comparisons are those of IEEE: −0 == +0, a NaN is unordered.
// No floating-point flag is ever raised: the callers find faults from operands and results.
//
// The common path (normal operands, a normal result) is inline; zeros, infinities, NaNs and
// subnormals go out of line.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

#include "numtext/bit_cast.h"
#include "numtext/wide_integer.h"

namespace numtext {

// The 80 bits of an extended value, as the x87 unit stores them.
struct ExtendedBits {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;  // bit 15 the sign, bits 0-14 the biased exponent

  friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

class SoftExtended {
 public:
  static constexpr int kBias = 16383;
  static constexpr int kSpecialExponent = 0x7FFF;  // infinity and NaN
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kDefaultNaNSignificand = 0xC000000000000000u;

  constexpr SoftExtended() = default;  // +0

  // Exact.
  constexpr SoftExtended(double d);  // NOLINT(google-explicit-constructor): widening, as for long double
  template <std::integral T>
  constexpr SoftExtended(T v) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>) {
      const bool negative = v < 0;
      *this = FromMagnitude(negative, negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    } else {
      *this = FromMagnitude(false, static_cast<std::uint64_t>(v));
    }
  }

  static constexpr SoftExtended FromBits(ExtendedBits bits) {
    SoftExtended x;
    x.significand_ = bits.significand;
    x.signExponent_ = bits.signExponent;
    return x;
  }
  constexpr ExtendedBits Bits() const { return {significand_, signExponent_}; }

  // Rounded once to a double, to nearest with ties to even.
  constexpr explicit operator double() const;

  constexpr bool Negative() const { return (signExponent_ & 0x8000) != 0; }
  constexpr int BiasedExponent() const { return signExponent_ & 0x7FFF; }
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr bool IsNaN() const { return BiasedExponent() == kSpecialExponent && significand_ != kLeadingBit; }
  constexpr bool IsInf() const { return BiasedExponent() == kSpecialExponent && significand_ == kLeadingBit; }

  constexpr SoftExtended operator-() const { return Make(!Negative(), BiasedExponent(), significand_); }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, false); }
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, true); }
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return false;
    return a.Bits() == b.Bits() || (a.IsZero() && b.IsZero());
  }
  friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (a.Negative() != b.Negative())
      return a.Negative() ? std::partial_ordering::less : std::partial_ordering::greater;
    // Same sign: exponent, then significand, orders the magnitudes (subnormals included).
    const auto order = a.BiasedExponent() != b.BiasedExponent() ? a.BiasedExponent() <=> b.BiasedExponent()
                                                                : a.significand_ <=> b.significand_;
    return a.Negative() ? 0 <=> order : order <=> 0;
  }

  // Made public for the out-of-line helpers in soft_extended.cpp.
  static constexpr SoftExtended Make(bool negative, int biasedExponent, std::uint64_t significand) {
    SoftExtended x;
    x.significand_ = significand;
    x.signExponent_ = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
    return x;
  }
  static constexpr SoftExtended Infinity(bool negative) { return Make(negative, kSpecialExponent, kLeadingBit); }
  static constexpr SoftExtended DefaultNaN() { return Make(true, kSpecialExponent, kDefaultNaNSignificand); }

  // A value sig · 2^(biasedExponent − 16383 − 63) with the leading bit of sig set, and `extra`, the
  // next 64 bits below it (bit 63 worth half a unit in the last place; any lower bit that was
  // lost is folded into bit 0), rounded to nearest with ties to even.
  static constexpr SoftExtended Round(bool negative, int biasedExponent, std::uint64_t sig, std::uint64_t extra) {
    if (biasedExponent < 1) return RoundSubnormal(negative, biasedExponent, sig, extra);
    if (extra > kLeadingBit || (extra == kLeadingBit && (sig & 1) != 0)) {
      if (++sig == 0) {  // all ones rounded up: the carry runs into the exponent
        sig = kLeadingBit;
        ++biasedExponent;
      }
    }
    if (biasedExponent >= kSpecialExponent) return Infinity(negative);
    return Make(negative, biasedExponent, sig);
  }

 private:
  constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }

  static constexpr SoftExtended FromMagnitude(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return SoftExtended{};  // an integer zero is +0
    const int shift = std::countl_zero(magnitude);
    return Make(negative, kBias + 63 - shift, magnitude << shift);
  }

  // Subnormal results, and the conversions' uncommon cases (zeros, subnormals, infinities, NaNs,
  // beyond the range), apart from the common ones so that those stay small enough to inline.
  static constexpr SoftExtended RoundSubnormal(bool negative, int biasedExponent, std::uint64_t sig,
                                               std::uint64_t extra);
  static constexpr SoftExtended FromUncommonDouble(std::uint64_t bits);
  constexpr double UncommonToDouble() const;

  // Both operands normal: the common case, inline. Anything else goes to the general routine.
  static SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract);

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

namespace soft {

// A finite non-zero operand with its leading bit set: a subnormal is shifted up and its exponent
// goes below 1.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

constexpr bool IsNormal(SoftExtended x) {
  return x.BiasedExponent() != 0 && x.BiasedExponent() != SoftExtended::kSpecialExponent;
}

// The sum of two finite non-zero magnitudes with their signs, rounded.
constexpr SoftExtended AddUnpacked(Unpacked a, Unpacked b) {
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    const Unpacked t = a;
    a = b;
    b = t;
  }
  // Align the smaller operand to the larger one: high word below a's significand, extra word
  // below that, and any bit shifted further folded into bit 0 of the extra word.
  const int gap = a.exponent - b.exponent;
  std::uint64_t high = 0, extra = 0;
  if (gap == 0) {
    high = b.significand;
  } else if (gap < 64) {
    high = b.significand >> gap;
    extra = b.significand << (64 - gap);
  } else if (gap == 64) {
    extra = b.significand;
  } else if (gap < 128) {
    extra = (b.significand >> (gap - 64)) | ((b.significand << (128 - gap)) != 0 ? 1 : 0);
  } else {
    extra = 1;
  }

  if (a.negative == b.negative) {
    std::uint64_t sum = a.significand + high;
    int exponent = a.exponent;
    if (sum < high) {  // carried out of 64 bits: one place right
      extra = (extra >> 1) | (extra & 1) | (sum << 63);
      sum = (sum >> 1) | SoftExtended::kLeadingBit;
      ++exponent;
    }
    return SoftExtended::Round(a.negative, exponent, sum, extra);
  }

  // |a| >= |b|: subtract (a.significand, 0) − (high, extra).
  const std::uint64_t low = 0 - extra;
  std::uint64_t difference = a.significand - high - (extra != 0 ? 1 : 0);
  if (difference == 0 && low == 0) return SoftExtended{};  // an exact zero difference is +0
  int exponent = a.exponent;
  std::uint64_t below = low;
  if (difference == 0) {
    difference = below;
    below = 0;
    exponent -= 64;
  }
  const int shift = std::countl_zero(difference);
  if (shift != 0) {
    difference = (difference << shift) | (below >> (64 - shift));
    below <<= shift;
    exponent -= shift;
  }
  return SoftExtended::Round(a.negative, exponent, difference, below);
}

SoftExtended AddGeneral(SoftExtended a, SoftExtended b);
SoftExtended MultiplyGeneral(SoftExtended a, SoftExtended b);
SoftExtended DivideGeneral(SoftExtended a, SoftExtended b);

constexpr SoftExtended MultiplyUnpacked(bool negative, int exponentA, std::uint64_t a, int exponentB, std::uint64_t b) {
  const wide::Product p = wide::Multiply64(a, b);
  // a · b lies in [2^126, 2^128): its leading bit is bit 127 or bit 126.
  if ((p.high & SoftExtended::kLeadingBit) != 0)
    return SoftExtended::Round(negative, exponentA + exponentB - SoftExtended::kBias + 1, p.high, p.low);
  return SoftExtended::Round(negative, exponentA + exponentB - SoftExtended::kBias, (p.high << 1) | (p.low >> 63),
                             p.low << 1);
}

constexpr SoftExtended DivideUnpacked(bool negative, int exponentA, std::uint64_t a, int exponentB, std::uint64_t b) {
  // The quotient of the significands, scaled to have 64 bits: a · 2^63 / b when a >= b, else
  // a · 2^64 / b; both lie in [2^63, 2^64).
  const bool aAtLeastB = a >= b;
  const wide::Quotient q = aAtLeastB ? wide::Divide128(a >> 1, a << 63, b) : wide::Divide128(a, 0, b);
  // The remainder against half the divisor gives the half-unit bit and whether anything lies below.
  std::uint64_t extra = 0;
  if (q.remainder != 0) {
    const std::uint64_t rest = b - q.remainder;
    extra = q.remainder > rest ? (SoftExtended::kLeadingBit | 1) : q.remainder == rest ? SoftExtended::kLeadingBit : 1;
  }
  return SoftExtended::Round(negative, exponentA - exponentB + SoftExtended::kBias - (aAtLeastB ? 0 : 1), q.quotient,
                             extra);
}

}  // namespace soft

inline SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract) {
  // A NaN subtrahend is passed on with its own sign, so it is not negated.
  if (subtract && !b.IsNaN()) b = -b;
  if (!soft::IsNormal(a) || !soft::IsNormal(b)) [[unlikely]]
    return soft::AddGeneral(a, b);
  return soft::AddUnpacked({a.Negative(), a.BiasedExponent(), a.significand_},
                           {b.Negative(), b.BiasedExponent(), b.significand_});
}

inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
  if (!soft::IsNormal(a) || !soft::IsNormal(b)) [[unlikely]]
    return soft::MultiplyGeneral(a, b);
  return soft::MultiplyUnpacked(a.Negative() != b.Negative(), a.BiasedExponent(), a.significand_, b.BiasedExponent(),
                                b.significand_);
}

inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
  if (!soft::IsNormal(a) || !soft::IsNormal(b)) [[unlikely]]
    return soft::DivideGeneral(a, b);
  return soft::DivideUnpacked(a.Negative() != b.Negative(), a.BiasedExponent(), a.significand_, b.BiasedExponent(),
                              b.significand_);
}

constexpr SoftExtended SoftExtended::RoundSubnormal(bool negative, int biasedExponent, std::uint64_t sig,
                                                    std::uint64_t extra) {
  // Shift right until the exponent is 1 (the subnormals' scale), folding lost bits into bit 0,
  // then round once at that precision.
  const int shift = 1 - biasedExponent;
  if (shift >= 128) {
    extra = (sig | extra) != 0 ? 1 : 0;
    sig = 0;
  } else if (shift > 64) {
    extra = (sig >> (shift - 64)) | (((sig << (128 - shift)) | extra) != 0 ? 1 : 0);
    sig = 0;
  } else if (shift == 64) {
    extra = sig | (extra != 0 ? 1 : 0);
    sig = 0;
  } else {
    extra = (sig << (64 - shift)) | (extra >> shift) | ((extra << (64 - shift)) != 0 ? 1 : 0);
    sig >>= shift;
  }
  if (extra > kLeadingBit || (extra == kLeadingBit && (sig & 1) != 0)) ++sig;
  // Rounding up the largest subnormal gives the smallest normal value.
  return Make(negative, (sig & kLeadingBit) != 0 ? 1 : 0, sig);
}

constexpr SoftExtended::SoftExtended(double d) {
  const auto bits = BitCast<std::uint64_t>(d);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  if (exponent != 0 && exponent != 0x7FF) [[likely]] {
    // A normal double: its 52 stored bits under the explicit leading bit (which also covers the
    // exponent's last bit, shifted up with them).
    significand_ = kLeadingBit | (bits << 11);
    signExponent_ =
        static_cast<std::uint16_t>(((bits >> 48) & 0x8000) | static_cast<unsigned>(exponent - 1023 + kBias));
    return;
  }
  if ((bits << 1) == 0) {  // ±0, as common in a table as any normal value
    significand_ = 0;
    signExponent_ = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
    return;
  }
  *this = FromUncommonDouble(bits);
}

constexpr SoftExtended SoftExtended::FromUncommonDouble(std::uint64_t bits) {
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    // A NaN keeps its payload and becomes quiet, as the x87 unit loads it.
    return mantissa == 0 ? Infinity(negative)
                         : Make(negative, kSpecialExponent, kDefaultNaNSignificand | (mantissa << 11));
  }
  if (mantissa == 0) return Make(negative, 0, 0);
  // A subnormal double is a normal extended value: 2^-1074 · mantissa.
  const int shift = std::countl_zero(mantissa);
  return Make(negative, kBias - 1074 + 63 - shift, mantissa << shift);
}

constexpr SoftExtended::operator double() const {
  const std::uint64_t sign = Negative() ? std::uint64_t{1} << 63 : 0;
  const int unbiased = BiasedExponent() - kBias;
  if (unbiased >= -1022 && unbiased <= 1023 && (significand_ & kLeadingBit) != 0) [[likely]] {
    // A normal double unless rounding carries past the largest one: drop 11 bits, rounding to
    // nearest with ties to even. Adding the 53-bit result to the exponent field below it lets a
    // carry into bit 53 raise the exponent by itself (to infinity's field past 2^1024).
    const std::uint64_t rest = significand_ & 0x7FF;
    const std::uint64_t kept =
        (significand_ >> 11) + ((rest > 0x400 || (rest == 0x400 && (significand_ & 0x800) != 0)) ? 1 : 0);
    return BitCast<double>(sign | ((static_cast<std::uint64_t>(unbiased + 1022) << 52) + kept));
  }
  return UncommonToDouble();
}

constexpr double SoftExtended::UncommonToDouble() const {
  const std::uint64_t sign = Negative() ? std::uint64_t{1} << 63 : 0;
  int exponent = BiasedExponent();
  std::uint64_t sig = significand_;
  if (exponent == kSpecialExponent) {
    if (sig == kLeadingBit) return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
    // A NaN keeps the top of its payload and is quiet.
    return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52) | (std::uint64_t{1} << 51) |
                           ((sig >> 11) & ((std::uint64_t{1} << 52) - 1)));
  }
  if (sig == 0) return BitCast<double>(sign);
  if (exponent == 0) {  // an extended subnormal: far below the double range, but normalised alike
    const int shift = std::countl_zero(sig);
    sig <<= shift;
    exponent = 1 - shift;
  }
  // 2^unbiased <= |x| < 2^(unbiased + 1).
  const int unbiased = exponent - kBias;
  // Bits of the 64-bit significand that a double cannot keep: 11 for a normal double, more for a
  // subnormal one (its last bit is worth 2^-1074).
  const int dropped = unbiased >= -1022 ? 11 : 11 + (-1022 - unbiased);
  if (dropped > 64) return BitCast<double>(sign);  // below half the smallest subnormal
  std::uint64_t kept = 0;
  bool roundUp = false;
  if (dropped == 64) {
    roundUp = sig > kLeadingBit;  // exactly half: ties to the even 0
  } else {
    kept = sig >> dropped;
    const std::uint64_t rest = sig & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    roundUp = rest > half || (rest == half && (kept & 1) != 0);
  }
  if (roundUp) ++kept;
  if (unbiased < -1022) return BitCast<double>(sign | kept);  // a carry to 2^52 is the smallest normal
  int doubleExponent = unbiased + 1023;
  if (kept == (std::uint64_t{1} << 53)) {
    kept >>= 1;
    ++doubleExponent;
  }
  if (doubleExponent >= 0x7FF) return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
  return BitCast<double>(sign | (static_cast<std::uint64_t>(doubleExponent) << 52) |
                         (kept & ((std::uint64_t{1} << 52) - 1)));
}

// The helpers that the number core uses on either back end.
constexpr bool IsNaN(SoftExtended x) { return x.IsNaN(); }
constexpr bool IsInf(SoftExtended x) { return x.IsInf(); }
constexpr bool SignBit(SoftExtended x) { return x.Negative(); }
constexpr SoftExtended Abs(SoftExtended x) { return x.Negative() ? -x : x; }
constexpr SoftExtended CopySign(SoftExtended magnitude, SoftExtended sign) {
  return magnitude.Negative() == sign.Negative() ? magnitude : -magnitude;
}
constexpr ExtendedBits BitsOf(SoftExtended x) { return x.Bits(); }

// Binary exponent e of a finite, normal, non-zero value: 2^e <= |v| < 2^(e+1).
// False for zero, subnormals, infinities and NaN.
constexpr bool NormalBinaryExponent(SoftExtended v, int& e) {
  if (!soft::IsNormal(v)) return false;
  e = v.BiasedExponent() - SoftExtended::kBias;
  return true;
}

namespace soft {

// |v| < 2^63 rounded to a whole number, to nearest with ties to even: at most 2^63.
constexpr std::uint64_t RoundedMagnitude(SoftExtended v) {
  const int unbiased = v.BiasedExponent() - SoftExtended::kBias;
  if (unbiased < -1) return 0;  // below one half (zeros and subnormals too)
  const std::uint64_t sig = v.Significand();
  if (unbiased == -1) return sig > SoftExtended::kLeadingBit ? 1 : 0;  // one half exactly ties to the even 0
  const int fractionBits = 63 - unbiased;                              // 1 to 63
  std::uint64_t magnitude = sig >> fractionBits;
  const std::uint64_t fraction = sig << (64 - fractionBits);  // aligned to the top: bit 63 is one half
  if (fraction > SoftExtended::kLeadingBit || (fraction == SoftExtended::kLeadingBit && (magnitude & 1) != 0))
    ++magnitude;
  return magnitude;
}

}  // namespace soft

// v rounded to an integer, to nearest with ties to even. Where that lies outside the 64-bit range
// (or v is not finite), the x87 unit's "integer indefinite", the smallest 64-bit integer.
constexpr std::int64_t RoundToInteger(SoftExtended v) {
  constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
  if (v.BiasedExponent() - SoftExtended::kBias >= 63) return kIndefinite;
  const std::uint64_t magnitude = soft::RoundedMagnitude(v);
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return kIndefinite;
  const auto value = static_cast<std::int64_t>(magnitude);
  return v.Negative() ? -value : value;
}

// A non-negative value rounded to a whole number, to nearest with ties to even.
constexpr SoftExtended RoundToWhole(SoftExtended v) {
  if (v.BiasedExponent() - SoftExtended::kBias >= 63) return v;  // already whole (or not finite)
  return SoftExtended{soft::RoundedMagnitude(v)};
}

}  // namespace numtext

template <>
class std::numeric_limits<numtext::SoftExtended> {
  using T = numtext::SoftExtended;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool is_iec559 = true;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr T infinity() { return T::Infinity(false); }
  static constexpr T quiet_NaN() { return T::Make(false, T::kSpecialExponent, T::kDefaultNaNSignificand); }
  static constexpr T denorm_min() { return T::Make(false, 0, 1); }
  static constexpr T min() { return T::Make(false, 1, T::kLeadingBit); }
  static constexpr T max() { return T::Make(false, T::kSpecialExponent - 1, ~std::uint64_t{0}); }
  static constexpr T lowest() { return -max(); }
};
