// The solve built a second time with the other back end of the extended type, for benchmarks
// that compare both in one run. Only plain types cross this line: the two builds of the number
// core live in differently named namespaces.
#pragma once

#include <array>
#include <cstddef>

namespace bench {

// "soft" or "x87".
const char* OtherBackEnd();

// Solves each of `count` systems (twelve doubles each, in field order) in one table, as the
// window does; returns the corrected x1 of the last one so that the work is kept.
double SolveWithOtherBackEnd(const std::array<double, 12>* systems, std::size_t count);

}  // namespace bench
