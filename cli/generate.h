// Worksheet systems: random systems that a student can work through by hand, the same for the
// same seed on every machine.
//
// Each of the twelve fields is a whole number of units 10^-decimals, drawn uniformly from
// −range to range with zero left out (the window refuses a field "0"). A drawn system is kept
// only when every promise below holds; otherwise it is thrown away and the next one drawn, so
// that the systems of `--count 5` are the first five of `--count 10` with the same seed.
//
// The promises, checked on the system as the program solves it:
//   - the solve completes (no refusal, no fault);
//   - every pivot, a11 and the committed v(2,5) and v(3,8), is at least kMinPivot in magnitude,
//     so no quotient is blown up by a divisor that its own rounding (±0,00005) disturbs by more
//     than 0,05 %;
//   - the matrix is well conditioned: ‖A‖∞·‖A⁻¹‖∞ <= kMaxCondition, computed exactly, so that
//     the four-decimal rounding of the table cannot move the solution far;
//   - each answer line's number lies within 0,0001 of the exact solution of the system as typed
//     (solver::WithinTolerance: an error of exactly 0,0001 is not within it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "report/system_run.h"
#include "solver/exact_solution.h"

namespace cli {

inline constexpr double kMinPivot = 0.1;
inline constexpr int kMaxCondition = 100;

struct GenerateOptions {
  int count = 1;
  std::uint64_t seed = 1;
  int decimals = 2;  // 0 to 4
  int range = 10;    // 1 to 1000: |field| <= range
  numtext::DecimalSeparator separator = numtext::kComma;
};

struct GeneratedSystem {
  entry::FieldTexts fields;
  report::SystemRun run;               // the solved table and answer
  solver::ExactVector exact;   // x1, x2, x3 of the system as typed
};

// The text of the whole number `units` scaled by 10^-decimals, trailing zeros dropped:
//   (-215, 2) -> "-2,15"    (110, 2) -> "1,1"    (300, 2) -> "3"    (5, 2) -> "0,05"
std::string UnitsText(std::int64_t units, int decimals, numtext::DecimalSeparator separator);

// Why the system fails a promise, or "" when it keeps them all. `exact` receives the exact
// solution when there is one.
std::string WorksheetFault(const entry::FieldTexts& fields, numtext::DecimalSeparator separator, report::SystemRun& run,
                           solver::ExactVector& exact);

// The systems, in order. Gives fewer than `count` only when a million draws in a row keep none
// (a range and decimals that leave almost only singular systems, such as range 1 with 0
// decimals); `error` then says so.
std::vector<GeneratedSystem> GenerateSystems(const GenerateOptions& options, std::string& error);

}  // namespace cli
