// A double as the shortest text that reads back as the same double, in the form of
// std::to_chars(first, last, value): the fewest significant digits (of those, the nearest to the
// value), written fixed or scientific, whichever is shorter, fixed on a tie.
//   0.1 -> "0.1"     -1.886 -> "-1.886"     1e+20 -> "1e+20"     0.0001 -> "1e-04"
//   123456 -> "123456"     0.001 -> "0.001"     5e-324 -> "5e-324"
// Where the standard library has that std::to_chars it is used; the portable version (from the C
// library's correctly rounded printf and strtod) serves where it has not (emscripten's older
// libc++), and a test holds the two to the same bytes.
#pragma once

#include <string>

namespace report {

void AppendShortestDouble(double value, std::string& out);
void AppendShortestDoublePortable(double value, std::string& out);

}  // namespace report
