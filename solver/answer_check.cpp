#include "solver/answer_check.h"

namespace solver {

namespace {

constexpr int kDigits = 10;

// The number in an answer line: the text after "x1= ".
std::string_view AnswerNumber(const std::string& line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string::npos ? std::string_view(line) : std::string_view(line).substr(blank + 1);
}

}  // namespace

bool WithinTolerance(const mpq_class& error) { return abs(error) < kAnswerTolerance; }

AnswerCheck CheckAnswer(const entry::FieldTexts& fields, const Answer* answer, numtext::DecimalSeparator separator) {
  AnswerCheck check;
  const std::optional<ExactVector> exact = SolveExactly(ExactFieldValues(fields, separator));
  if (!exact) {
    check.singular = true;
    return check;
  }
  check.exact = *exact;
  for (std::size_t i = 0; i < 3; ++i) check.x[i] = ExactDecimalText(check.exact[i], kDigits, separator);
  if (answer == nullptr) return check;

  check.hasAnswer = true;
  check.within = true;
  const std::array<const std::string*, 3> lines = {&answer->x1Line, &answer->x2Line, &answer->x3Line};
  for (std::size_t i = 0; i < 3; ++i) {
    check.error[i] = ExactFieldValue(AnswerNumber(*lines[i]), separator) - check.exact[i];
    check.errorText[i] = ExactDecimalText(check.error[i], kDigits, separator);
    if (!WithinTolerance(check.error[i])) check.within = false;
  }
  return check;
}

}  // namespace solver
