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

#include "numtext/extended.h"

namespace numtext {

// a / b rounded to extended; a zero divisor raises EZeroDivide, or EInvalidOp when a is zero too.
Extended Divide(Extended a, Extended b);

// x rounded once to a double, to nearest with ties to even; a finite x whose rounding lies beyond
// the double range raises EOverflow. Subnormal and zero results are kept without notice.
double StoreDouble(Extended x);

// Sets the start-up floating-point state: round to nearest, 64-bit significand on the x87 unit,
// every exception masked, no flag raised. Called at start-up and after a fault has been shown.
void ResetFloatingPoint();

// Runs a scope with every floating-point exception masked and hands back, at its end, the
// environment it found: control settings and flags as they were, so nothing raised inside is left
// pending.
class QuietFloatingPoint {
 public:
  QuietFloatingPoint() { std::feholdexcept(&saved_); }
  ~QuietFloatingPoint() { std::fesetenv(&saved_); }
  QuietFloatingPoint(const QuietFloatingPoint&) = delete;
  QuietFloatingPoint& operator=(const QuietFloatingPoint&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace numtext
