// "Within 0,0001": the one meaning of the promise that an answer is close enough.
//
// An answer line is within the tolerance when it differs from the exact value by less than
// 0,0001, strictly: an error of exactly 0,0001 is one unit off in the fourth decimal and is not
// within. The generator keeps a system only when its answer is within; the answer check of the
// window and of check says "меньше 0,0001" by the same rule.
//   error 0,00009999 -> within      error 0,0001 -> not within      error -0,0001 -> not within
#pragma once

#include <gmpxx.h>

namespace teach {

// 0,0001, one unit in the fourth decimal, as an exact fraction.
inline const mpq_class kAnswerTolerance{1, 10000};

inline bool WithinAnswerTolerance(const mpq_class& error) { return abs(error) < kAnswerTolerance; }

}  // namespace teach
