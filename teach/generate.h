// Worksheet systems: random systems that a student can work through by hand, the same for the
// same seed on every machine.
//
// Each of the n(n+1) fields of a system of n equations (twelve for the default n = 3) is a whole
// number of units 10^-decimals, drawn uniformly from −range to range with zero left out (the
// window refuses a field "0"), in field order a11 … a1n, b1, a21 …. A drawn system is kept
// only when every promise below holds; otherwise it is thrown away and the next one drawn, so
// that the systems of `--count 5` are the first five of `--count 10` with the same seed, and task
// n of a seed is the same system whatever the count (the variant code, variant.h, relies on it).
//
// The promises, checked on the system as the program solves it. They scale with the range R so
// that a system of range R is worked like one of range 10 with the decimal point moved; at the
// default range 10 the bounds read 1000 and 0,5:
//   - the solve completes (no refusal, no fault);
//   - every cell of the table is below 100·R in magnitude and written without an exponent;
//   - every pivot, the divisor of each block's divided row (for n = 3 a11 and the committed
//     v(2,5) and v(3,8)), is at least R/20 in magnitude, so no multiplier is blown up by a small
//     divisor whose own rounding (±0,00005) disturbs it;
//   - the matrix is well conditioned: ‖A‖∞·‖A⁻¹‖∞ <= ConditionBound(n), computed exactly, so
//     that the four-decimal rounding of the table cannot move the solution far;
//   - the table's own answer (x1 … xn of block B's free-term column, before the correction; rows
//     12, 11, 10 for n = 3) lies within 0,001 of the exact solution of the system as typed;
//   - each answer line (after the correction) lies within 0,0001 of it (solver/answer_check.h). Kept for
//     every n as the promise itself; after the promises above it rarely rejects a system (at the
//     defaults, seed 5: 1 in 50 000 draws of two equations, none in 100 000 of each n from 6
//     to 9);
//   - the hand table's answer (teach/hand_rule.h: the key's table, worked by hand with four decimals
//     a cell and six in the residual column) lies within 0,0001 of it too. With four decimals in
//     the residual column that would reject 17 % of the systems of two equations and 81 % of six;
//     with six it rejected none of 20 000 draws of each n at the defaults (seed 5).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "numtext/separator.h"
#include "solver/calculation.h"
#include "solver/exact_solution.h"
#include "solver/scheme_layout.h"
#include "teach/random.h"

namespace teach {

inline constexpr int kDefaultDecimals = 2;
inline constexpr int kMaxDecimals = 4;
inline constexpr int kDefaultRange = 10;
inline constexpr int kMaxRange = 1000;
inline constexpr int kDefaultEquations = 3;
inline constexpr int kMaxCondition = 100;  // the bound for three equations

// The bound on ‖A‖∞·‖A⁻¹‖∞ for a system of n equations (2 … 9): 100 for every n. Measured on the
// draws a kept system costs (seed 1): at the defaults 1,1 draws for n = 2, 1,2 for 3, 1,4 for 4,
// 1,8 for 6 and 3,1 for 9 (2,6 with no bound at all); at range 1 with 0 decimals, the hardest
// setting (most such systems meet a zero pivot), 1,9 for 2, 3,6 for 3, 7,2 for 4, 20,5 for 6 and
// 59 for 9 (56 with no bound). So the bound of three equations costs little at any n, and a
// larger one would only let through systems whose answer depends more on the rounding.
int ConditionBound(int equations);

// ‖A‖∞·‖A⁻¹‖∞ <= bound for the n × n matrix A of a system of n equations, computed exactly
// (elements row by row, a11 … a1n, b1, a21 …); false when A is singular.
bool WellConditioned(std::span<const mpq_class> elements, int n, int bound);

// The bounds a kept system of fields within ±range keeps; see above.
struct Promises {
  mpq_class maxCell;      // every cell below this in magnitude: 100·range
  mpq_class minPivot;     // every pivot at least this in magnitude: range/20
  mpq_class tableAnswer;  // the table's answer before the correction within this: 0,001
};
Promises PromisesFor(int range);

struct GenerateOptions {
  int count = 1;
  std::uint64_t seed = 1;
  int decimals = kDefaultDecimals;  // 0 to kMaxDecimals
  int range = kDefaultRange;        // 1 to kMaxRange: |field| <= range
  numtext::DecimalSeparator separator = numtext::kComma;
  int equations = kDefaultEquations;  // solver::kMinEquations to solver::kMaxEquations
};

// A kept system of n equations.
struct GeneratedSystem {
  int equations = kDefaultEquations;
  std::vector<std::string> fields;                        // the n(n+1) texts, a11 … a1n, b1, a21 …
  solver::Calculation calculation{kDefaultEquations};     // the solved table and answer
  std::vector<mpq_class> exact;                           // x1 … xn of the system as typed
  numtext::DecimalSeparator separator = numtext::kComma;  // of the field texts

  solver::SchemeLayout Layout() const { return {equations}; }
  const std::vector<std::string>& FieldList() const { return fields; }
  const std::vector<mpq_class>& Solution() const { return exact; }
  // The solved table: Layout().Rows() × Layout().Columns() cells.
  const std::string& Cell(int column, int row) const { return calculation.Cell(column, row); }
  const std::string& AnswerHeading() const { return calculation.LastAnswer().heading; }
  const std::vector<std::string>& AnswerLines() const { return calculation.LastAnswer().lines; }  // "x1= …" first
};

// The text of the whole number `units` scaled by 10^-decimals, trailing zeros dropped:
//   (-215, 2) -> "-2,15"    (110, 2) -> "1,1"    (300, 2) -> "3"    (5, 2) -> "0,05"
std::string UnitsText(std::int64_t units, int decimals, numtext::DecimalSeparator separator);

// Why the system of n(n+1) field texts fails a promise for fields within ±range, or "" when it
// keeps them all. `calculation` must be a fresh table of n equations; it receives the solve, and
// `exact` the exact solution when there is one.
std::string WorksheetFault(std::span<const std::string> fields, int range, numtext::DecimalSeparator separator,
                           solver::Calculation& calculation, std::vector<mpq_class>& exact);

// Draws the systems of a seed one at a time, in order, so that a long worksheet needs only the
// system at hand in memory.
class SystemSource {
 public:
  explicit SystemSource(const GenerateOptions& options);

  // The next system kept. False only when a million draws in a row keep none (a range and
  // decimals that leave almost only singular systems, such as range 1 with 0 decimals); `error`
  // then says so.
  bool Next(GeneratedSystem& system, std::string& error);

  // The systems drawn so far, kept or not.
  std::int64_t Draws() const { return draws_; }

 private:
  GenerateOptions options_;
  Random random_;
  std::int64_t limit_;  // range in units of 10^-decimals
  std::int64_t draws_ = 0;
};

// The first `count` systems, in order; fewer only when SystemSource::Next fails, with `error` set.
std::vector<GeneratedSystem> GenerateSystems(const GenerateOptions& options, std::string& error);

}  // namespace teach
