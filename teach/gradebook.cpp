#include "teach/gradebook.h"

#include <algorithm>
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

void ClassSummary::Add(const Marking& marking) {
  auto size = std::find_if(sizes.begin(), sizes.end(), [&](const Size& s) { return s.layout.n == marking.layout.n; });
  if (size == sizes.end()) {
    size = sizes.insert(sizes.end(), Size());
    size->layout = marking.layout;
    size->marked.assign(static_cast<std::size_t>(marking.layout.Cells()), 0);
    size->wrong.assign(static_cast<std::size_t>(marking.layout.Cells()), 0);
  }
  ++size->students;
  std::array<bool, kVerdictCount> had{};
  for (const CellMark& mark : marking.marks) {
    const auto cell = static_cast<std::size_t>(mark.row * marking.layout.Columns() + mark.column);
    ++size->marked[cell];
    if (IsError(mark.verdict)) ++size->wrong[cell];
    ++size->cells[static_cast<std::size_t>(mark.verdict)];
    had[static_cast<std::size_t>(mark.verdict)] = true;
  }
  for (std::size_t v = 0; v < kVerdictCount; ++v) size->studentsWith[v] += had[v] ? 1 : 0;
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
