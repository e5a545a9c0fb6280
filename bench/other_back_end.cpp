// Compiled with the other back end and with the namespaces numtext and solver renamed (see
// bench/CMakeLists.txt), so that this copy of the solve links beside the regular one.
#include "bench/other_back_end.h"

#include "numtext/errors.h"
#include "numtext/extended.h"
#include "numtext/faults.h"
#include "solver/calculation.h"

namespace bench {

const char* OtherBackEnd() { return numtext::kExtendedBackEnd; }

double SolveWithOtherBackEnd(const std::array<double, 12>* systems, std::size_t count) {
  static solver::Calculation calc;
  for (std::size_t i = 0; i < count; ++i) {
    calc.Coefficients().element = systems[i];
    try {
      calc.Solve(numtext::kComma);
    } catch (const base::Exception&) {
      numtext::ResetFloatingPoint();
    }
  }
  return calc.Corrected()[0];
}

}  // namespace bench
