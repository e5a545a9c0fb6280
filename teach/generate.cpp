#include "teach/generate.h"

#include "base/exception.h"
#include "numtext/faults.h"
#include "teach/tolerance.h"

namespace teach {

namespace {

// A run of rejected draws this long means the options leave (almost) nothing to keep.
constexpr int kMaxRejectedInARow = 1000000;

std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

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
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) {
    text += separator.Text();
    text += fraction;
  }
  return text;
}

Promises PromisesFor(int range) {
  return {mpq_class(100 * range), mpq_class(range, 20), mpq_class(1, 1000)};
}

std::string AnswerFault(const solver::Answer& answer, const solver::ExactVector& exact,
                        numtext::DecimalSeparator separator) {
  // The number after "x1= " … is the fixed text of the corrected value.
  const std::string* lines[3] = {&answer.x1Line, &answer.x2Line, &answer.x3Line};
  for (std::size_t i = 0; i < 3; ++i) {
    const mpq_class shown = solver::ExactFieldValue(std::string_view(*lines[i]).substr(4), separator);
    if (!WithinAnswerTolerance(shown - exact[i])) return "the answer is off by 0,0001 or more";
  }
  return {};
}

std::string WorksheetFault(const entry::FieldTexts& fields, int range, numtext::DecimalSeparator separator,
                           solver::Calculation& calculation, solver::ExactVector& exact) {
  if (!entry::FieldsComplete(fields)) return "a field is empty or \"0\"";
  const solver::ExactMatrix m = solver::ExactFieldValues(fields, separator);
  const std::optional<solver::ExactVector> solution = solver::SolveExactly(m);
  if (!solution) return "singular";
  exact = *solution;
  if (!WellConditioned(m, kMaxCondition)) return "ill-conditioned";
  try {
    if (!entry::ReadFields(fields, calculation.Coefficients(), separator)) return "refused";
    calculation.Solve(separator);
  } catch (const base::Exception& error) {
    numtext::ResetFloatingPoint();  // as the window does once an error has been shown
    return "the solve stops: " + error.Message();
  }
  const Promises promises = PromisesFor(range);
  const solver::Table& table = calculation.Table();
  for (int row = 1; row < solver::kRows; ++row) {
    for (int column = 1; column < solver::kColumns; ++column) {
      const std::string& text = table.Cell(column, row);
      if (text.empty()) continue;
      if (text.find_first_of("Ee") != std::string::npos) return "a cell with an exponent";
      if (!(abs(solver::ExactFieldValue(text, separator)) < promises.maxCell)) return "a cell too large";
    }
  }
  for (const double pivot : {calculation.Coefficients().a(1, 1), calculation.Kept(2, 5), calculation.Kept(3, 8)})
    if (abs(solver::ExactValueOf(pivot)) < promises.minPivot) return "a small pivot";
  // Rows 12, 11, 10 of column 4 hold x1, x2, x3 as the table first finds them.
  for (std::size_t i = 0; i < 3; ++i) {
    const mpq_class x = solver::ExactFieldValue(table.Cell(4, 12 - static_cast<int>(i)), separator);
    if (abs(x - exact[i]) > promises.tableAnswer) return "the table's answer is off by more than 0,001";
  }
  return AnswerFault(calculation.LastAnswer(), exact, separator);
}

SystemSource::SystemSource(const GenerateOptions& options)
    : options_(options),
      random_(options.seed),
      limit_(static_cast<std::int64_t>(options.range) * Pow10(options.decimals)) {}

bool SystemSource::Next(GeneratedSystem& system, std::string& error) {
  for (int rejected = 0; rejected < kMaxRejectedInARow; ++rejected) {
    for (std::string& field : system.fields) {
      // 2·limit values: −limit … −1, 1 … limit.
      std::int64_t units = static_cast<std::int64_t>(random_.Below(static_cast<std::uint64_t>(2 * limit_))) - limit_;
      if (units >= 0) ++units;
      field = UnitsText(units, options_.decimals, options_.separator);
    }
    system.calculation = solver::Calculation();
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
