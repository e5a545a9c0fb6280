// Marking a student's table against the program's, on the student's own numbers.
//
// The key is the program's own solve of the system of n equations (taken from the table's given
// rows 1 to n, or from n(n+1) field texts, which those rows must then agree with). Every cell that
// a complete solve writes, and each of the n answer lines, gets one verdict by the rule of
// cell_rule.h: a number is right when it is its formula's exact value on the numbers it depends
// on, as the student wrote them, rounded to the precision the student wrote (at least four
// decimals), or the key's own text. Then, the first that fits:
//   correct     right, and every number it depends on is correct (or blank: the key's is used);
//   carried     right on the student's numbers, but one it depends on is not correct;
//   from_key    the key's text, but not what the student's own numbers give;
//   rounding    one unit off in the last written digit (of the exact value or of the key);
//   wrong       none of these;
//   unreadable  not a number (the key's value stands in for it later on);
//   missing     the cell is blank.
// Column 7 (the residuals, n + 4 in general) is right by either route: from the student's own
// written column-7 numbers (by hand),
// or from unrounded values worked from the student's other numbers (the program's way). An
// answer line is the student's x plus the student's correction, by either route.
// Block B's E column is right by either route too: 1 + xj as the program writes it, or the
// textbook's back substitution through the control column, x̄j = E of the divided row less its
// values at t > j times x̄t, on the student's own E numbers of block B (rounded as any cell).
// When the system comes from fields (or a variant), the student's copy of the given rows is
// marked as cells: a number that differs from the task's is wrong, and the cells worked from it
// on the student's own numbers are carried. Only a copy in which more than half of the written
// given numbers differ is another system, refused.
//
// The control sums. In rows 4 to 9 each of E and S tracks the row's sum along a different road,
// so E − S holds only the roundings met on the way, plus what E − S of the rows it came from
// carries into it (a multiple of their E − S, because each step is linear). Writing D(r) for
// E − S of row r in the student's numbers (in the carried terms on the right of each row, D of
// an earlier row is E less the sum of that row's own cells: its S is no operand of a later cell,
// so a slip in S alone shows in its own row only) and u(c,r) for half a unit of the last digit that the
// cell's text keeps (0,00005 for four decimals, 0,0005 for "-122,946"; never finer than what the
// program's own text keeps there), what is left after the carried part is bounded by those
// roundings:
//   row 4:  |D4|                  <= u(5,1)/|a11| + u(2,4) + u(3,4) + u(4,4) + u(5,4) + u(6,4)
//   row 5:  |D5 + a21·D4|         <= u(5,2) + |a21|·u(6,4) + u(2,5) + u(3,5) + u(4,5) + u(5,5) + u(6,5)
//   row 6:  |D6 + a31·D4|         <= the same with row 3, a31 and row 6
//   row 7:  |D7 − D5/p|           <= u(6,5)/|p| + u(3,7) + u(4,7) + u(5,7) + u(6,7),    p = v(2,5)
//   row 8:  |D8 − D6 + q·D7|      <= u(6,6) + |q|·u(6,7) + u(3,8) + u(4,8) + u(5,8) + u(6,8),  q = v(2,6)
//   row 9:  |D9 − D8/s|           <= u(6,8)/|s| + u(4,9) + u(5,9) + u(6,9),    s = v(3,8)
// (each from writing the row's cells as the exact formula plus its rounding and summing them).
// The same holds for n equations block by block: a divided row as row 4 (block 0) or row 7 (over
// its block's pivot), an equation row of block 1 as row 5, one of a later block as row 8, with its
// multiplier and the rows it came from.
// Block B, where the student worked x̄j by the control route (E not 1 + xj):
//   |x̄j − 1 − xj − D(d) + Σ a_t·(x̄t − 1 − xt)|  <= u(E,row) + u(free,row)
// with d the divided row of block j − 1 and a_t its values, t = j+1 … n.
// A row whose remainder exceeds its bound is flagged: a slip happened in that row, whatever
// happened before it. A row whose E or S is blank or not a number, or whose bound divides by a
// pivot of 0, is not checked, and says so.
#pragma once

#include <gmpxx.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "solver/system_run.h"
#include "solver/calculation.h"
#include "solver/scheme_layout.h"
#include "teach/student_table.h"

namespace teach {

enum class Verdict { kCorrect, kCarried, kFromKey, kRounding, kWrong, kUnreadable, kMissing };
inline constexpr std::size_t kVerdictCount = 7;

// "correct", "carried", "from_key", "rounding", "wrong", "unreadable", "missing".
std::string_view VerdictName(Verdict verdict);

// True for the verdicts that are a fault of the student's (not correct, carried or missing).
bool IsError(Verdict verdict);

// A cell in words, by its column's heading in a table of `layout`: "строка 5, столбец x2".
std::string CellInWords(const solver::SchemeLayout& layout, int column, int row);

struct CellMark {
  int column = 0;
  int row = 0;
  Verdict verdict = Verdict::kMissing;
  std::string expected;  // the key's text
  std::string student;   // the student's text, "" when blank
  std::string carried;   // what the formula gives on the student's numbers, at their precision;
                         // "" for given cells or a fault
};

// An answer line: x1 … xn, the number after "x1= ".
struct AnswerMark {
  int index = 1;  // 1 … n
  Verdict verdict = Verdict::kMissing;
  std::string expected;  // the key's number
  std::string student;   // the student's number, "" when there is no such line
  std::string carried;   // the student's x plus their correction, at their precision
  std::string exact;     // the exact solution's xj, 10 significant digits
  // The student's number is within solver::kAnswerTolerance of the exact xj, or is the key's own
  // number (which the program promises); false for a blank or unreadable line.
  bool nearExact = false;
};

struct RowCheck {
  int row = 0;
  bool made = true;      // false: E or S blank or not a number, or a pivot of 0 in the bound
  bool blank = false;    // not made because E or S is blank (or not a number)
  bool blockB = false;   // a row of block B worked by the control route: x̄ checked against x + 1
  mpq_class eMinusS;     // exact, from the student's texts; x̄ − (x + 1) in block B
  double remainder = 0;  // E − S less the part carried in from earlier rows
  double bound = 0;
  bool flagged = false;
};

// What the score is made of; `check` takes each as an option. A table's score out of
// `cellPoints + answerPoints` (100 by default), rounded to a whole number, never below 0:
//   cells    `cellPoints` shared equally among the cells marked: a correct or carried cell earns
//            its share, a rounding slip `roundingShare` of it, a number that is the key's but not
//            from the student's own numbers `fromKeyShare` of it (it is right; the slip before it
//            has already cost its own cell), anything else nothing;
//   answer   `answerPoints` shared equally among the answer lines: a line earns its share when it
//            is correct, or carried and near the exact solution (AnswerMark::nearExact), so that a
//            slip carried to the end earns its cells but not the answer (a correct line rests on
//            no slip: the hand route's own rounding may keep it 0,0002 from the exact solution);
//   control  `controlPenalty` off for each row whose E − S disagrees beyond rounding (a slip the
//            control sums showed and the student left standing).
struct MarkWeights {
  double cellPoints = 70;
  double answerPoints = 30;
  double roundingShare = 0.5;
  double fromKeyShare = 1;
  double controlPenalty = 5;
};

struct MarkScore {
  double cells = 0;
  double answers = 0;
  double penalty = 0;  // the control sums' deduction, not negative
  int flaggedRows = 0;
  int total = 0;  // cells + answers − penalty, rounded half away from zero, at least 0
};

struct Marking {
  solver::SchemeLayout layout;  // the table's number of equations and its places
  solver::SystemRun key;
  std::vector<CellMark> marks;      // in the order the solve writes the cells
  std::vector<AnswerMark> answers;  // x1 … xn
  // The rows with both E and S, after the given ones: 4 to 9 for n = 3; then the rows of block B
  // (but xn's) whose x̄ the student worked by the control route, not as 1 + x.
  std::vector<RowCheck> rows;
  std::optional<std::size_t> firstError;  // the first mark that IsError
  // Its cell worked on the student's numbers and recorded as the solve records its own cells, so
  // that it reads as the cell's hint (solver::CellHint): the formula, the student's operands, the
  // result and the text they give. A given cell's record is the key's: copying has no formula.
  solver::CellRecord firstErrorRecord;
  std::array<int, kVerdictCount> counts{};
  std::optional<int> firstFlaggedRow;  // the row where E and S first disagree beyond rounding
  MarkWeights weights;                 // what the score is worked with

  // Every cell and every answer line correct.
  bool AllCorrect() const;
  const CellMark* Find(int column, int row) const;
};

// The answer line earns its share: correct, or carried and near the exact solution.
bool AnswerLineEarns(const AnswerMark& answer);

// The score of the marking by its weights (MarkWeights above).
MarkScore ScoreOf(const Marking& marking);

// Marks the table, its score worked with `weights`. `fields`: the system, when given on the
// command line (empty when not). Returns std::nullopt with `error` set when a cell of the given
// system is blank or not a number (without fields), when the fields are not a system of the
// table's size, when more than half of the table's written given numbers differ from the fields
// (every differing cell named: another system), or when the program itself cannot solve the
// system (line 0: nothing in the file to point at).
std::optional<Marking> MarkTable(const StudentTable& table, std::span<const std::string> fields,
                                 numtext::DecimalSeparator separator, ReadError& error,
                                 const MarkWeights& weights = {});

}  // namespace teach
