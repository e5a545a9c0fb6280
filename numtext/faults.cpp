#include "numtext/faults.h"

#include <cmath>

#include "numtext/errors.h"

namespace numtext {

Extended Divide(Extended a, Extended b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a)) throw EInvalidOp();
    throw EZeroDivide();
  }
  return a / b;
}

double StoreDouble(Extended x) {
  const double stored = static_cast<double>(x);
  if (std::isinf(stored) && !std::isinf(x)) throw EOverflow();
  return stored;
}

void ResetFloatingPoint() {
  std::fesetenv(FE_DFL_ENV);
#if defined(__x86_64__) || defined(__i386__)
  // Control word 0x037F: all exceptions masked, 64-bit precision, round to nearest.
  const unsigned short control = 0x037F;
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace numtext
