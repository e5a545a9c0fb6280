// "Within 0,0001": the one meaning of the promise that an answer is close enough.
//
// An answer line is within the tolerance when it differs from the exact value by less than
// 0,0001, strictly: an error of exactly 0,0001 is one unit off in the fourth decimal and is not
// within. The generator keeps a system only when its answer is within; the answer check of the
// window and of check says "меньше 0,0001" by the same rule.
//   error 0,00009999 -> within      error 0,0001 -> not within      error -0,0001 -> not within
#pragma once

#include <gmpxx.h>

#include "solver/answer_check.h"

namespace teach {

// The answer check's own: the solver holds the one definition, which the window's hints use too.
using solver::kAnswerTolerance;

inline bool WithinAnswerTolerance(const mpq_class& error) { return solver::WithinTolerance(error); }

}  // namespace teach
