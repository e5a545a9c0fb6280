#include "numtext/faults.h"

#include <cmath>

#include "numtext/errors.h"

namespace numtext {

void ThrowDivisionFault(bool invalid) {
  if (invalid) throw EInvalidOp();
  throw EZeroDivide();
}

void ThrowOverflow() { throw EOverflow(); }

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
