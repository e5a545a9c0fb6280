// The exact solution of a system of n equations as typed, and the answer's errors against it:
// the n-equation counterparts of SolveExactly (exact_solution.h) and CheckAnswer
// (answer_check.h), on the same exact field values, with the same texts.
//   2 equations "1" "1" "3" "1" "-1" "1"  -> exactly x1 = 2, x2 = 1
//   two equal rows                          -> singular
#pragma once

#include <gmpxx.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "numtext/separator.h"

namespace solver {

// x1 … xn of the system whose n(n+1) exact elements are given row by row (a11 … a1n, b1, a21 …),
// or nothing when its determinant is zero.
std::optional<std::vector<mpq_class>> SolveExactly(std::span<const mpq_class> elements, int n);

struct GeneralAnswerCheck {
  bool singular = false;             // no exact solution: nothing below is set
  std::vector<mpq_class> exact;      // x1 … xn
  std::vector<std::string> x;        // their texts, 10 significant digits
  bool hasAnswer = false;            // false for a solve that stopped
  std::vector<mpq_class> error;      // answer − exact, x1 first
  std::vector<std::string> errorText;
  bool within = false;               // every |error| < 0,0001
};

// `answerLines` are the lines "x1= …" … of this solve, or null when it stopped. The fields must be
// ones that the entry accepted.
GeneralAnswerCheck CheckAnswer(std::span<const std::string> fields, int n, const std::vector<std::string>* answerLines,
                               numtext::DecimalSeparator separator);

}  // namespace solver
