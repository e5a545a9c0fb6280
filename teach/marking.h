// Marking a student's table against the program's, with credit for error carried forward.
//
// The key is the program's own solve of the system (taken from the table's rows 1 to 3, or from
// twelve field texts). Every cell that a complete solve writes gets one verdict, the first of
// these that fits:
//   correct   the student's number equals the key's text as a number ("1,5" = "1,5000");
//   carried   the cell's formula, evaluated on the student's own earlier numbers with the solve's
//             arithmetic and rounded to the text the solve writes there, gives the student's
//             number: a slip earlier on, but this step done right;
//   rounding  one unit in the fourth decimal (exactly 0,0001) away from the key or from the
//             carried value;
//   wrong     none of these;
//   missing   the cell is blank.
// The given system (rows 1 to 3, columns 1 to 4) is marked only when the field texts were given
// (and then only correct or wrong: copying has no formula); when the system is taken from the
// table it is the student's by definition and gets no verdict.
//
// The control sums. In rows 4 to 9 each of E and S tracks the row's sum along a different road,
// so E − S holds only the roundings met on the way, plus what E − S of the rows it came from
// carries into it (a multiple of their E − S, because each step is linear). Writing D(r) for
// E − S of row r in the student's numbers and u(c,r) for half a unit of the last digit that the
// cell's text keeps (0,00005 for four decimals; half a unit of the fifth significant digit for
// the short text of (6,4)), what is left after the carried part is bounded by those roundings:
//   row 4:  |D4|                  <= u(5,1)/|a11| + u(2,4) + u(3,4) + u(4,4) + u(5,4) + u(6,4)
//   row 5:  |D5 + a21·D4|         <= u(5,2) + |a21|·u(6,4) + u(2,5) + u(3,5) + u(4,5) + u(5,5) + u(6,5)
//   row 6:  |D6 + a31·D4|         <= the same with row 3, a31 and row 6
//   row 7:  |D7 − D5/p|           <= u(6,5)/|p| + u(3,7) + u(4,7) + u(5,7) + u(6,7),    p = v(2,5)
//   row 8:  |D8 − D6 + q·D7|      <= u(6,6) + |q|·u(6,7) + u(3,8) + u(4,8) + u(5,8) + u(6,8),  q = v(2,6)
//   row 9:  |D9 − D8/s|           <= u(6,8)/|s| + u(4,9) + u(5,9) + u(6,9),    s = v(3,8)
// (each from writing the row's cells as the exact formula plus its rounding and summing them).
// A row whose remainder exceeds its bound is flagged: a slip happened in that row, whatever
// happened before it. So a slip shows up in the row where it happens, not in every row after.
#pragma once

#include <gmpxx.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "report/system_run.h"
#include "solver/solve_record.h"
#include "teach/student_table.h"

namespace teach {

enum class Verdict { kCorrect, kCarried, kRounding, kWrong, kMissing };
inline constexpr std::size_t kVerdictCount = 5;

// "correct", "carried", "rounding", "wrong", "missing".
std::string_view VerdictName(Verdict verdict);

struct CellMark {
  int column = 0;
  int row = 0;
  Verdict verdict = Verdict::kMissing;
  std::string expected;  // the key's text
  std::string student;   // the student's text, "" when blank
  std::string carried;   // what the formula gives on the student's numbers; "" for given cells or a fault
};

struct RowCheck {
  int row = 0;
  mpq_class eMinusS;  // exact, from the student's texts
  double remainder = 0;  // E − S less the part carried in from earlier rows
  double bound = 0;
  bool flagged = false;
};

struct Marking {
  report::SystemRun key;
  std::vector<CellMark> marks;  // in the order the solve writes the cells
  std::vector<RowCheck> rows;   // rows 4 to 9 where the student wrote both E and S
  std::optional<std::size_t> firstError;  // the first mark that is wrong or a rounding slip
  // Its cell worked on the student's numbers and recorded as the solve records its own cells, so
  // that it reads as the cell's hint (solver::CellHint): the formula, the student's operands, the
  // result and the text they give. A given cell's record is the key's: copying has no formula.
  solver::CellRecord firstErrorRecord;
  std::array<int, kVerdictCount> counts{};

  bool AllCorrect() const { return counts[0] == static_cast<int>(marks.size()); }
  const CellMark* Find(int column, int row) const;
};

// Marks the table. `fields`: the system, when given on the command line. Returns std::nullopt
// with `error` set when a cell that the solve writes holds something that is not a number (its
// line and column), when the system's cells are blank, or when the program itself cannot solve
// the system (line 0: nothing in the file to point at).
std::optional<Marking> MarkTable(const StudentTable& table, const std::optional<entry::FieldTexts>& fields,
                                 numtext::DecimalSeparator separator, ReadError& error);

}  // namespace teach
