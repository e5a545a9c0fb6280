#include "teach/generate.h"

#include "base/exception.h"
#include "numtext/faults.h"
#include "solver/general_exact.h"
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

// ‖A‖∞·‖A⁻¹‖∞ <= bound for the n × n matrix of a system of n equations (elements row by row,
// a11 … a1n, b1, a21 …), A⁻¹ by Gauss-Jordan elimination on [A | I] in exact rationals, a
// non-zero pivot taken from the rows below where the diagonal is zero; false for a singular
// matrix.
bool WellConditioned(std::span<const mpq_class> elements, int n, int bound) {
  const std::size_t size = static_cast<std::size_t>(n);
  std::vector<std::vector<mpq_class>> m(size, std::vector<mpq_class>(2 * size));
  mpq_class norm = 0;
  for (std::size_t i = 0; i < size; ++i) {
    mpq_class sum = 0;
    for (std::size_t j = 0; j < size; ++j) {
      m[i][j] = elements[i * (size + 1) + j];
      sum += abs(m[i][j]);
    }
    if (sum > norm) norm = sum;
    m[i][size + i] = 1;
  }
  for (std::size_t k = 0; k < size; ++k) {
    std::size_t pivot = k;
    while (pivot < size && sgn(m[pivot][k]) == 0) ++pivot;
    if (pivot == size) return false;
    std::swap(m[k], m[pivot]);
    const mpq_class divisor = m[k][k];
    for (std::size_t j = k; j < 2 * size; ++j) m[k][j] /= divisor;
    for (std::size_t i = 0; i < size; ++i) {
      if (i == k || sgn(m[i][k]) == 0) continue;
      const mpq_class factor = m[i][k];
      for (std::size_t j = k; j < 2 * size; ++j) m[i][j] -= factor * m[k][j];
    }
  }
  mpq_class inverseNorm = 0;
  for (std::size_t i = 0; i < size; ++i) {
    mpq_class sum = 0;
    for (std::size_t j = size; j < 2 * size; ++j) sum += abs(m[i][j]);
    if (sum > inverseNorm) inverseNorm = sum;
  }
  return norm * inverseNorm <= bound;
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

std::vector<std::string> GeneratedSystem::FieldList() const {
  if (equations != 3) return generalFields;
  return {fields.begin(), fields.end()};
}

std::vector<mpq_class> GeneratedSystem::Solution() const {
  if (equations != 3) return generalExact;
  return {exact.begin(), exact.end()};
}

const std::string& GeneratedSystem::Cell(int column, int row) const {
  return general ? general->Cell(column, row) : calculation.Table().Cell(column, row);
}

const std::string& GeneratedSystem::AnswerHeading() const {
  return general ? general->AnswerHeading() : calculation.LastAnswer().heading;
}

std::vector<std::string> GeneratedSystem::AnswerLines() const {
  if (general) return general->AnswerLines();
  const solver::Answer& answer = calculation.LastAnswer();
  return {answer.x1Line, answer.x2Line, answer.x3Line};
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

std::string AnswerFault(const std::vector<std::string>& lines, const std::vector<mpq_class>& exact,
                        numtext::DecimalSeparator separator) {
  for (std::size_t i = 0; i < lines.size() && i < exact.size(); ++i) {
    const mpq_class shown = solver::ExactFieldValue(std::string_view(lines[i]).substr(4), separator);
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
  if (!WellConditioned(m, ConditionBound(3))) return "ill-conditioned";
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

std::string WorksheetFault(std::span<const std::string> fields, int range, numtext::DecimalSeparator separator,
                           solver::GeneralCalculation& calculation, std::vector<mpq_class>& exact) {
  const solver::SchemeLayout& layout = calculation.Layout();
  const int n = layout.n;
  // The checks run cheapest first; the exact inverse of the condition comes last.
  try {
    if (!solver::ReadFields(fields, calculation, separator)) return "a field is empty or \"0\"";
    calculation.Solve(separator);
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
      if (const std::string_view fault = CellFault(calculation.Cell(column, row), promises.maxCell, separator); !fault.empty())
        return std::string(fault);
  std::vector<mpq_class> values;
  values.reserve(fields.size());
  for (const std::string& text : fields) values.push_back(solver::ExactFieldValue(text, separator));
  std::optional<std::vector<mpq_class>> solution = solver::SolveExactly(values, n);
  if (!solution) return "singular";
  exact = std::move(*solution);
  for (int j = 1; j <= n; ++j) {
    const mpq_class x = solver::ExactFieldValue(calculation.Cell(layout.FreeColumn(), layout.UnknownRow(j)), separator);
    if (abs(x - exact[static_cast<std::size_t>(j - 1)]) > promises.tableAnswer)
      return "the table's answer is off by more than 0,001";
  }
  if (std::string fault = AnswerFault(calculation.AnswerLines(), exact, separator); !fault.empty()) return fault;
  if (!WellConditioned(values, n, ConditionBound(n))) return "ill-conditioned";
  return {};
}

SystemSource::SystemSource(const GenerateOptions& options)
    : options_(options),
      random_(options.seed),
      limit_(static_cast<std::int64_t>(options.range) * Pow10(options.decimals)) {}

bool SystemSource::Next(GeneratedSystem& system, std::string& error) {
  const int n = options_.equations;
  system.equations = n;
  // 2·limit values: −limit … −1, 1 … limit.
  const auto draw = [this] {
    std::int64_t units = static_cast<std::int64_t>(random_.Below(static_cast<std::uint64_t>(2 * limit_))) - limit_;
    if (units >= 0) ++units;
    return UnitsText(units, options_.decimals, options_.separator);
  };
  for (int rejected = 0; rejected < kMaxRejectedInARow; ++rejected) {
    ++draws_;
    if (n == 3) {
      for (std::string& field : system.fields) field = draw();
      system.calculation = solver::Calculation();
      if (WorksheetFault(system.fields, options_.range, options_.separator, system.calculation, system.exact).empty())
        return true;
      continue;
    }
    system.generalFields.resize(static_cast<std::size_t>(n * (n + 1)));
    for (std::string& field : system.generalFields) field = draw();
    system.general.emplace(n);
    if (WorksheetFault(system.generalFields, options_.range, options_.separator, *system.general, system.generalExact)
            .empty())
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
