// The program's own solve, with its outcome in the reference's terms, and the comparison of two
// outcomes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tests/reference/reference.h"

namespace reference {

// The entry stage and the solve of the program (numtext, entry, solver), from an empty table.
Outcome ProductSolve(const std::array<std::string, 12>& fields, std::string_view separator);

// The same with the solve of n equations (Calculation), whatever n the fields make.
OutcomeOfSize ProductSolveOfSize(const std::vector<std::string>& fields, std::string_view separator);

// Every difference between the product's outcome and the reference's, one line each: refusal,
// error class and message, each cell's text, each kept value, each answer line.
std::vector<std::string> Differences(const Outcome& product, const Outcome& expected);
std::vector<std::string> Differences(const OutcomeOfSize& product, const OutcomeOfSize& expected);

}  // namespace reference
