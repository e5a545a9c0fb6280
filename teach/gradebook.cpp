/*
 * Tallies marked tables into per-size class statistics and answers the per-marking questions a
 * gradebook row needs: whether the answer is right, whether a verdict counts as a slip, and the
 * score.
 */
#include "teach/gradebook.h"

#include <algorithm>
#include <array>

namespace teach {

bool AnswerRight(const Marking& marking) {
  for (const AnswerMark& answer : marking.answers)
    if (!AnswerLineEarns(answer)) return false;
  return true;
}

void ClassSummary::Add(const Marking& marking) {
  // Sizes are told apart by n alone, and the first marking of a size creates its entry with every
  // per-cell counter at zero.
  auto size = std::find_if(sizes.begin(), sizes.end(), [&](const Size& s) { return s.layout.n == marking.layout.n; });
  if (size == sizes.end()) {
    size = sizes.insert(sizes.end(), Size());
    size->layout = marking.layout;
    size->marked.assign(static_cast<std::size_t>(marking.layout.Cells()), 0);
    size->wrong.assign(static_cast<std::size_t>(marking.layout.Cells()), 0);
    size->fromKey.assign(static_cast<std::size_t>(marking.layout.Cells()), 0);
  }
  ++size->students;
  // One flag per verdict met, so studentsWith grows by at most one per student however many of
  // their cells share that verdict.
  std::array<bool, kVerdictCount> had{};
  for (const CellMark& mark : marking.marks) {
    const auto cell = static_cast<std::size_t>(mark.row * marking.layout.Columns() + mark.column);
    ++size->marked[cell];
    if (WentAstray(mark.verdict)) ++size->wrong[cell];
    if (mark.verdict == Verdict::kFromKey) ++size->fromKey[cell];
    ++size->cells[static_cast<std::size_t>(mark.verdict)];
    had[static_cast<std::size_t>(mark.verdict)] = true;
  }
  for (std::size_t v = 0; v < kVerdictCount; ++v) size->studentsWith[v] += had[v] ? 1 : 0;
}

bool WentAstray(Verdict verdict) { return IsError(verdict) && verdict != Verdict::kFromKey; }

int Score(const Marking& marking) { return ScoreOf(marking).total; }

}  // namespace teach
