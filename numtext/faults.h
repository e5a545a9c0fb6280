// The checked operations of the solve and the floating-point environment they run in.
//
// Faults are found by testing operands and results, not by hardware traps: a division is refused
// before it runs, and a result is tested when it is stored as a double. So a fault is reported
// at the operation that causes it, before anything of that step is stored, and no trap state is
// ever left pending. Addition, subtraction and multiplication of doubles cannot fault in the
// extended range, so they stay plain `Extended` operations.
//
//   Divide(1, 0)          -> throws EZeroDivide
//   Divide(0, 0)          -> throws EInvalidOp
//   Divide(-0.0, 0)       -> throws EInvalidOp
//   StoreDouble(1e400L)   -> throws EOverflow
//   StoreDouble(1e-400L)  -> 0 (underflow is no fault)
#pragma once

#include <cfenv>
#include <cmath>

#include "numtext/extended.h"

namespace numtext {

// EInvalidOp when `invalid` (the dividend was zero or NaN), else EZeroDivide.
[[noreturn]] void ThrowDivisionFault(bool invalid);
[[noreturn]] void ThrowOverflow();

// The two checks, for either back end (a test holds both to the same faults).
// Inline: every formula of a solve goes through them.
template <class E>
E CheckedDivide(E a, E b) {
  if (b == 0) ThrowDivisionFault(a == 0 || IsNaN(a));
  return a / b;
}
template <class E>
double CheckedStoreDouble(E x) {
  const double stored = static_cast<double>(x);
  if (std::isinf(stored) && !IsInf(x)) ThrowOverflow();
  return stored;
}

// a / b rounded to extended; a zero divisor raises EZeroDivide, or EInvalidOp when a is zero too.
inline Extended Divide(Extended a, Extended b) { return CheckedDivide(a, b); }

// x rounded once to a double, to nearest with ties to even; a finite x whose rounding lies beyond
// the double range raises EOverflow. Subnormal and zero results are kept without notice.
inline double StoreDouble(Extended x) { return CheckedStoreDouble(x); }

// Sets the start-up floating-point state: round to nearest, 64-bit significand on the x87 unit,
// every exception masked, no flag raised. Called at start-up and after a fault has been shown.
void ResetFloatingPoint();

// The flags of the three faults: division by zero, invalid operation, overflow. WebAssembly has
// no floating-point flags at all (its <cfenv> names none), so there the set is empty.
#if defined(FE_DIVBYZERO) && defined(FE_INVALID) && defined(FE_OVERFLOW)
inline constexpr int kFaultFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
#else
inline constexpr int kFaultFlags = 0;
#endif

// The fault flags raised so far by extended arithmetic. On x86 that arithmetic runs on the x87
// unit only, whose status word is one cheap read (its flag bits are those of <cfenv>); elsewhere
// the general query.
inline int ExtendedFaultFlags() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short status;
  __asm__ volatile("fnstsw %0" : "=am"(status));
  return status & kFaultFlags;
#else
  return std::fetestexcept(kFaultFlags);
#endif
}

// The faults among the three that are unmasked (would trap) for extended arithmetic: on x86 the
// x87 control word, whose mask bits are those of <cfenv>; elsewhere the general query.
inline int ExtendedFaultsUnmasked() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return ~control & kFaultFlags;
#elif defined(__EMSCRIPTEN__)
  return 0;  // no traps to unmask
#else
  return fegetexcept() & kFaultFlags;
#endif
}

// Runs a scope of extended arithmetic with the three faults silenced and leaves, at its end, no
// fault flag that the scope raised and the control settings as it found them. The usual case
// (faults masked, as this program keeps them) costs a few register reads; only a caller that has
// unmasked a fault pays for saving and restoring the whole environment.
// The soft back end computes with integers only and never touches the floating-point unit, so
// there it has nothing to do.
#if defined(TRIVEKTA_EXTENDED_SOFT) && TRIVEKTA_EXTENDED_SOFT
class QuietFloatingPoint {
 public:
  QuietFloatingPoint() = default;
  QuietFloatingPoint(const QuietFloatingPoint&) = delete;
  QuietFloatingPoint& operator=(const QuietFloatingPoint&) = delete;
};
#else
class QuietFloatingPoint {
 public:
  QuietFloatingPoint() : flagsBefore_(ExtendedFaultFlags()) {
    held_ = ExtendedFaultsUnmasked() != 0;
    if (held_) std::feholdexcept(&saved_);
  }
  ~QuietFloatingPoint() {
    if (held_) {
      std::fesetenv(&saved_);
      return;
    }
    const int raised = ExtendedFaultFlags() & ~flagsBefore_;
    if (raised != 0) std::feclearexcept(raised);
  }
  QuietFloatingPoint(const QuietFloatingPoint&) = delete;
  QuietFloatingPoint& operator=(const QuietFloatingPoint&) = delete;

 private:
  int flagsBefore_;
  bool held_ = false;
  std::fenv_t saved_;
};
#endif

}  // namespace numtext
