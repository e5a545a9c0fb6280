/*
 * Solves a system exactly in rationals and measures a solve's answer against that solution.
 * CheckAnswer reads each field with ExactFieldValue and solves with SolveExactly; when answer
 * lines are given, it parses the number in each line and records its error and whether every error
 * stays below 1/10000.
 */
#include "solver/general_exact.h"

#include "solver/exact_solution.h"

namespace solver {

std::optional<std::vector<mpq_class>> SolveExactly(std::span<const mpq_class> elements, int n) {
  // Gaussian elimination with row exchanges on the augmented n × (n+1) matrix; exact, so any
  // non-zero pivot will do.
  const std::size_t size = static_cast<std::size_t>(n);
  std::vector<std::vector<mpq_class>> a(size, std::vector<mpq_class>(size + 1));
  for (std::size_t i = 0; i < size; ++i)
    for (std::size_t j = 0; j <= size; ++j) a[i][j] = elements[i * (size + 1) + j];
  for (std::size_t col = 0; col < size; ++col) {
    std::size_t pivot = col;
    while (pivot < size && sgn(a[pivot][col]) == 0) ++pivot;
    // No non-zero entry at or below the diagonal in this column means the determinant is zero.
    if (pivot == size) return std::nullopt;
    std::swap(a[col], a[pivot]);
    for (std::size_t r = col + 1; r < size; ++r) {
      if (sgn(a[r][col]) == 0) continue;
      // Example 1,1,3; 1,−1,1: factor 1 turns row 2 into 0, −2, −2, and back substitution gives x2
      // = 1, then x1 = 3 − 1 = 2.
      const mpq_class factor = a[r][col] / a[col][col];
      for (std::size_t j = col; j <= size; ++j) a[r][j] -= factor * a[col][j];
    }
  }
  std::vector<mpq_class> x(size);
  for (std::size_t i = size; i-- > 0;) {
    mpq_class sum = a[i][size];
    for (std::size_t j = i + 1; j < size; ++j) sum -= a[i][j] * x[j];
    x[i] = sum / a[i][i];
  }
  return x;
}

GeneralAnswerCheck CheckAnswer(std::span<const std::string> fields, int n, const std::vector<std::string>* answerLines,
                               numtext::DecimalSeparator separator) {
  constexpr int kDigits = 10;
  GeneralAnswerCheck check;
  std::vector<mpq_class> elements;
  elements.reserve(fields.size());
  for (const std::string& text : fields) elements.push_back(ExactFieldValue(text, separator));
  std::optional<std::vector<mpq_class>> exact = SolveExactly(elements, n);
  // For a singular system only `singular` is set, and every other field keeps its default.
  if (!exact) {
    check.singular = true;
    return check;
  }
  check.exact = std::move(*exact);
  for (const mpq_class& x : check.exact) check.x.push_back(ExactDecimalText(x, kDigits, separator));
  if (answerLines == nullptr) return check;

  check.hasAnswer = true;
  check.within = true;
  const mpq_class bound(1, 10000);  // the window's promise: "с точностью до 0,0001"
  for (std::size_t i = 0; i < check.exact.size(); ++i) {
    const std::string& line = (*answerLines)[i];
    const std::size_t blank = line.find(' ');
    // The number follows the first blank, so "x1= 0,3333" gives "0,3333"; the code reads one line
    // per unknown.
    const std::string_view number = blank == std::string::npos ? std::string_view(line) : std::string_view(line).substr(blank + 1);
    check.error.push_back(ExactFieldValue(number, separator) - check.exact[i]);
    check.errorText.push_back(ExactDecimalText(check.error.back(), kDigits, separator));
    // Exact 1/3 against answer 0,3333 gives an error of −1/30000, inside the bound; any |error| of
    // 1/10000 or more clears within.
    if (abs(check.error.back()) >= bound) check.within = false;
  }
  return check;
}

}  // namespace solver
