// A student's calculation table, read from the layout that `--format csv` writes: rows of
// ";"-separated cells, quoted as RFC 4180 quotes them ("…", with "" for a quote); or with the
// cells separated by tabs (pasted from a spreadsheet) or by "," (LibreOffice's default CSV),
// whichever the most lines hold outside quotes (";" first on a tie, then tab).
//
// What is accepted:
//   - 12 rows of the table, after a heading row or without one; 8 cells a row with the heading
//     column or 7 without; shorter rows are filled up with blank cells, as spreadsheets drop
//     trailing empty cells. The heading row is told by its letters (a row of numbers has none
//     but the exponent's "E"), the heading column by its block labels "A", "A1", "A2", "B" or
//     by rows of 8 cells; so a lost row or column is an error, not a shift of every cell;
//   - cells with any number of decimals, blanks around them ignored; a blank cell is a cell not
//     filled in; "−" (U+2212) read as "-", blanks after a sign dropped ("- 3,2026");
//   - empty cells after a row's last cell and empty rows after the table, as spreadsheets
//     write them;
//   - a line "Вариант 2026-4" (or "Variant 2026-4") anywhere, the variant code that the worksheet
//     printed on the task, kept;
//   - the three answer lines that `--format csv` writes after the table ("x1= …", "x2= …",
//     "x3= …"), kept for marking; empty lines at the end, a "\r" before each line end and a
//     UTF-8 byte-order mark at the start, ignored.
// The heading row and column are not read; their texts do not matter. Numbers are checked by the
// marking (marking.h), which knows which cells a solve writes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "numtext/separator.h"
#include "solver/table.h"

namespace teach {

// Where the reading stopped: line and column (of characters, not bytes) counted from 1.
struct ReadError {
  int line = 0;
  int column = 0;
  std::string message;

  // "line 5, column 12: …"
  std::string Text() const;
};

struct StudentTable {
  // Texts trimmed of blanks, at their (column, row) in the program's table; "" for a blank cell.
  solver::Table cells;
  // Where each cell came from, for messages: line and column, as in ReadError.
  std::array<std::pair<int, int>, solver::kColumns * solver::kRows> origin{};
  // The numbers of the answer lines "x1= …", "x2= …", "x3= …", trimmed; "" for a line not there.
  std::array<std::string, 3> answers;
  std::array<std::pair<int, int>, 3> answerOrigin{};
  // The variant code of a "Вариант …" line, trimmed; "" when there is none.
  std::string variant;
  bool headingRow = false;
  bool headingColumn = false;

  std::pair<int, int> Origin(int column, int row) const {
    return origin[static_cast<std::size_t>(row * solver::kColumns + column)];
  }
};

// The decimal separator of the table's numbers, when they tell: "," when some cell holds a
// comma and none a point, "." the other way round; std::nullopt when none or both appear.
std::optional<numtext::DecimalSeparator> DecimalSeparatorOf(const StudentTable& table);

// The table, or std::nullopt with `error` set.
//   ";x1;x2;…" then 12 rows of 8 cells   -> headingRow, headingColumn
//   12 rows of 7 cells                   -> neither; row 1 of the file is the table's row 1
//   a row of 9 cells                     -> error at the 9th cell
//   "\"1,5" (no closing quote)           -> error at the quote
std::optional<StudentTable> ReadStudentTable(std::string_view input, ReadError& error);

}  // namespace teach
