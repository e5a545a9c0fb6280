#include "teach/gradebook.h"

namespace teach {

bool AnswerRight(const Marking& marking) {
  for (const AnswerMark& answer : marking.answers)
    if (!AnswerLineEarns(answer)) return false;
  return true;
}

int Score(const Marking& marking) { return ScoreOf(marking).total; }

}  // namespace teach
