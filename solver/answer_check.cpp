/*
 * Solves the typed system exactly in rationals and measures each answer line's error against that
 * solution, giving texts to ten significant digits. CheckAnswer finds n from the field count,
 * solves, and returns early when the system is singular or when there are no answer lines;
 * AnswerFault applies the same tolerance test to answer lines alone.
 */
#include "solver/answer_check.h"

#include "solver/scheme_layout.h"

namespace solver {

namespace {

constexpr int kAnswerDigits = 10;

// The exact value of an answer line's number.
mpq_class AnswerValue(std::string_view line, numtext::DecimalSeparator separator) {
  return ExactFieldValue(AnswerNumber(line), separator);
}

}  // namespace

bool WithinTolerance(const mpq_class& error) { return abs(error) < kAnswerTolerance; }

std::string_view AnswerNumber(std::string_view line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? line : line.substr(blank + 1);
}

AnswerCheck CheckAnswer(std::span<const std::string> fields, const std::vector<std::string>* answerLines,
                        numtext::DecimalSeparator separator) {
  AnswerCheck check;
  // The field count must be n(n+1) for some n, since value() is taken without a check.
  const int n = EquationsForFieldCount(fields.size()).value();
  std::optional<std::vector<mpq_class>> exact = SolveExactly(ExactFieldValues(fields, separator), n);
  if (!exact) {
    check.singular = true;
    return check;
  }
  check.exact = std::move(*exact);
  for (const mpq_class& x : check.exact) check.x.push_back(ExactDecimalText(x, kAnswerDigits, separator));
  if (answerLines == nullptr) return check;

  check.hasAnswer = true;
  // Starts true, so a single error of 0,0001 or more clears it.
  check.within = true;
  // Indexes answerLines by n, so it must hold at least n lines.
  for (std::size_t i = 0; i < check.exact.size(); ++i) {
    check.error.push_back(AnswerValue((*answerLines)[i], separator) - check.exact[i]);
    check.errorText.push_back(ExactDecimalText(check.error.back(), kAnswerDigits, separator));
    if (!WithinTolerance(check.error.back())) check.within = false;
  }
  return check;
}

std::string AnswerFault(std::span<const std::string> lines, std::span<const mpq_class> exact,
                        numtext::DecimalSeparator separator) {
  // Stops at the shorter span, so missing or extra lines yield "".
  for (std::size_t i = 0; i < lines.size() && i < exact.size(); ++i)
    if (!WithinTolerance(AnswerValue(lines[i], separator) - exact[i])) return "the answer is off by 0,0001 or more";
  return {};
}

}  // namespace solver
