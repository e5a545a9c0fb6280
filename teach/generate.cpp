#include "teach/generate.h"

#include "base/exception.h"
#include "numtext/faults.h"
#include "solver/answer_check.h"
#include "solver/system_run.h"
#include "teach/hand_rule.h"

namespace teach {

namespace {

// A run of rejected draws this long means the options leave (almost) nothing to keep.
constexpr int kMaxRejectedInARow = 1000000;

std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// "a cell with an exponent", "a cell too large" or "" for one cell of a table.
std::string_view CellFault(const std::string& text, const mpq_class& maxCell, numtext::DecimalSeparator separator) {
  if (text.empty()) return {};
  if (text.find_first_of("Ee") != std::string::npos) return "a cell with an exponent";
  if (!(abs(solver::ExactFieldValue(text, separator)) < maxCell)) return "a cell too large";
  return {};
}

}  // namespace

int ConditionBound(int equations) {
  // One bound a size, n = 2 first; why they are all 100: generate.h.
  static constexpr int kBounds[] = {100, 100, 100, 100, 100, 100, 100, 100};
  static_assert(std::size(kBounds) == solver::kMaxEquations - solver::kMinEquations + 1);
  return kBounds[equations - solver::kMinEquations];
}

// ‖A‖∞·‖A⁻¹‖∞ <= bound for the n × n matrix of a system of n equations (elements row by row,
// a11 … a1n, b1, a21 …); false for a singular matrix. Worked on whole numbers: row i of A times
// the lcm Li of its denominators gives B = diag(L)·A, and fraction-free Gauss-Jordan on [B | I]
// (a non-zero pivot taken from the rows below where the diagonal is zero) ends with d·I on the
// left and R on the right, B⁻¹ = R/d; then A⁻¹ = B⁻¹·diag(L), so row i of A⁻¹ sums to
// Σj |Rij|·Lj / |d|, and the two norms meet the bound by cross-multiplication.
bool WellConditioned(std::span<const mpq_class> elements, int n, int bound) {
  const std::size_t size = static_cast<std::size_t>(n);
  const std::size_t width = 2 * size;
  std::vector<mpz_class> m(size * width);
  const auto at = [&m, width](std::size_t i, std::size_t j) -> mpz_class& { return m[i * width + j]; };
  std::vector<mpz_class> scales(size);
  // ‖A‖∞ as normNum/normDen: the largest Σj |Bij| / Li.
  mpz_class normNum = 0, normDen = 1, sum, factor;
  for (std::size_t i = 0; i < size; ++i) {
    mpz_class& scale = scales[i];
    scale = 1;
    for (std::size_t j = 0; j < size; ++j)
      mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), elements[i * (size + 1) + j].get_den_mpz_t());
    sum = 0;
    for (std::size_t j = 0; j < size; ++j) {
      const mpq_class& e = elements[i * (size + 1) + j];
      mpz_divexact(factor.get_mpz_t(), scale.get_mpz_t(), e.get_den_mpz_t());
      mpz_mul(at(i, j).get_mpz_t(), e.get_num_mpz_t(), factor.get_mpz_t());
      mpz_abs(factor.get_mpz_t(), at(i, j).get_mpz_t());
      mpz_add(sum.get_mpz_t(), sum.get_mpz_t(), factor.get_mpz_t());
    }
    at(i, size + i) = 1;
    if (sum * normDen > normNum * scale) {
      normNum = sum;
      normDen = scale;
    }
  }
  const mpz_class d = solver::EliminateWithoutFractions(m, size, width, true);
  if (sgn(d) == 0) return false;
  // Every diagonal entry is now d.
  mpz_class inverseNum = 0, term;
  for (std::size_t i = 0; i < size; ++i) {
    sum = 0;
    for (std::size_t j = 0; j < size; ++j) {
      mpz_abs(term.get_mpz_t(), at(i, size + j).get_mpz_t());
      mpz_addmul(sum.get_mpz_t(), term.get_mpz_t(), scales[j].get_mpz_t());
    }
    if (sum > inverseNum) inverseNum = sum;
  }
  // (normNum/normDen)·(inverseNum/|d|) <= bound
  return normNum * inverseNum <= bound * normDen * abs(d);
}

std::string UnitsText(std::int64_t units, int decimals, numtext::DecimalSeparator separator) {
  std::string text = units < 0 ? "-" : "";
  const std::uint64_t magnitude = static_cast<std::uint64_t>(units < 0 ? -units : units);
  const std::uint64_t scale = static_cast<std::uint64_t>(Pow10(decimals));
  text += std::to_string(magnitude / scale);
  if (decimals == 0) return text;
  std::string fraction = std::to_string(magnitude % scale);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) {
    text += separator.Text();
    text += fraction;
  }
  return text;
}

Promises PromisesFor(int range) { return {mpq_class(100 * range), mpq_class(range, 20), mpq_class(1, 1000)}; }

std::string WorksheetFault(std::span<const std::string> fields, int range, numtext::DecimalSeparator separator,
                           solver::Calculation& calculation, std::vector<mpq_class>& exact) {
  const solver::SchemeLayout& layout = calculation.Layout();
  const int n = layout.n;
  // The checks run cheapest first; the exact inverse of the condition comes last.
  try {
    if (!solver::EnterAndSolve(calculation, fields, separator)) return "a field is empty or \"0\"";
  } catch (const base::Exception& error) {
    numtext::ResetFloatingPoint();  // as the window does once an error has been shown
    return "the solve stops: " + error.Message();
  }
  const Promises promises = PromisesFor(range);
  // Block 0 divides by a11, block k by its first equation's committed value in column k+1.
  if (abs(solver::ExactValueOf(calculation.Elements()[0])) < promises.minPivot) return "a small pivot";
  for (int k = 1; k < n; ++k)
    if (abs(solver::ExactValueOf(calculation.Kept(k + 1, layout.EquationRow(k, k + 1)))) < promises.minPivot)
      return "a small pivot";
  for (int row = 1; row < layout.Rows(); ++row)
    for (int column = 1; column < layout.Columns(); ++column)
      if (const std::string_view fault = CellFault(calculation.Cell(column, row), promises.maxCell, separator);
          !fault.empty())
        return std::string(fault);
  const std::vector<mpq_class> values = solver::ExactFieldValues(fields, separator);
  std::optional<std::vector<mpq_class>> solution = solver::SolveExactly(values, n);
  if (!solution) return "singular";
  exact = std::move(*solution);
  for (int j = 1; j <= n; ++j) {
    const mpq_class x = solver::ExactFieldValue(calculation.Cell(layout.FreeColumn(), layout.UnknownRow(j)), separator);
    if (abs(x - exact[static_cast<std::size_t>(j - 1)]) > promises.tableAnswer)
      return "the table's answer is off by more than 0,001";
  }
  if (std::string fault = solver::AnswerFault(calculation.LastAnswer().lines, exact, separator); !fault.empty())
    return fault;
  if (!WellConditioned(values, n, ConditionBound(n))) return "ill-conditioned";
  return HandAnswerFault(fields, n, exact, separator);
}

SystemSource::SystemSource(const GenerateOptions& options)
    : options_(options),
      random_(options.seed),
      limit_(static_cast<std::int64_t>(options.range) * Pow10(options.decimals)) {}

bool SystemSource::Next(GeneratedSystem& system, std::string& error) {
  const int n = options_.equations;
  system.equations = n;
  system.separator = options_.separator;
  // 2·limit values: −limit … −1, 1 … limit.
  const auto draw = [this] {
    std::int64_t units = static_cast<std::int64_t>(random_.Below(static_cast<std::uint64_t>(2 * limit_))) - limit_;
    if (units >= 0) ++units;
    return UnitsText(units, options_.decimals, options_.separator);
  };
  for (int rejected = 0; rejected < kMaxRejectedInARow; ++rejected) {
    ++draws_;
    system.fields.resize(static_cast<std::size_t>(n * (n + 1)));
    for (std::string& field : system.fields) field = draw();
    system.calculation = solver::Calculation(n);
    if (WorksheetFault(system.fields, options_.range, options_.separator, system.calculation, system.exact).empty())
      return true;
  }
  error = "no system within the range and decimals keeps every promise (" + std::to_string(kMaxRejectedInARow) +
          " draws in a row rejected)";
  return false;
}

std::vector<GeneratedSystem> GenerateSystems(const GenerateOptions& options, std::string& error) {
  SystemSource source(options);
  std::vector<GeneratedSystem> systems;
  GeneratedSystem system;
  while (static_cast<int>(systems.size()) < options.count && source.Next(system, error)) systems.push_back(system);
  return systems;
}

}  // namespace teach
