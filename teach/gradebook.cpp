#include "teach/gradebook.h"

#include <cmath>

namespace teach {

namespace {

// 70 for the cells, 30 for the answer.
constexpr double kCellPoints = 70;
constexpr double kAnswerPoints = 30;  // shared equally among the answer lines: 10 each of three

bool Earns(Verdict verdict) { return verdict == Verdict::kCorrect || verdict == Verdict::kCarried; }

}  // namespace

bool AnswerRight(const Marking& marking) {
  for (const AnswerMark& answer : marking.answers)
    if (!Earns(answer.verdict)) return false;
  return true;
}

int Score(const Marking& marking) {
  double cells = 0;
  for (const CellMark& mark : marking.marks)
    cells += Earns(mark.verdict) ? 1 : mark.verdict == Verdict::kRounding ? 0.5 : 0;
  double score = marking.marks.empty() ? 0 : kCellPoints * cells / static_cast<double>(marking.marks.size());
  const double linePoints = marking.answers.empty() ? 0 : kAnswerPoints / static_cast<double>(marking.answers.size());
  for (const AnswerMark& answer : marking.answers) score += Earns(answer.verdict) ? linePoints : 0;
  return static_cast<int>(std::lround(score));
}

}  // namespace teach
