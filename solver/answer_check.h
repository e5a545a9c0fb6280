// How close the answer is: the exact solution of the system as typed, and the error of each
// answer line against it. Nothing here touches the table or the answer texts.
//
// The error is that of the answer as shown: the decimal value of the text after "x1= " minus the
// exact x1. The answer is within the window's promise when every error is below 0,0001 in
// magnitude (WithinTolerance: an error of exactly 0,0001 is not within it). Texts have 10 significant digits (ExactDecimalText):
//   the system with solution 2, 3, -1  -> x "2", "3", "-1"; errors "0", "0", "0"; within
//   a system with two equal rows      -> singular: no x, no errors
#pragma once

#include <array>
#include <string>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "solver/exact_solution.h"
#include "solver/solve_view.h"

namespace solver {

// 0,0001, one unit in the fourth decimal: the window's promise "с точностью до 0,0001". The one
// tolerance of the program: the answer check, the hints and the worksheet systems use it.
inline const mpq_class kAnswerTolerance{1, 10000};

// |error| < 0,0001:   9999/100000000 -> true    1/10000 -> false    -1/10000 -> false
bool WithinTolerance(const mpq_class& error);

struct AnswerCheck {
  bool singular = false;           // no exact solution: nothing below is set
  ExactVector exact;               // x1, x2, x3
  std::array<std::string, 3> x;    // their texts
  bool hasAnswer = false;          // false for a solve that stopped: no errors then
  ExactVector error;               // answer − exact, x1 first
  std::array<std::string, 3> errorText;
  bool within = false;             // every |error| < 0,0001
};

// `answer` is the answer of this solve, or null when it stopped. The fields must be ones that the
// entry accepted.
AnswerCheck CheckAnswer(const entry::FieldTexts& fields, const Answer* answer, numtext::DecimalSeparator separator);

}  // namespace solver
