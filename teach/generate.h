// Worksheet systems: random systems that a student can work through by hand, the same for the
// same seed on every machine.
//
// Each of the twelve fields is a whole number of units 10^-decimals, drawn uniformly from
// −range to range with zero left out (the window refuses a field "0"). A drawn system is kept
// only when every promise below holds; otherwise it is thrown away and the next one drawn, so
// that the systems of `--count 5` are the first five of `--count 10` with the same seed, and task
// n of a seed is the same system whatever the count (the variant code, variant.h, relies on it).
//
// The promises, checked on the system as the program solves it. They scale with the range R so
// that a system of range R is worked like one of range 10 with the decimal point moved; at the
// default range 10 the bounds read 1000 and 0,5:
//   - the solve completes (no refusal, no fault);
//   - every cell of the table is below 100·R in magnitude and written without an exponent;
//   - every pivot, a11 and the committed v(2,5) and v(3,8), is at least R/20 in magnitude, so no
//     multiplier is blown up by a small divisor whose own rounding (±0,00005) disturbs it;
//   - the matrix is well conditioned: ‖A‖∞·‖A⁻¹‖∞ <= kMaxCondition, computed exactly, so that
//     the four-decimal rounding of the table cannot move the solution far;
//   - the table's own answer (x1, x2, x3 of rows 12, 11, 10, before the correction) lies within
//     0,001 of the exact solution of the system as typed;
//   - each answer line (after the correction) lies within 0,0001 of it (tolerance.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "solver/calculation.h"
#include "solver/exact_solution.h"
#include "teach/random.h"

namespace teach {

inline constexpr int kDefaultDecimals = 2;
inline constexpr int kMaxDecimals = 4;
inline constexpr int kDefaultRange = 10;
inline constexpr int kMaxRange = 1000;
inline constexpr int kMaxCondition = 100;

// The bounds a kept system of fields within ±range keeps; see above.
struct Promises {
  mpq_class maxCell;       // every cell below this in magnitude: 100·range
  mpq_class minPivot;      // every pivot at least this in magnitude: range/20
  mpq_class tableAnswer;   // the table's answer before the correction within this: 0,001
};
Promises PromisesFor(int range);

struct GenerateOptions {
  int count = 1;
  std::uint64_t seed = 1;
  int decimals = kDefaultDecimals;  // 0 to kMaxDecimals
  int range = kDefaultRange;        // 1 to kMaxRange: |field| <= range
  numtext::DecimalSeparator separator = numtext::kComma;
};

struct GeneratedSystem {
  entry::FieldTexts fields;
  solver::Calculation calculation;  // the solved table and answer
  solver::ExactVector exact;        // x1, x2, x3 of the system as typed
};

// The text of the whole number `units` scaled by 10^-decimals, trailing zeros dropped:
//   (-215, 2) -> "-2,15"    (110, 2) -> "1,1"    (300, 2) -> "3"    (5, 2) -> "0,05"
std::string UnitsText(std::int64_t units, int decimals, numtext::DecimalSeparator separator);

// Why the answer lines miss the exact solution, or "" when each is within 0,0001 of it.
//   "x1= 0,2001" against exactly 0,2     -> "the answer is off by 0,0001 or more"
//   "x1= 0,2001" against 0,20000001      -> ""
std::string AnswerFault(const solver::Answer& answer, const solver::ExactVector& exact,
                        numtext::DecimalSeparator separator);

// Why the system fails a promise for fields within ±range, or "" when it keeps them all.
// `calculation` receives the solve and `exact` the exact solution when there is one.
std::string WorksheetFault(const entry::FieldTexts& fields, int range, numtext::DecimalSeparator separator,
                           solver::Calculation& calculation, solver::ExactVector& exact);

// Draws the systems of a seed one at a time, in order, so that a long worksheet needs only the
// system at hand in memory.
class SystemSource {
 public:
  explicit SystemSource(const GenerateOptions& options);

  // The next system kept. False only when a million draws in a row keep none (a range and
  // decimals that leave almost only singular systems, such as range 1 with 0 decimals); `error`
  // then says so.
  bool Next(GeneratedSystem& system, std::string& error);

 private:
  GenerateOptions options_;
  Random random_;
  std::int64_t limit_;  // range in units of 10^-decimals
};

// The first `count` systems, in order; fewer only when SystemSource::Next fails, with `error` set.
std::vector<GeneratedSystem> GenerateSystems(const GenerateOptions& options, std::string& error);

}  // namespace teach
