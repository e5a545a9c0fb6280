/*
 * Draws random systems of three equations for worksheets and keeps only those a student can work
 * by hand. GenerateSystems draws the twelve fields as whole numbers of units and renders them with
 * UnitsText. WorksheetFault then solves each system exactly, checks its conditioning, runs the
 * program's own solve, and compares the shown answer against the exact one. A rejected draw is
 * simply skipped, and the random stream goes on, so the kept systems depend only on the seed and
 * the options.
 */
#include "cli/generate.h"

#include <cmath>
#include <cstdlib>

#include "cli/random.h"
#include "solver/answer_check.h"

namespace cli {

namespace {

// A run of rejected draws this long means the options leave (almost) nothing to keep.
constexpr int kMaxRejectedInARow = 1000000;

// With decimals 0 to 4 and range 1 to 1000, as GenerateOptions states, the largest limit is
// 1000·10^4 = 10^7, far inside int64.
std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The infinity norm: the largest sum of absolute values across a row.
mpq_class RowSumNorm(const std::array<std::array<mpq_class, 3>, 3>& m) {
  mpq_class norm = 0;
  for (const auto& row : m) {
    const mpq_class sum = abs(row[0]) + abs(row[1]) + abs(row[2]);
    if (sum > norm) norm = sum;
  }
  return norm;
}

// ‖A‖∞·‖A⁻¹‖∞ <= bound, with A⁻¹ from the adjugate; false for a singular matrix.
bool WellConditioned(const solver::ExactMatrix& m, int bound) {
  std::array<std::array<mpq_class, 3>, 3> a, inverse;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = m[static_cast<std::size_t>(4 * i + j)];
  auto cofactor = [&a](int i, int j) {
    // Cyclic indices give the signed cofactor with no (−1)^(i+j) factor. For i=0, j=1, rows 1 and
    // 2 and columns 2 and 0 give a12·a20 − a10·a22, which is the negated minor.
    const int r0 = (i + 1) % 3, r1 = (i + 2) % 3, c0 = (j + 1) % 3, c1 = (j + 2) % 3;
    return mpq_class(a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]);
  };
  const mpq_class det = a[0][0] * cofactor(0, 0) + a[0][1] * cofactor(0, 1) + a[0][2] * cofactor(0, 2);
  if (sgn(det) == 0) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inverse[j][i] = cofactor(i, j) / det;  // the cyclic cofactors carry their signs
  return RowSumNorm(a) * RowSumNorm(inverse) <= bound;
}

}  // namespace

std::string UnitsText(std::int64_t units, int decimals, numtext::DecimalSeparator separator) {
  std::string text = units < 0 ? "-" : "";
  const std::uint64_t magnitude = static_cast<std::uint64_t>(units < 0 ? -units : units);
  const std::uint64_t scale = static_cast<std::uint64_t>(Pow10(decimals));
  text += std::to_string(magnitude / scale);
  if (decimals == 0) return text;
  std::string fraction = std::to_string(magnitude % scale);
  // Pads the remainder to `decimals` digits before the trailing zeros are stripped. For (5, 2),
  // "5" becomes "05", so the result is "0,05". For (110, 2), "10" becomes "1", so the result is
  // "1,1".
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) {
    text += separator.Text();
    text += fraction;
  }
  return text;
}

std::string WorksheetFault(const entry::FieldTexts& fields, numtext::DecimalSeparator separator, report::SystemRun& run,
                           solver::ExactVector& exact) {
  // The checks run from cheapest to dearest. `exact` is set as soon as a solution exists, so it is
  // filled even when a later promise fails.
  if (!entry::FieldsComplete(fields)) return "a field is empty or \"0\"";
  const solver::ExactMatrix m = solver::ExactFieldValues(fields, separator);
  const std::optional<solver::ExactVector> solution = solver::SolveExactly(m);
  if (!solution) return "singular";
  exact = *solution;
  if (!WellConditioned(m, kMaxCondition)) return "ill-conditioned";
  run = report::RunSystem(fields, separator);
  if (run.outcome != report::Outcome::kSolved) return "the solve stops: " + run.errorMessage;
  const solver::Calculation& calc = run.calculation;
  // Written as !(… >= kMinPivot) so that a NaN pivot also fails the check.
  for (const double pivot : {calc.Coefficients().a(1, 1), calc.Kept(2, 5), calc.Kept(3, 8)})
    if (!(std::fabs(pivot) >= kMinPivot)) return "a tiny pivot";
  // The answer as shown: the number after "x1= " … is the fixed text of the corrected value,
  // whose kept double is the double nearest to that text.
  const solver::Answer& answer = calc.LastAnswer();
  const std::string* lines[3] = {&answer.x1Line, &answer.x2Line, &answer.x3Line};
  for (std::size_t i = 0; i < 3; ++i) {
    // substr(4) skips the four characters "x1= " (or "x2= ", "x3= ") that precede the number.
    const mpq_class shown = solver::ExactFieldValue(std::string_view(*lines[i]).substr(4), separator);
    if (!solver::WithinTolerance(shown - exact[i])) return "the answer is off by 0,0001 or more";
  }
  return {};
}

std::vector<GeneratedSystem> GenerateSystems(const GenerateOptions& options, std::string& error) {
  Random random(options.seed);
  const std::int64_t limit = static_cast<std::int64_t>(options.range) * Pow10(options.decimals);
  std::vector<GeneratedSystem> systems;
  int rejectedInARow = 0;
  while (static_cast<int>(systems.size()) < options.count) {
    GeneratedSystem system;
    for (std::string& field : system.fields) {
      // 2·limit values: −limit … −1, 1 … limit.
      std::int64_t units = static_cast<std::int64_t>(random.Below(static_cast<std::uint64_t>(2 * limit))) - limit;
      if (units >= 0) ++units;
      field = UnitsText(units, options.decimals, options.separator);
    }
    // WorksheetFault fills system.run and system.exact, so a kept system carries its solved table
    // and exact solution.
    if (!WorksheetFault(system.fields, options.separator, system.run, system.exact).empty()) {
      // The counter is reset by each kept system, so only an unbroken run of rejections stops the
      // loop. The systems already kept are still returned.
      if (++rejectedInARow == kMaxRejectedInARow) {
        error = "no system within the range and decimals keeps every promise (" + std::to_string(kMaxRejectedInARow) +
                " draws in a row rejected)";
        return systems;
      }
      continue;
    }
    rejectedInARow = 0;
    systems.push_back(std::move(system));
  }
  return systems;
}

}  // namespace cli
