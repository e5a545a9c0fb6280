// The uncommon operands of SoftExtended: zeros, infinities, NaNs and subnormals.
#include "numtext/soft_extended.h"

namespace numtext::soft {

namespace {

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// The NaN that an operation with a NaN operand gives, as the x87 unit picks it: a signalling NaN
// is made quiet; of two NaNs a quiet one wins over a signalling one, and otherwise the one with
// the larger significand (then the positive one).
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  const auto quiet = [](SoftExtended x) {
    return SoftExtended::Make(x.Negative(), x.BiasedExponent(), x.Significand() | kQuietBit);
  };
  if (!a.IsNaN()) return quiet(b);
  if (!b.IsNaN()) return quiet(a);
  const bool aQuiet = (a.Significand() & kQuietBit) != 0;
  const bool bQuiet = (b.Significand() & kQuietBit) != 0;
  if (aQuiet != bQuiet) return aQuiet ? a : b;
  if (a.Significand() != b.Significand()) return quiet(a.Significand() > b.Significand() ? a : b);
  return quiet(a.Negative() ? b : a);
}

// A finite non-zero value with its leading bit set; a subnormal's exponent goes below 1.
Unpacked Unpack(SoftExtended x) {
  if (x.BiasedExponent() != 0) return {x.Negative(), x.BiasedExponent(), x.Significand()};
  const int shift = std::countl_zero(x.Significand());
  return {x.Negative(), 1 - shift, x.Significand() << shift};
}

bool IsZero(SoftExtended x) { return x.BiasedExponent() == 0 && x.Significand() == 0; }

}  // namespace

SoftExtended AddGeneral(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInf() || b.IsInf()) {
    if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative()) return SoftExtended::DefaultNaN();  // ∞ − ∞
    return a.IsInf() ? a : b;
  }
  if (IsZero(a) && IsZero(b)) return (a.Negative() && b.Negative()) ? a : SoftExtended{};
  if (IsZero(a)) return b;
  if (IsZero(b)) return a;
  return AddUnpacked(Unpack(a), Unpack(b));
}

SoftExtended MultiplyGeneral(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.Negative() != b.Negative();
  if (a.IsInf() || b.IsInf()) {
    if (IsZero(a) || IsZero(b)) return SoftExtended::DefaultNaN();  // 0 · ∞
    return SoftExtended::Infinity(negative);
  }
  if (IsZero(a) || IsZero(b)) return SoftExtended::Make(negative, 0, 0);
  const Unpacked x = Unpack(a), y = Unpack(b);
  return MultiplyUnpacked(negative, x.exponent, x.significand, y.exponent, y.significand);
}

SoftExtended DivideGeneral(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.Negative() != b.Negative();
  if (a.IsInf()) return b.IsInf() ? SoftExtended::DefaultNaN() : SoftExtended::Infinity(negative);
  if (b.IsInf()) return SoftExtended::Make(negative, 0, 0);
  if (IsZero(b)) return IsZero(a) ? SoftExtended::DefaultNaN() : SoftExtended::Infinity(negative);
  if (IsZero(a)) return SoftExtended::Make(negative, 0, 0);
  const Unpacked x = Unpack(a), y = Unpack(b);
  return DivideUnpacked(negative, x.exponent, x.significand, y.exponent, y.significand);
}

}  // namespace numtext::soft
