// How close the answer is: the exact solution of the system as typed, and the error of each
// answer line against it. Nothing here touches the table or the answer texts.
//
// The error is that of the answer as shown: the decimal value of the text after "x1= " minus the
// exact x1. The answer is within the window's promise when every error is below 0,0001 in
// magnitude (WithinTolerance: an error of exactly 0,0001 is not within it). Texts have 10
// significant digits (ExactDecimalText):
//   the system with solution 2, 3, -1  -> x "2", "3", "-1"; errors "0", "0", "0"; within
//   a system with two equal rows      -> singular: no x, no errors
#pragma once

#include <gmpxx.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/separator.h"
#include "solver/exact_solution.h"

namespace solver {

// 0,0001, one unit in the fourth decimal: the window's promise "с точностью до 0,0001". The one
// tolerance of the program: the answer check, the hints, the marking and the worksheet systems
// use it.
inline const mpq_class kAnswerTolerance{1, 10000};

// |error| < 0,0001:   9999/100000000 -> true    1/10000 -> false    -1/10000 -> false
bool WithinTolerance(const mpq_class& error);

// The number of an answer line, the text after its prefix and blank; the whole line when it has
// no blank:   "x1= 0,2266" -> "0,2266"    "x10= -3" -> "-3"    "0,5" -> "0,5"
std::string_view AnswerNumber(std::string_view line);

struct AnswerCheck {
  bool singular = false;         // no exact solution: nothing below is set
  std::vector<mpq_class> exact;  // x1 … xn
  std::vector<std::string> x;    // their texts
  bool hasAnswer = false;        // false for a solve that stopped: no errors then
  std::vector<mpq_class> error;  // answer − exact, x1 first
  std::vector<std::string> errorText;
  bool within = false;  // every |error| < 0,0001
};

// `answerLines` are the lines "x1= …" … of this solve, or null when it stopped. The fields, n(n+1)
// of them, must be ones that the entry accepted.
AnswerCheck CheckAnswer(std::span<const std::string> fields, const std::vector<std::string>* answerLines,
                        numtext::DecimalSeparator separator);

// Why the answer lines miss the exact solution, or "" when each is within 0,0001 of it.
//   "x1= 0,2001" against exactly 0,2     -> "the answer is off by 0,0001 or more"
//   "x1= 0,2001" against 0,20000001      -> ""
std::string AnswerFault(std::span<const std::string> lines, std::span<const mpq_class> exact,
                        numtext::DecimalSeparator separator);

}  // namespace solver
